/*
 * Keeps one page for each stereotype kind and swaps the fitting one in as the second tab when the
 * selection changes. The pages are created together with the sheet and deleted with it, so
 * changing the kind only adds and removes tabs. Tab 0 is the general page throughout, and other
 * methods rely on a kind page being at index 1. Button commands and closing pass through the sheet
 * first, so pending edits on the general page can be applied or settled before the base class
 * acts.
 */
#include "quilma/properties/ui/CSheetStereo.h"

#include "quilma/properties/ui/CStereoAssociationPage.h"
#include "quilma/properties/ui/CStereoClassGrInfoPage.h"
#include "quilma/properties/ui/CStereoGeneralPage.h"
#include "quilma/properties/ui/CStereoGeneralizationPage.h"
#include "quilma/properties/ui/CStereoModuleGrInfoPage.h"
#include "quilma/properties/ui/CStereoModuleUsePage.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSheetStereo, CPropertySheet)

namespace
{
constexpr UINT_PTR kTimer = 1;
// The furthest Exit and Apply may move to the right, in pixels.
constexpr int kButtonShift = 80;
} // namespace

CSheetStereo::CSheetStereo(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    MakePages();
}

CSheetStereo::CSheetStereo(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    MakePages();
}

void CSheetStereo::MakePages()
{
    // The index has to equal the kind, because GetKindPage looks pages up by it. Kinds 3, 5 and 6
    // share one class and differ in the text passed. The kind pages get the sheet so that they can
    // ask it for the selected stereotype.
    m_pagesOfKind[0] = new CStereoGeneralPage();
    m_pagesOfKind[1] = new CStereoModuleGrInfoPage(this);
    m_pagesOfKind[2] = new CStereoClassGrInfoPage(this);
    m_pagesOfKind[3] = new CStereoGeneralizationPage(this, "Generalization");
    m_pagesOfKind[4] = new CStereoAssociationPage(this);
    m_pagesOfKind[5] = new CStereoGeneralizationPage(this, "Association class");
    m_pagesOfKind[6] = new CStereoGeneralizationPage(this, "Association constraint");
    m_pagesOfKind[7] = new CStereoModuleUsePage(this);
    AddPage(m_pagesOfKind[0]);
}

CSheetStereo::~CSheetStereo()
{
    // The window goes first: the page windows are its children and still need their page objects
    // while they are being destroyed.
    if (m_hWnd != nullptr)
        DestroyWindow();
    for (CPropertyPage*& page : m_pagesOfKind)
    {
        delete page;
        page = nullptr;
    }
}

CStereoGeneralPage* CSheetStereo::GetGeneralPage() const
{
    return static_cast<CStereoGeneralPage*>(m_pagesOfKind[0]);
}

CStereoEntityPage* CSheetStereo::GetKindPage(int kind) const
{
    // Kind 0 is refused as well, since the general page is not a CStereoEntityPage and the cast
    // below would be wrong for it.
    if (kind < 1 || kind > 7)
        return nullptr;
    return static_cast<CStereoEntityPage*>(m_pagesOfKind[std::size_t(kind)]);
}

CStereoEntityPage* CSheetStereo::GetShownKindPage() const
{
    // Needs no type check, as SelectKindPage is what fills index 1 and it adds kind pages only.
    return GetPageCount() > 1 ? static_cast<CStereoEntityPage*>(GetPage(1)) : nullptr;
}

BOOL CSheetStereo::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    // No OK and no Help: Apply commits, "Exit" closes. The two take the
    // rightmost places of the button row, one place further right each when
    // a Help button was there, never past the row's end.
    int rowEnd = 0;
    // Finds the right end of the button row before anything is hidden or moved. Buttons the sheet
    // does not have are skipped.
    for (int id : {int(IDOK), int(IDCANCEL), int(ID_APPLY_NOW), 9})
        if (CWnd* button = GetDlgItem(id))
        {
            CRect r;
            button->GetWindowRect(&r);
            ScreenToClient(&r);
            rowEnd = std::max(rowEnd, int(r.right));
        }
    for (int id : {int(IDOK), 9})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
    CWnd* apply = GetDlgItem(int(ID_APPLY_NOW));
    CRect applyRect;
    if (apply != nullptr)
    {
        apply->GetWindowRect(&applyRect);
        ScreenToClient(&applyRect);
    }
    // With Apply ending at 300 and the row at 380, both buttons move by min(80, 80) = 80. If Apply
    // already ends the row, the difference is 0 and nothing moves. One shift for both keeps the
    // gap between them.
    const int shift = apply != nullptr ? std::min(kButtonShift, rowEnd - int(applyRect.right)) : 0;
    for (int id : {int(IDCANCEL), int(ID_APPLY_NOW)})
        if (CWnd* button = GetDlgItem(id))
        {
            CRect r;
            button->GetWindowRect(&r);
            ScreenToClient(&r);
            r.OffsetRect(shift, 0);
            button->MoveWindow(&r);
            if (id == IDCANCEL)
                button->SetWindowText("Exit");
        }
    m_timer = SetTimer(kTimer, 100, nullptr);
    // The general page lays itself out for a larger sheet; the first size is the least.
    EnableResizing();
    return TRUE;
}

void CSheetStereo::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimer)
    {
        CPropertySheet::OnTimer(nIDEvent);
        return;
    }
    CPropertyPage* active = GetActivePage();
    // Sent, not posted, so the page has finished its update before the next timer message is
    // handled and updates cannot pile up.
    if (active != nullptr && active->GetSafeHwnd() != nullptr)
        active->SendMessage(WM_STEREO_UPDATE);
}

void CSheetStereo::SelectKindPage(int kind)
{
    // The old page leaves first, so the new one lands at index 1 again. It is only taken out of
    // the sheet, not deleted, and can be shown again later. A kind outside 1 to 7 leaves the
    // general page alone.
    if (GetPageCount() > 1)
        RemovePage(GetPage(1));
    CStereoEntityPage* page = GetKindPage(kind);
    if (page == nullptr)
        return;
    AddPage(page);
    page->SetTabTitle();
    // The page shows the stereotype's values again: nothing of it is pending.
    page->DiscardEdits();
    Stereotype* selected = GetGeneralPage()->GetSelectedStereotype();
    page->LoadFrom(selected);
}

void CSheetStereo::ApplyNow()
{
    // Every page that has a window applies, the general page first: its
    // commit stores the kind page's values into the stereotype.
    CStereoGeneralPage* general = GetGeneralPage();
    if (general->GetSafeHwnd() != nullptr)
        general->OnApply();
    if (CStereoEntityPage* kindPage = GetShownKindPage(); kindPage != nullptr && kindPage->GetSafeHwnd() != nullptr)
        kindPage->OnApply();
    OnPageModified();
}

BOOL CSheetStereo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands from an accelerator carry 1 in the high word and a zero lParam, so the second test
    // lets them in beside button clicks.
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0)
    {
        switch (LOWORD(wParam))
        {
        case ID_APPLY_NOW:
            ApplyNow();
            return TRUE;
        // Handled here in both cases, because the base class would close the sheet on IDOK.
        case IDOK:
            // Return: there is no OK to close with; what was typed is applied.
            if (GetGeneralPage()->HasPendingEdits())
                ApplyNow();
            return TRUE;
        case IDCANCEL:
            // When the edits are not settled the command is swallowed and the sheet stays open;
            // otherwise the base class goes on to close it.
            if (!GetGeneralPage()->SettlePendingEdits())
                return TRUE;
            break;
        default:
            break;
        }
    }
    return CPropertySheet::OnCommand(wParam, lParam);
}

void CSheetStereo::OnClose()
{
    // WM_CLOSE gets the same check as IDCANCEL, so this way out does not bypass pending edits.
    if (GetGeneralPage()->SettlePendingEdits())
        CPropertySheet::OnClose();
}
