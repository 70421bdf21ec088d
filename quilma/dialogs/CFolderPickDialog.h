#pragma once
// The base of the dialogs that pick one folder from a folder tree: choosing a
// folder in the tree writes its path into the dialog's folder edit; the
// tree's expanding and right-click notifications go to the tree.

#include "framework/ui/CDialog.h"
#include "quilma/dialogs/CShellTree.h"

class CFolderPickDialog : public CDialog
{
    DECLARE_DYNAMIC(CFolderPickDialog)
public:
    CFolderPickDialog(UINT nIDTemplate, UINT treeId, UINT editId, CWnd* pParentWnd);

    CShellTree& GetTree() { return m_tree; }
    UINT GetEditId() const { return m_editId; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The folder the edit's text leads to when it exists ("~" and ".." taken
    // as a shell takes them, a trailing "/" cut, the root "/" kept whole);
    // empty otherwise.
    CString GetExistingFolder() const;

private:
    CShellTree m_tree;
    UINT m_treeId;
    UINT m_editId;
};
