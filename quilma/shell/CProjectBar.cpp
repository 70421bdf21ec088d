#include "quilma/shell/CProjectBar.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CWinApp.h"

IMPLEMENT_DYNAMIC(CProjectBar, CControlBar)

BOOL CProjectBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwBarStyle = dwStyle & CBRS_ALL;
    if (!(m_dwBarStyle & CBRS_ALIGN_ANY)) m_dwBarStyle |= CBRS_ALIGN_LEFT;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    if (!CWnd::Create(nullptr, "Project", (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                      CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    return m_properties.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 0xE900 + 9);
}

CSize CProjectBar::DockedSize(BOOL bHorz) const
{
    CWnd* main = AfxGetMainWnd();
    CRect rect;
    if (main && main->GetSafeHwnd()) main->GetClientRect(&rect);
    if (bHorz) return CSize(rect.Width(), m_width);
    return CSize(m_width, std::max<int>(0, rect.Height()));
}

CSize CProjectBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return DockedSize(bHorz);
}

CSize CProjectBar::CalcDynamicLayout(int, DWORD dwMode)
{
    return DockedSize((dwMode & (LM_HORZ | LM_HORZDOCK)) != 0 && !(dwMode & LM_VERTDOCK));
}

void CProjectBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    if (m_properties.GetSafeHwnd()) m_properties.MoveWindow(2, 2, std::max(0, cx - 4), std::max(0, cy - 4));
}
