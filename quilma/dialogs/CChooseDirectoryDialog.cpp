/*
 * Turns the folder picked in the shared folder dialog into a path kept after closing.
 */
#include "quilma/dialogs/CChooseDirectoryDialog.h"

IMPLEMENT_DYNAMIC(CChooseDirectoryDialog, CFolderPickDialog)

CChooseDirectoryDialog::CChooseDirectoryDialog(CWnd* pParentWnd) : CFolderPickDialog(IDD, kTree, kEdit, pParentWnd) {}

void CChooseDirectoryDialog::OnOK()
{
    // The path is taken before the base call ends the dialog, while the controls still hold it.
    m_path = GetExistingFolder();
    CDialog::OnOK();
}
