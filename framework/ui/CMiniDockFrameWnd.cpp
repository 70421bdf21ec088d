#include "framework/ui/CMiniDockFrameWnd.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CFrameWnd)

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, DWORD dwBarStyle)
{
    m_pDockSite = pDockSite;
    if (!CFrameWnd::Create(nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(0, 0, 0, 0), nullptr))
        return FALSE;
    // A tool window that stays with the frame it belongs to.
    if (pDockSite && pDockSite->GetWidget()) {
        QWidget* w = GetWidget();
        w->setParent(pDockSite->GetWidget(), Qt::Tool);
    }
    SetOwner(pDockSite);
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY), AFX_IDW_DOCKBAR_FLOAT))
        return FALSE;
    return TRUE;
}

int CMiniDockFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    if (!GetSafeHwnd() || !m_wndDockBar.GetSafeHwnd()) return;
    // The first visible bar gives the frame its title.
    CString title;
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = m_wndDockBar.GetDockedControlBar(i); bar && bar->IsVisible()) {
            bar->GetWindowText(title);
            break;
        }
    SetWindowText(title);
    if (m_wndDockBar.GetDockedVisibleCount() == 0) {
        ShowWindow(SW_HIDE);
        return;
    }
    const BOOL horz = (m_wndDockBar.GetBarStyle() & CBRS_ORIENT_HORZ) != 0;
    CSize size = m_wndDockBar.CalcFixedLayout(FALSE, horz);
    m_wndDockBar.MoveWindow(0, 0, size.cx, size.cy);
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNA);
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing hides the bars; the frame stays for them.
    std::vector<CControlBar*> bars;
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = m_wndDockBar.GetDockedControlBar(i)) bars.push_back(bar);
    for (CControlBar* bar : bars)
        if (m_pDockSite) m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
        else bar->ShowWindow(SW_HIDE);
    RecalcLayout();
}
