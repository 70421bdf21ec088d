// A property sheet the user may enlarge: the tab bar widens, the pages take
// the rest of the client area and the buttons keep their distance to the
// bottom right corner.

#include "framework/ui/CDialog.h"

#include <QWidget>

void CPropertySheet::EnableResizing()
{
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    m_laidOut = client.Size();
    // Resizable after all: the size fixed for a sheet without a sizing frame goes.
    GetWidget()->setProperty("qlm_fixed_size", false);
    GetWidget()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    GetWidget()->setMinimumSize(GetWidget()->size());
}

void CPropertySheet::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (m_laidOut.cx == 0 || !m_pTabs || !m_pTabs->GetSafeHwnd()) return;
    const int dx = cx - m_laidOut.cx, dy = cy - m_laidOut.cy;
    if (dx == 0 && dy == 0) return;
    m_laidOut = CSize(cx, cy);
    CRect tabs;
    m_pTabs->GetWindowRect(&tabs);
    ScreenToClient(&tabs);
    tabs.right += dx;
    m_pTabs->MoveWindow(&tabs);
    // Pages made later take the new size too.
    m_pageSize.cx += dx;
    m_pageSize.cy += dy;
    for (CPropertyPage* page : m_pages)
        if (page->GetSafeHwnd()) {
            CRect r;
            page->GetWindowRect(&r);
            ScreenToClient(&r);
            page->MoveWindow(r.left, r.top, m_pageSize.cx, m_pageSize.cy);
        }
    for (auto& button : m_buttons) {
        CRect r;
        button->GetWindowRect(&r);
        ScreenToClient(&r);
        r.OffsetRect(dx, dy);
        button->MoveWindow(&r);
    }
    Invalidate();
}
