/*
 * Paints a gripper and etched separators over the standard toolbar and keeps the pressed look of
 * its check buttons in step with their state. The gripper lines are computed in window coordinates
 * and the separators in client coordinates; DoPaint brings both together. CalcInsideRect makes
 * room for the gripper, and OnUpdateCmdUI compares the button styles before and after the base
 * class's update to decide whether to repaint.
 */
#include "quilma/dialogs/CFlatToolBar.h"

#include "framework/gdi/CGdiObject.h"

IMPLEMENT_DYNAMIC(CFlatToolBar, CToolBar)

namespace
{
// The button styles saved before each update, shared by all flat toolbars.
std::vector<UINT>& SavedStyles()
{
    static std::vector<UINT> styles;
    return styles;
}
} // namespace

void CFlatToolBar::SetFlatStyle()
{
    CToolBarCtrl& ctrl = GetToolBarCtrl();
    ctrl.SetToolBarStyle(ctrl.GetToolBarStyle() | TBSTYLE_FLAT);
    Invalidate();
}

BOOL CFlatToolBar::IsHorizontal() const
{
    // A bar with no orientation bit set counts as horizontal.
    return (m_dwBarStyle & CBRS_ORIENT_HORZ) != 0 || (m_dwBarStyle & CBRS_ORIENT_ANY) == 0;
}

std::vector<CRect> CFlatToolBar::GripperRects() const
{
    if (IsFloating()) return {};
    CRect window;
    GetWindowRect(&window);
    // A window at 100,200,400,230 becomes 0,0,300,30 and then 1,1,299,29, so on a horizontal bar
    // the lines span x from 1 to 4 and from 5 to 8.
    window.OffsetRect(-window.left, -window.top);
    window.DeflateRect(1, 1);
    if (IsHorizontal()) {
        CRect first(window.left, window.top, window.left + 3, window.bottom);
        CRect second = first;
        second.OffsetRect(4, 0);
        return {first, second};
    }
    CRect first(window.left, window.top, window.right, window.top + 3);
    CRect second = first;
    second.OffsetRect(0, 4);
    return {first, second};
}

std::vector<CRect> CFlatToolBar::EtchedSeparatorRects() const
{
    std::vector<CRect> lines;
    const CSize button = GetToolBarCtrl().GetButtonSize();
    for (int i = 0; i < GetCount(); ++i) {
        // The test is for equality, so a separator that carries a further style bit gets no line.
        if (GetButtonStyle(i) != TBBS_SEPARATOR) continue;
        CRect item;
        GetItemRect(i, &item);
        if (item.Width() > 8) continue; // a placeholder such as the zoom box's
        if (IsHorizontal()) {
            // An item from x 40 to 48 has its centre at 44 and its line from 43 to 45.
            const int centre = item.left + item.Width() / 2;
            lines.emplace_back(centre - 1, item.top, centre + 1, item.bottom);
        } else {
            lines.emplace_back(item.left - button.cx, item.bottom + 1, item.left, item.bottom + 3);
        }
    }
    return lines;
}

void CFlatToolBar::DoPaint(CDC* pDC)
{
    CToolBar::DoPaint(pDC);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    CRect window;
    GetWindowRect(&window);
    // Screen point 0,0 in client coordinates plus the window's corner gives that corner in client
    // coordinates. With the window at 100,200 and the client area at 102,203, the offset is -2,-3.
    CPoint toClient(0, 0);
    ScreenToClient(&toClient);
    toClient.x += window.left;
    toClient.y += window.top;
    for (CRect r : GripperRects()) {
        r.OffsetRect(toClient);
        pDC->Draw3dRect(&r, highlight, shadow);
    }
    // The colours are swapped against the gripper's, so these lines look sunken where the gripper
    // looks raised.
    for (const CRect& r : EtchedSeparatorRects()) pDC->Draw3dRect(&r, shadow, highlight);
}

void CFlatToolBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    CToolBar::CalcInsideRect(rect, bHorz);
    if (IsFloating()) return;
    if (bHorz)
        rect.left += 2;
    else
        rect.top += 4;
}

void CFlatToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    std::vector<UINT>& saved = SavedStyles();
    const int count = GetCount();
    // The shared vector grows to the largest bar and never shrinks; its contents matter only
    // within one call.
    if (int(saved.size()) < count) saved.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) saved[std::size_t(i)] = GetButtonStyle(i);

    CToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);

    bool changed = false;
    for (int i = 0; i < count; ++i) {
        UINT style = GetButtonStyle(i);
        const UINT before = saved[std::size_t(i)];
        if ((style & TBBS_CHECKBOX) && !(style & TBBS_DISABLED)) {
            // A check button looks pressed when it is checked now, or when it was pressed but
            // unchecked before the update, as while the mouse holds it down. One that was checked
            // before and is not now loses the pressed bit.
            bool pressed = (style & TBBS_CHECKED) != 0 ||
                           (!(before & TBBS_CHECKED) && (before & TBBS_PRESSED) != 0);
            UINT wanted = pressed ? (style | TBBS_PRESSED) : (style & ~TBBS_PRESSED);
            if (wanted != style) SetButtonStyle(i, wanted);
            style = wanted;
        }
        // For a check button this compares the corrected style, so a pressed bit that was merely
        // put back causes no repaint.
        if (style != before) changed = true;
    }
    if (changed) Invalidate();
}

// Whatever lay under the bar's old place is painted again.
void CFlatToolBar::OnMove(int x, int y)
{
    CToolBar::OnMove(x, y);
    if (CWnd* parent = GetParent()) parent->Invalidate();
}
