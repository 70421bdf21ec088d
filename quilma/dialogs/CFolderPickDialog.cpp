#include "quilma/dialogs/CFolderPickDialog.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CDLGNewProject.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CFolderPickDialog, CDialog)
IMPLEMENT_DYNAMIC(CChooseDirectoryDialog, CFolderPickDialog)
IMPLEMENT_DYNAMIC(CVexalorFoldersDlg, CFolderPickDialog)
IMPLEMENT_DYNAMIC(CNewDirDialog, CFolderPickDialog)

CFolderPickDialog::CFolderPickDialog(UINT nIDTemplate, UINT treeId, UINT editId, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_treeId(treeId), m_editId(editId)
{
}

void CFolderPickDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, int(m_treeId), m_tree);
}

BOOL CFolderPickDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.Fill();
    return TRUE;
}

BOOL CFolderPickDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == m_treeId && header->code == TVN_SELCHANGED)
    {
        const auto* info = reinterpret_cast<const NMTREEVIEW*>(header);
        SetDlgItemText(int(m_editId), m_tree.GetItemPath(info->itemNew.hItem));
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

CString CFolderPickDialog::GetExistingFolder() const
{
    CString folder;
    GetDlgItemText(int(m_editId), folder);
    while (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    std::error_code ec;
    if (folder.IsEmpty() || !std::filesystem::is_directory(folder.GetString(), ec))
        return CString();
    return folder;
}

// ---- Choose Directory ----------------------------------------------------------------------------

CChooseDirectoryDialog::CChooseDirectoryDialog(CWnd* pParentWnd) : CFolderPickDialog(IDD, kTree, kEdit, pParentWnd) {}

void CChooseDirectoryDialog::OnOK()
{
    m_path = GetExistingFolder();
    CDialog::OnOK();
}

// ---- Change Directory ----------------------------------------------------------------------------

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

// ---- New User Directory ----------------------------------------------------------------------------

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
