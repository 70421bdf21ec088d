#pragma once
// "Find Entity": searches a subtree of the project browser for entities by
// name and kind and lists them; a double click or F4 (the next result) shows
// a found entity in the browser while the dialog stays open. The seven
// options are the application's, written back when the dialog goes.

#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CTreeCtrl.h"

#include <vector>

class VxlNode;

// The options the application keeps between searches.
struct CFindOptions
{
    CString strName;
    BOOL bModule = TRUE;
    BOOL bClass = TRUE;
    BOOL bAttribute = TRUE;
    BOOL bMethod = TRUE;
    BOOL bMatchCase = TRUE;
    BOOL bWholeName = FALSE;
};

class CFindEntityDlg : public CDialog
{
public:
    // The browser's tree (its items' data are the entities); no start item
    // starts at the tree's selected item.
    CFindEntityDlg(CTreeCtrl* pBrowserTree, CFindOptions& options, HTREEITEM hStart = nullptr, CWnd* pParent = nullptr);
    ~CFindEntityDlg() override;

    BOOL OnInitDialog() override;
    // The list takes what the window gains, its columns in their proportions;
    // the buttons keep to the right edge and the result text to the bottom.
    // The window keeps at least its first size.
    void OnSize(UINT nType, int cx, int cy) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnSearch();
    void OnResultDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnNextResult();
    void OnClose() override;
    // Enter presses "&Search", the default button; only "&Close" and Esc end the dialog.
    void OnOK() override { OnSearch(); }

    // The kinds the checked boxes stand for.
    UINT KindMask() const;
    // The image of a found entity (the browser's images).
    static int ImageOf(const VxlNode* node);

    CButton m_wndSearch;
    CListCtrl m_wndResults;
    CString m_strName;
    int m_bModule = TRUE;
    int m_bClass = TRUE;
    int m_bAttribute = TRUE;
    int m_bMethod = TRUE;
    CString m_strResult;
    int m_bMatchCase = TRUE;
    int m_bWholeName = FALSE;
    HTREEITEM m_hStart;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnCloseButton();
    // The item is still in the browser (a rebuild may have removed it).
    BOOL IsLiveItem(HTREEITEM hItem) const;
    // What the hide options keep out of the search's reach below the start
    // item: a sentence per option hiding matches; empty when none.
    CString HiddenMatches(HTREEITEM hStart, const CString& wanted, UINT mask) const;
    void ShowInBrowser(int row);

    CTreeCtrl* m_pTree;
    CFindOptions& m_options;
    CImageList m_images;
    // The client size and the places of the controls that follow it, as the dialog opened.
    struct FirstPlace
    {
        UINT id;
        CRect rect;
    };
    CSize m_firstSize{0, 0};
    std::vector<FirstPlace> m_firstPlaces;
    int m_firstColumns[2] = {0, 0};
};
