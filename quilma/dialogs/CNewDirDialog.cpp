#include "quilma/dialogs/CNewDirDialog.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CDLGNewProject.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CNewDirDialog, CFolderPickDialog)

CNewDirDialog::CNewDirDialog(CWnd* pParentWnd) : CFolderPickDialog(IDD, kTree, kEdit, pParentWnd) {}

BOOL CNewDirDialog::OnInitDialog()
{
    CFolderPickDialog::OnInitDialog();
    SetDlgItemText(kUser, CDLGNewProject::GetUserName());
    SetDlgItemText(kEdit, CDLGNewProject::GetRememberedFolder());
    return TRUE;
}

void CNewDirDialog::OnOK()
{
    const CString folder = GetExistingFolder();
    if (folder.IsEmpty())
    {
        CString typed;
        GetDlgItemText(kEdit, typed);
        AfxMessageBox(CDLGNewProject::InvalidFolderText(typed));
        return;
    }
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString("Users", CDLGNewProject::GetFolderKey(), folder);
    CDialog::OnOK();
}
