#pragma once
// "Export To Quilma": the user assigns classes of the selected node's subtree
// to named target modules; Export writes them into an export file and tells
// every listening Quilma its number.

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"
#include "vexalor/engine/CIntMatrix.h"
#include "vexalor/ui/CXTreeCtrl.h"

#include <unordered_map>
#include <vector>

class VxlNode;

class CExportDlg : public CDialog
{
public:
    CExportDlg(VxlNode* pRoot, VxlNode* pStart, unsigned nHideOptions, CWnd* pParent = nullptr);

    // Exports one class into "ReferredClasses" (the command on a class; no dialog).
    static void ExportSingleClass(VxlNode* pRoot, VxlNode* pClass, unsigned nHideOptions);

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnAdd();
    void OnAddAll();
    void OnRemove();
    void OnRemoveAll();
    void OnNewModule();
    void OnModuleChanged();
    // The module box's text, when it lost the focus, renames the current
    // module or selects the entry it equals but for case; a text that is no
    // identifier changes nothing.
    void OnModuleKillFocus();
    // A double click in the tree adds its selected classes, one in the list
    // removes the selected one; ">" follows the tree's selection.
    void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    // The module names in order.
    std::vector<CString> GetModuleNames() const;
    int GetCurrentModule() const { return m_nCurrent; }
    const CIntMatrix& GetTable() const { return m_table; }
    // The tree item of a class node, null when the tree has none.
    HTREEITEM FindItem(VxlNode* pNode) const;

    CComboBox m_wndModules;
    CXTreeCtrl m_wndTree;
    CListCtrl m_wndList;
    CImageList m_images;
    // Where the export went (tests).
    CString m_strExportPath;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FillTree();
    void FillList();
    void EnableButtons();
    void Insert(VxlNode* pNode, HTREEITEM hParent);
    void ExpandFrom(HTREEITEM hItem);
    int IndexOfItem(HTREEITEM hItem);

    VxlNode* m_pRoot;
    VxlNode* m_pStart;
    unsigned m_nHideOptions;
    CIntMatrix m_table;
    std::vector<int32_t> m_counts;
    std::vector<HTREEITEM> m_items; // the table holds indexes into this
    std::unordered_map<const VxlNode*, HTREEITEM> m_itemOfNode;
    int m_nCurrent = 0;
};
