/*
 * Connects a shell folder tree with an edit field, using control ids that the derived dialog
 * supplies. Tree notifications are caught in OnNotify; a selection fills the edit, and
 * GetExistingFolder later reads the edit and not the tree, so a typed path counts as well.
 */
#include "quilma/dialogs/CFolderPickDialog.h"

#include "framework/ui/ShellFolders.h"

#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CFolderPickDialog, CDialog)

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
    // The base call runs DoDataExchange, which binds m_tree to its control; the tree cannot be
    // filled before that.
    CDialog::OnInitDialog();
    m_tree.UseSystemIcons();
    m_tree.FillRoot();
    return TRUE;
}

BOOL CFolderPickDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Returning TRUE marks a notification as handled, so the three tree cases do not reach the
    // base class.
    if (header != nullptr && header->idFrom == m_treeId && header->code == TVN_ITEMEXPANDING)
    {
        m_tree.OnItemExpanding(header);
        if (pResult != nullptr)
            *pResult = 0; // always allowed
        return TRUE;
    }
    if (header != nullptr && header->idFrom == m_treeId && header->code == NM_RCLICK)
    {
        m_tree.ShowShellMenu();
        if (pResult != nullptr)
            *pResult = 0;
        return TRUE;
    }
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
    folder = AfxExpandTypedPath(folder.GetString()).c_str();
    std::error_code ec;
    // The error code overload does not throw: a path that cannot be examined gives an empty
    // result, as a file does.
    if (folder.IsEmpty() || !std::filesystem::is_directory(folder.GetString(), ec))
        return CString();
    return folder;
}
