#pragma once
// The "Directories" page of the Options sheet: one folder list per category,
// edited with New, Delete, Up and Down; nothing reaches the profile before
// Apply or OK.

#include "framework/core/Collections.h"
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CToolBarCtrl.h"

#include <vector>

class CDirectoryPropertyPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CDirectoryPropertyPage)
public:
    static constexpr UINT IDD = 285;
    static constexpr UINT kCategory = 1378;
    static constexpr UINT kList = 1382;
    static constexpr UINT kPlaceholder = 1387;
    static constexpr UINT kToolBar = 1390;
    static constexpr UINT kNew = 32956;
    static constexpr UINT kDelete = 32957;
    static constexpr UINT kUp = 32958;
    static constexpr UINT kDown = 32959;

    CDirectoryPropertyPage();

    // A category (the string id of its name) with its folder list text:
    // folders each followed by ";".
    void AddCategory(UINT nIDName, const CString& folders);
    // The category's folder list text as the page holds it now.
    CString GetCategory(UINT nIDName) const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void OnSize(UINT nType, int cx, int cy) override;

    CComboBox& GetCombo() { return m_category; }
    CListCtrl& GetList() { return m_list; }
    CToolBarCtrl& GetToolBar() { return m_toolBar; }

    void OnNew();
    void OnDelete();
    void OnUp();
    void OnDown();

protected:
    void OnSelChangeCategory();
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    // The folder the New button adds (the choose-directory dialog; tests script it).
    virtual CString ChooseFolder();
    DECLARE_MESSAGE_MAP()

private:
    UINT SelectedCategory() const;
    void FillList();
    void StoreList();
    void Move(int step);
    void SelectItem(int item);

    CComboBox m_category;
    CListCtrl m_list;
    CToolBarCtrl m_toolBar;
    std::vector<std::pair<UINT, CString>> m_categories;
    CSize m_lastSize{0, 0};
};
