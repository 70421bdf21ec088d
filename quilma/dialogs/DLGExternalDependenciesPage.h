#pragma once
// The "External &Dependencies" page: the header files a module asks to have
// included in its generated header, with angle brackets or with quotes. The
// page edits working copies of the module's two lists; only Apply (or OK)
// writes them back.

#include "framework/core/Collections.h"
#include "quilma/dialogs/CListToolBarPage.h"

class QLMModule;

class DLGExternalDependenciesPage : public CListToolBarPage
{
    DECLARE_DYNAMIC(DLGExternalDependenciesPage)
public:
    static constexpr UINT IDD = 314;
    static constexpr UINT kForm = kCombo;
    // The combo box's entries.
    static constexpr int kAngleBracket = 0;
    static constexpr int kQuoted = 1;
    static constexpr UINT kDropEdited = WM_APP + 1;

    explicit DLGExternalDependenciesPage(QLMModule* module);

    QLMModule* GetModule() const { return m_module; }
    // The working copies as the page holds them now.
    const CStringArray& GetAngleBracketFiles() const { return m_angleBracket; }
    const CStringArray& GetQuotedFiles() const { return m_quoted; }

    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    // Appends an empty row and starts editing its label.
    void OnNew() override;

protected:
    void FillList() override;
    void StoreList() override;
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    // Drops the row whose edit ended empty or with a listed name, once the
    // editor has closed, and chooses the listed row (wParam; -1 for none).
    LRESULT OnDropEdited(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The copy the combo box selects.
    CStringArray& SelectedCopy();
    void EnableButtons(BOOL enable);

    QLMModule* m_module;
    CStringArray m_angleBracket;
    CStringArray m_quoted;
};
