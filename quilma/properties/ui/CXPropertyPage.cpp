/*
 * Turns a dialog template into a page window inside a CXPropertySheet. Create makes the window,
 * parents it to the sheet and places it; afterwards OnSize pulls it back whenever its rectangle
 * differs from the sheet's display rectangle.
 */
#include "quilma/properties/ui/CXPropertyPage.h"

#include "framework/ui/Resources.h"
#include "quilma/properties/ui/CXPropertySheet.h"

IMPLEMENT_DYNCREATE(CXPropertyPage, CDialog)

namespace
{
constexpr DWORD kFrameStyles = 0x440000;
constexpr DWORD kClipStyles = 0x6000000;
} // namespace

CXPropertyPage::CXPropertyPage(UINT templateId, CWnd* parent) : CDialog(templateId, parent), m_templateId(templateId)
{
    AfxLoadResourceString(templateId, m_caption);
}

BOOL CXPropertyPage::Create(CXPropertySheet* sheet)
{
    if (!CDialog::Create(m_templateId, sheet))
        return FALSE;
    ModifyStyle(kFrameStyles, kClipStyles);
    // MoveWindow below takes the sheet's client coordinates, so the sheet must be the parent by
    // then.
    if (GetParent() != sheet)
        SetParent(sheet);
    CRect display;
    sheet->GetDisplayRect(&display);
    MoveWindow(&display);
    // Set last, so that size messages arriving while the window is made and placed stop at the
    // early return in OnSize.
    m_created = TRUE;
    return TRUE;
}

void CXPropertyPage::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_created)
        return;
    if (auto* sheet = dynamic_cast<CXPropertySheet*>(GetParent()))
    {
        CRect display;
        sheet->GetDisplayRect(&display);
        CRect now;
        GetWindowRect(&now);
        sheet->ScreenToClient(&now);
        // Moving only on a difference ends the recursion: MoveWindow can bring OnSize back in, and
        // that pass finds the rectangles equal.
        if (now.left != display.left || now.top != display.top || now.right != display.right ||
            now.bottom != display.bottom)
            MoveWindow(&display);
    }
    if (m_sizeChild)
        if (CWnd* child = GetWindow(GW_CHILD))
        {
            CRect client;
            GetClientRect(&client);
            child->MoveWindow(&client);
        }
}

BOOL CXPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CXPropertyPage::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    delete this;
}
