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
    std::error_code ec;
    const std::string current = std::filesystem::current_path(ec).string();
    CWinApp* app = AfxGetApp();
    SetDlgItemText(kEdit, app != nullptr ? app->GetProfileString("Users", CDLGNewProject::GetFolderKey(),
                                                                 current.c_str())
                                         : CString(current.c_str()));
    return TRUE;
}

void CNewDirDialog::OnOK()
{
    const CString folder = GetExistingFolder();
    if (folder.IsEmpty())
    {
        AfxMessageBox("Invalid path name!");
        return;
    }
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString("Users", CDLGNewProject::GetFolderKey(), folder);
    CDialog::OnOK();
}
