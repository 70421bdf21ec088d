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
    constexpr DWORD kSheetStyle = 0x56000002;
    constexpr DWORD kPropertiesStyle = 0x40010000;
    constexpr DWORD kPageExStyle = 0x201;
    constexpr UINT kPropertiesIcon = 278;
    if (!m_sheet.Create(kSheetStyle, CRect(0, 0, 0, 0), this, kSheetId))
        return FALSE;
    if (!m_properties.Create(nullptr, nullptr, kPropertiesStyle, CRect(0, 0, 0, 0), &m_sheet, kPropertiesId))
        return FALSE;
    m_properties.ModifyStyleEx(0, kPageExStyle);
    m_sheet.AddPage(&m_properties, XTabIcon(kPropertiesIcon), 0);
    return TRUE;
}

void CProjectBar::SelectPage(int page)
{
    // Pages 0 to 2 come with the model tree, the overview and the file tree.
    CWnd* const pages[] = {nullptr, nullptr, nullptr, &m_properties};
    if (page < 0 || page > kPropertiesPage || pages[page] == nullptr)
        return;
    for (int tab = 0; tab < m_sheet.GetItemCount(); ++tab)
        if (m_sheet.GetPage(tab) == pages[page])
            m_sheet.SetCurSel(tab);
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
    if (m_sheet.GetSafeHwnd())
        m_sheet.MoveWindow(kMinimumWidth / 2, kMinimumHeight / 2, std::max(0, cx - kMinimumWidth),
                           std::max(0, cy - kMinimumHeight * 3 / 2));
}
