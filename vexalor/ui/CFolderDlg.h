#pragma once
// "Choose Folder": the folder tree; Add hands a folder typed in the name box,
// or else the tree's selected one, to the include-directory bar and keeps the
// dialog open for more; "&Close" ends it (Enter in the box adds instead).

#include "framework/ui/CDialog.h"
#include "vexalor/ui/CShellTree.h"

class CDirWnd;

class CFolderDlg : public CDialog
{
public:
    CFolderDlg(CDirWnd* pTarget, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    void OnAdd();
    void OnNameChange();
    // Enter in the name box adds the folder it names instead of closing.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The folder the name box names: absolute and existing, tidied; empty otherwise.
    CString NamedFolder() const;
    // What Add adds: the folder the box names, else the tree's selected folder.
    CString AddedFolder() const;

    CButton m_wndAdd;
    CEdit m_wndFolderName;
    CShellTree m_wndTree;
    CDirWnd* m_pTarget;

protected:
    DECLARE_MESSAGE_MAP()
};
