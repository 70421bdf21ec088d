#pragma once
// The "Directories" page of the Options sheet: one folder list per category,
// edited with New, Delete, Up and Down; nothing reaches the profile before
// Apply or OK.

#include "framework/core/Collections.h"
#include "quilma/dialogs/CListToolBarPage.h"

#include <vector>

class CDirectoryPropertyPage : public CListToolBarPage
{
    DECLARE_DYNAMIC(CDirectoryPropertyPage)
public:
    static constexpr UINT IDD = 285;
    static constexpr UINT kCategory = kCombo;

    CDirectoryPropertyPage();

    // A category (the string id of its name) with its folder list text:
    // folders each followed by ";".
    void AddCategory(UINT nIDName, const CString& folders);
    // The category's folder list text as the page holds it now.
    CString GetCategory(UINT nIDName) const;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    void OnNew() override;

protected:
    void FillList() override;
    void StoreList() override;
    // The folder the New button adds (the choose-directory dialog; tests script it).
    virtual CString ChooseFolder();

private:
    UINT SelectedCategory() const;

    std::vector<std::pair<UINT, CString>> m_categories;
};
