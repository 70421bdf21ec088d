#pragma once
// Work on the window thread that may pass half a second (opening a project,
// the imports, code generation): the busy cursor from its start, the windows
// painted at once (where the dialog that asked for it lay too) and again
// between its steps, their timers running meanwhile, and the main frame's
// progress bar while it tells how far it is. The user's input, and the
// analyser's hand-off, wait until it is done. Work inside other work adds
// nothing: the outermost one shows.

class BusyWork
{
public:
    BusyWork();
    ~BusyWork();
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    // Whether some work is running.
    static bool IsRunning();
    // How far it is, 0 to 100, in the main frame's progress bar (100 or more
    // removes the bar). The windows repaint: the first time at once, then
    // every 100 ms and at each tenth the bar passes. Outside any work it
    // only moves the bar.
    static void SetProgress(int percent);
    // Lets the windows repaint between two steps.
    static void Breathe();

    // A stretch of the work whose progress (0 to 100, whoever reports it)
    // fills the bar from `from` to `to`, never going back: a step that
    // reports its own progress from 0 again inside it shows nothing more.
    class Part
    {
    public:
        Part(int from, int to);
        ~Part();
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;

    private:
        friend class BusyWork;
        int m_from;
        int m_to;
        int m_shown;
        Part* m_outer;
    };
};
