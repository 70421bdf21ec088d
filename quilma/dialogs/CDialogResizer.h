#pragma once
// Keeps a resizable dialog's controls in step with its size: each control
// moves and stretches by the change of the client size since the dialog was
// set up, and the window never becomes smaller than its least size (it grows
// back, and that size message comes round again).

#include "framework/ui/CWnd.h"

#include <vector>

class CDialogResizer
{
public:
    // The control's left, top, width and height change by that many times
    // the change in client width (x) or height (y). A control named by id is
    // looked up when the resizer starts.
    void Follow(UINT id, int moveX, int moveY, int growX, int growY);
    void Follow(CWnd* control, int moveX, int moveY, int growX, int growY);
    // Width or height held at the first size: the window resizes in the
    // other direction only.
    void HoldWidth() { m_holdWidth = true; }
    void HoldHeight() { m_holdHeight = true; }

    // Records the client size and the controls' places as they are now, once
    // the controls exist; the first client size is the least one.
    void Start(CWnd& dialog);
    bool IsStarted() const { return m_started; }
    CSize GetFirstSize() const { return m_first; }

    // A new client size (the dialog's OnSize); a window of no size (being
    // minimised) is left alone.
    void OnSize(CWnd& dialog, int cx, int cy);

    // Grows the window back when its client is below the least size (or,
    // with a hold, other than it); TRUE when it did.
    static bool KeepAtLeast(CWnd& dialog, CSize least, int cx, int cy, bool holdWidth = false,
                            bool holdHeight = false);
    // The first child showing the text (labels without an id of their own), or null.
    static CWnd* FindChildWithText(CWnd& dialog, const CString& text);

private:
    struct Rule
    {
        UINT id;
        CWnd* control;
        int moveX, moveY, growX, growY;
        CRect first;
    };

    std::vector<Rule> m_rules;
    CSize m_first{0, 0};
    bool m_started = false;
    bool m_holdWidth = false;
    bool m_holdHeight = false;
};
