#pragma once
// "Choose Folder": the folder tree; Add hands the selected folder to the
// include-directory bar and keeps the dialog open for more; "&Close" ends it.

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

    CButton m_wndAdd;
    CEdit m_wndFolderName;
    CShellTree m_wndTree;
    CDirWnd* m_pTarget;

protected:
    DECLARE_MESSAGE_MAP()
};
