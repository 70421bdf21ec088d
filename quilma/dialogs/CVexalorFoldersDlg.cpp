#include "quilma/dialogs/CVexalorFoldersDlg.h"

IMPLEMENT_DYNAMIC(CVexalorFoldersDlg, CFolderPickDialog)

CVexalorFoldersDlg::CVexalorFoldersDlg(CWnd* pParentWnd) : CFolderPickDialog(IDD, kTree, kEdit, pParentWnd) {}

BOOL CVexalorFoldersDlg::OnInitDialog()
{
    CFolderPickDialog::OnInitDialog();
    SetDlgItemText(kOldPath, m_strMovedPath);
    return TRUE;
}

void CVexalorFoldersDlg::OnOK()
{
    m_strNewPath = GetExistingFolder();
    CDialog::OnOK();
}
