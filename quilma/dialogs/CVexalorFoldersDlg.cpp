#include "quilma/dialogs/CVexalorFoldersDlg.h"

IMPLEMENT_DYNAMIC(CVexalorFoldersDlg, CFolderPickDialog)

CVexalorFoldersDlg::CVexalorFoldersDlg(CWnd* pParentWnd) : CFolderPickDialog(IDD, kTree, kEdit, pParentWnd) {}

BOOL CVexalorFoldersDlg::OnInitDialog()
{
    CFolderPickDialog::OnInitDialog();
    SetDlgItemText(kOldPath, m_strMovedPath);
    // A new path set before the dialog runs is its first answer: the edit
    // takes the focus, so that the tree does not select its first folder
    // over it.
    if (!m_strNewPath.IsEmpty())
    {
        SetDlgItemText(kEdit, m_strNewPath);
        if (CWnd* edit = GetDlgItem(kEdit))
        {
            GotoDlgCtrl(edit);
            return FALSE;
        }
    }
    return TRUE;
}

void CVexalorFoldersDlg::OnOK()
{
    m_strNewPath = GetExistingFolder();
    CDialog::OnOK();
}
