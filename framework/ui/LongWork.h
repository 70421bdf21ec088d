#pragma once
// Long work on the window thread: the windows keep repainting and their
// timers run while it goes on, but no user input is taken until it is done
// (no command starts in the middle of another; the input waits its turn).

// Runs the waiting events other than the user's input, at most every 100 ms
// however often it is called; at once when `now` is set.
void AfxLetWindowsRepaint(bool now = false);

// Whether the waiting events are due again, `sinceLast` ms after the last run
// ended, which took `lastTook` ms: the work gets at least 100 ms between two
// runs, and four times what the last one took, so windows slow to paint (a
// large diagram) do not take most of the work's time.
bool AfxWindowsRepaintDue(long long sinceLast, long long lastTook);

// Paints every shown window at once (where a dialog that just closed lay
// over them too), then runs the waiting events other than the user's input;
// the next AfxLetWindowsRepaint counts its 100 ms from here.
void AfxRepaintWindowsNow();

// Long work the user may stop. While one lives, the waiting events run with
// the user's input as well, but of that input only Escape reaches the
// program: it asks the work to stop. The rest of the input is dropped (the
// work holds the window thread; nothing else may start), and no window
// closes.
class AfxStoppableWork
{
public:
    AfxStoppableWork();
    ~AfxStoppableWork();
    AfxStoppableWork(const AfxStoppableWork&) = delete;
    AfxStoppableWork& operator=(const AfxStoppableWork&) = delete;

    // Lets the waiting events run (at most every 100 ms) and answers whether
    // the user asked the innermost stoppable work to stop.
    static bool StopAsked();
};
