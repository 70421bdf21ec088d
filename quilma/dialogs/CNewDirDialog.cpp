/*
 * Picks an existing folder and stores it in the profile as the one remembered for the user. The
 * profile key, the folder first shown and the error text come from CDLGNewProject, so both dialogs
 * work on the same entry. OnInitDialog registers the controls with m_resizer, and OnSize passes
 * later sizes on to it.
 */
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
    // The user's name heads the dialog; the folder edit and the buttons
    // stay below the tree.
    m_resizer.Follow(kUser, 0, 0, 1, 0);
    m_resizer.Follow(kTree, 0, 0, 1, 1);
    m_resizer.Follow(kEdit, 0, 1, 1, 0);
    m_resizer.Follow(IDOK, 1, 1, 0, 0);
    m_resizer.Follow(IDCANCEL, 1, 1, 0, 0);
    m_resizer.Start(*this);
    return TRUE;
}

void CNewDirDialog::OnSize(UINT nType, int cx, int cy)
{
    CFolderPickDialog::OnSize(nType, cx, cy);
    m_resizer.OnSize(*this, cx, cy);
}

void CNewDirDialog::OnOK()
{
    // An empty result counts as an invalid folder; returning before CDialog::OnOK keeps the dialog
    // open with the profile unchanged.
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
