#pragma once
// What the two list pages share (the Options sheet's "Directories" and the
// module's "External &Dependencies"): a combo box choosing which list the
// list control shows, a toolbar with New, Delete, Up and Down at the
// placeholder's top-right corner, the list's keys, and the resizing. The
// page says how its list is filled, stored and how New adds a row.

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CToolBarCtrl.h"

class CListToolBarPage : public CPropertyPage
{
    DECLARE_DYNAMIC(CListToolBarPage)
public:
    static constexpr UINT kCombo = 1378;
    static constexpr UINT kList = 1382;
    static constexpr UINT kPlaceholder = 1387;
    static constexpr UINT kToolBar = 1390;
    static constexpr UINT kNew = 32956;
    static constexpr UINT kDelete = 32957;
    static constexpr UINT kUp = 32958;
    static constexpr UINT kDown = 32959;

    explicit CListToolBarPage(UINT nIDTemplate);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT nType, int cx, int cy) override;

    CComboBox& GetCombo() { return m_combo; }
    CListCtrl& GetList() { return m_list; }
    CToolBarCtrl& GetToolBar() { return m_toolBar; }

    virtual void OnNew() = 0;
    void OnDelete();
    void OnUp();
    void OnDown();

protected:
    // Empties the list and fills it from what the combo box selects.
    virtual void FillList() = 0;
    // Takes the list's rows, in order, as what the combo box selects.
    virtual void StoreList() = 0;

    // Creates the toolbar with its four buttons (images 301, 290, 291, 292)
    // and puts it at the placeholder's top-right corner, one button height
    // plus extraHeight high; the placeholder moves along when asked.
    void CreateToolBar(DWORD alignment, int extraHeight, bool movePlaceholder);
    // The list's one column, headed by the string, as wide as the list.
    void InsertListColumn(UINT nIDHeader);
    // The one selected and focused row.
    void SelectItem(int item);
    int SelectedItem() const { return m_list.GetNextItem(-1, LVNI_SELECTED); }

    void OnSelChangeCombo();
    void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);

    CComboBox m_combo;
    CListCtrl m_list;
    CToolBarCtrl m_toolBar;
    DECLARE_MESSAGE_MAP()

private:
    void Move(int step);

    CSize m_lastSize{0, 0};
};
