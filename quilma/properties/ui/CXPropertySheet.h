#pragma once
// A tab control whose tabs each own a child window (its page), shown while
// the tab is selected and kept on the display rectangle. Tabs come only
// through AddPage; the pages are not owned.

#include "quilma/properties/ui/CXTabCtrl.h"

class CXPropertySheet : public CXTabCtrl
{
    DECLARE_DYNAMIC(CXPropertySheet)
public:
    // A dialog page gives its caption and is created here; any other window
    // must exist and its caption is the string numbered by its control id.
    CTabItem* AddPage(CWnd* page, HICON icon, int data);

    // Refused: a sheet's tabs come with their pages.
    int InsertItem(const char* caption, int data, HICON icon) override;
    void OnSelChange(int oldSel, int newSel) override;
    void OnSize(UINT nType, int cx, int cy) override;
    // Ctrl+Tab and Ctrl+Shift+Tab typed in a page go to the next or previous
    // tab, wrapping, and the keyboard goes to that tab's page.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    virtual CWnd* GetPage(int index);
    virtual void CreatePage(CWnd* page);

private:
    std::vector<CWnd*> m_pages;
};
