#pragma once
// Long work on the window thread: the windows keep repainting and their
// timers run while it goes on, but no user input is taken until it is done
// (no command starts in the middle of another; the input waits its turn).

// Runs the waiting events other than the user's input, at most every 100 ms
// however often it is called; at once when `now` is set.
void AfxLetWindowsRepaint(bool now = false);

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
