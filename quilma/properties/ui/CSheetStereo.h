#pragma once
// The stereotype manager's sheet: the general page, and beside it the page
// of the selected stereotype's kind. It has no OK: Apply commits the
// selected stereotype, "Exit" closes. A 100 ms timer makes the active page
// refresh its controls from the selection. Edits not yet applied are never
// dropped unasked: "Exit", the close box and Esc ask first, and Return
// applies them.

#include "framework/ui/CDialog.h"

#include <array>

class CStereoEntityPage;
class CStereoGeneralPage;

class CSheetStereo : public CPropertySheet
{
    DECLARE_DYNAMIC(CSheetStereo)
public:
    CSheetStereo(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    CSheetStereo(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CSheetStereo() override;

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Apply: the general page commits the selected stereotype, with the
    // values of the kind page.
    void ApplyNow();

    // Shows the kind's page as the second tab (none for kinds below 1 or
    // above 7), loaded from the selected stereotype.
    void SelectKindPage(int kind);
    CStereoGeneralPage* GetGeneralPage() const;
    // The page of a kind (1 to 7), shown or not.
    CStereoEntityPage* GetKindPage(int kind) const;
    // The kind page the sheet shows, or null.
    CStereoEntityPage* GetShownKindPage() const;

private:
    void MakePages();
    void OnClose() override;

    // Index = kind; 0 the general page.
    std::array<CPropertyPage*, 8> m_pagesOfKind{};
    UINT_PTR m_timer = 0;
};
