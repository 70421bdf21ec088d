/*
 * Lays out a dialog's controls from rules given as multiples of the change in client size. Follow
 * collects the rules, Start records each control's first rectangle, and OnSize does nothing until
 * then. Places are computed from those first rectangles, not from the previous layout, so rounding
 * or repeated messages add up to no drift.
 */
#include "quilma/dialogs/CDialogResizer.h"

#include <algorithm>

void CDialogResizer::Follow(UINT id, int moveX, int moveY, int growX, int growY)
{
    m_rules.push_back(Rule{id, nullptr, moveX, moveY, growX, growY, CRect()});
}

void CDialogResizer::Follow(CWnd* control, int moveX, int moveY, int growX, int growY)
{
    m_rules.push_back(Rule{0, control, moveX, moveY, growX, growY, CRect()});
}

void CDialogResizer::Start(CWnd& dialog)
{
    CRect client;
    dialog.GetClientRect(&client);
    m_first = client.Size();
    for (Rule& rule : m_rules)
    {
        if (rule.control == nullptr)
            rule.control = dialog.GetDlgItem(int(rule.id));
        if (rule.control == nullptr || rule.control->GetSafeHwnd() == nullptr)
        {
            // A control without a window is marked null, which makes OnSize pass over it.
            rule.control = nullptr;
            continue;
        }
        rule.control->GetWindowRect(&rule.first);
        dialog.ScreenToClient(&rule.first);
    }
    m_started = true;
}

bool CDialogResizer::KeepAtLeast(CWnd& dialog, CSize least, int cx, int cy, bool holdWidth, bool holdHeight)
{
    // A held direction must equal the least size, while a free one may exceed it.
    const int wantX = holdWidth ? int(least.cx) : std::max(cx, int(least.cx));
    const int wantY = holdHeight ? int(least.cy) : std::max(cy, int(least.cy));
    if (wantX == cx && wantY == cy)
        return false;
    CRect window;
    dialog.GetWindowRect(&window);
    // The client shortfall is added to the window size, so the frame needs no measuring: a client
    // width of 250 with a least of 300 widens a 266 window to 316.
    dialog.SetWindowPos(nullptr, 0, 0, window.Width() + wantX - cx, window.Height() + wantY - cy,
                        SWP_NOMOVE | SWP_NOZORDER);
    return true;
}

void CDialogResizer::OnSize(CWnd& dialog, int cx, int cy)
{
    if (!m_started || (cx <= 0 && cy <= 0) || dialog.GetSafeHwnd() == nullptr)
        return;
    // The corrected size arrives in a message of its own, which does the layout.
    if (KeepAtLeast(dialog, m_first, cx, cy, m_holdWidth, m_holdHeight))
        return;
    const int dx = cx - int(m_first.cx);
    const int dy = cy - int(m_first.cy);
    for (const Rule& rule : m_rules)
    {
        if (rule.control == nullptr)
            continue;
        const CRect& r = rule.first;
        rule.control->MoveWindow(r.left + rule.moveX * dx, r.top + rule.moveY * dy, r.Width() + rule.growX * dx,
                                 r.Height() + rule.growY * dy);
    }
    dialog.Invalidate();
}

CWnd* CDialogResizer::FindChildWithText(CWnd& dialog, const CString& text)
{
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    {
        CString shown;
        child->GetWindowText(shown);
        if (shown == text)
            return child;
    }
    return nullptr;
}
