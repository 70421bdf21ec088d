/*
 * Remembers the button a left press began on, so that OnMouseMove can tell when the pointer has
 * left it. Until the release clears that index, moves off the button stop here and don't reach the
 * base class.
 */
#include "vexalor/ui/CEToolBarCtrl.h"

#include "framework/ui/CWinApp.h"

int CEToolBarCtrl::ButtonAt(CPoint point) const
{
    for (int i = 0; i < GetButtonCount(); ++i) {
        CRect r;
        if (GetItemRect(i, &r) && r.PtInRect(point)) return i;
    }
    return -1;
}

void CEToolBarCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The local copy keeps the flag readable even if the base call destroys this object; the
    // member is written only while the flag is still true.
    std::shared_ptr<bool> alive = m_alive;
    CToolBarCtrl::OnLButtonDown(nFlags, point);
    if (*alive) m_nPressedButton = ButtonAt(point);
}

void CEToolBarCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    std::shared_ptr<bool> alive = m_alive;
    CToolBarCtrl::OnLButtonDblClk(nFlags, point);
    if (*alive) m_nPressedButton = ButtonAt(point);
}

void CEToolBarCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // No hover while another window is active.
    if (CWnd* main = AfxGetMainWnd(); main && GetActiveWindow() != main) return;
    // Back over the pressed button, moves reach the base again.
    if (GetCapture() == this && m_nPressedButton >= 0 && ButtonAt(point) != m_nPressedButton) {
        TBBUTTON b;
        if (GetButton(m_nPressedButton, &b)) PressButton(b.idCommand, FALSE);
        return;
    }
    CToolBarCtrl::OnMouseMove(nFlags, point);
}

void CEToolBarCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    std::shared_ptr<bool> alive = m_alive;
    CToolBarCtrl::OnLButtonUp(nFlags, point);
    if (*alive) m_nPressedButton = -1;
}
