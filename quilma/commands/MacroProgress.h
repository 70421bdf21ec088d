#pragma once
// The progress of the outermost macro running (a large deletion, its undo
// or its redo), told to the wait port as its parts are done. A macro told
// nothing until it has run a quarter of a second, so that quick ones show
// no bar; a macro inside another tells nothing (its parts are steps of the
// outer one's).

#include <chrono>

class MacroProgress
{
public:
    explicit MacroProgress(int parts);
    ~MacroProgress();
    MacroProgress(const MacroProgress&) = delete;
    MacroProgress& operator=(const MacroProgress&) = delete;

    void PartDone();

private:
    bool m_outermost;
    int m_parts;
    int m_done = 0;
    int m_shown = -1;
    std::chrono::steady_clock::time_point m_start;
};
