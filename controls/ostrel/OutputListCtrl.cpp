#include "controls/ostrel/OutputListCtrl.h"

#include "controls/ostrel/resources/resource.h"

IMPLEMENT_DYNAMIC(COutputListCtrl, CListCtrl)

void COutputListCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The row under the pointer becomes selected and focused, as a left press
    // would make it; then the control opens its menu at the pointer.
    DefWindowProc(WM_LBUTTONDOWN, nFlags | MK_LBUTTON, MAKELPARAM(WORD(point.x), WORD(point.y)));
    DefWindowProc(WM_LBUTTONUP, nFlags & ~MK_LBUTTON, MAKELPARAM(WORD(point.x), WORD(point.y)));
    CWnd* control = GetParent();
    if (!control || !m_hWnd) return;
    CPoint at(point);
    ClientToScreen(&at);
    control->ScreenToClient(&at);
    control->SendMessage(WM_RBUTTONDOWN, nFlags, MAKELPARAM(WORD(at.x), WORD(at.y)));
}

void COutputListCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CWnd* control = GetParent();
    if (nChar == VK_RETURN && control) {
        control->PostMessage(WM_COMMAND, ID_OUTPUT_CONTEXT);
    } else if (nChar == VK_F1 && control) {
        control->PostMessage(WM_COMMAND, ID_OUTPUT_HELP);
    } else {
        CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    }
}

void COutputListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (CWnd* control = GetParent()) control->PostMessage(WM_COMMAND, ID_OUTPUT_CONTEXT);
    CListCtrl::OnLButtonDblClk(nFlags, point);
}
