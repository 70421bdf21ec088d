/*
 * Lets the user pick a folder in a tree or type its path, and hands it to m_pTarget. Selecting in
 * the tree writes the path into the box, and both selection and typing set the state of the Add
 * button. AddedFolder decides between the two sources: a valid folder in the box goes before the
 * tree's selection.
 */
#include "vexalor/ui/CFolderDlg.h"

#include "framework/ui/ModalHook.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CDirWnd.h"

#include <filesystem>

BEGIN_MESSAGE_MAP(CFolderDlg, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FOLDER_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FOLDER_TREE, OnSelChanged)
    ON_NOTIFY(NM_RCLICK, IDC_FOLDER_TREE, OnRightClick)
    ON_BN_CLICKED(IDC_FOLDER_ADD, OnAdd)
    ON_EN_CHANGE(IDC_FOLDER_NAME, OnNameChange)
END_MESSAGE_MAP()

CFolderDlg::CFolderDlg(CDirWnd* pTarget, CWnd* pParent) : CDialog(IDD_FOLDERDLG, pParent), m_pTarget(pTarget) {}

void CFolderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FOLDER_ADD, m_wndAdd);
    DDX_Control(pDX, IDC_FOLDER_NAME, m_wndFolderName);
    DDX_Control(pDX, IDC_FOLDER_TREE, m_wndTree);
}

BOOL CFolderDlg::OnInitDialog()
{
    // The base call attaches the tree control through DoDataExchange, so the tree can be filled
    // only after it.
    CDialog::OnInitDialog();
    m_wndTree.PopulateTree();
    m_wndTree.EnableImages();
    return TRUE;
}

void CFolderDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndTree.OnFolderExpanding(pNMHDR, pResult);
    *pResult = 0;
}

void CFolderDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    CString path;
    m_wndTree.GetSelectedFolderPath(path);
    m_wndFolderName.SetWindowText(path);
    m_wndAdd.EnableWindow(!path.IsEmpty());
    *pResult = 0;
}

void CFolderDlg::OnRightClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndTree.OnRightClick(pNMHDR, pResult);
    *pResult = 0;
}

// Gives an empty string for blank text, a relative path or something that is not a directory.
// "/usr/./lib/../include/" becomes "/usr/include".
CString CFolderDlg::NamedFolder() const
{
    CString text;
    // The box has no window until the first data exchange has attached it.
    if (m_wndFolderName.GetSafeHwnd()) m_wndFolderName.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty() || text[0] != '/') return CString();
    std::error_code ec;
    // Works on the text alone: "." and ".." are folded without following symbolic links.
    const std::filesystem::path path = std::filesystem::path(text.GetString()).lexically_normal();
    // With the error code passed in, a missing or unreadable path gives false instead of an
    // exception.
    if (!std::filesystem::is_directory(path, ec)) return CString();
    // The normal form keeps a trailing slash, which is cut off here; the size test leaves the root
    // "/" whole.
    std::string tidy = path.string();
    while (tidy.size() > 1 && tidy.back() == '/') tidy.pop_back();
    return CString(tidy.c_str());
}

CString CFolderDlg::AddedFolder() const
{
    // A folder typed in the box; else the tree's (which the box shows when chosen there).
    CString path = NamedFolder();
    if (path.IsEmpty() && m_wndTree.GetSafeHwnd()) m_wndTree.GetSelectedFolderPath(path);
    return path;
}

// Because of the fallback to the tree, Add stays enabled during typing as long as the tree has a
// selected folder.
void CFolderDlg::OnNameChange() { m_wndAdd.EnableWindow(!AddedFolder().IsEmpty()); }

void CFolderDlg::OnAdd()
{
    if (!m_pTarget) return;
    const CString path = AddedFolder();
    UpdateData(TRUE);
    m_pTarget->AddDirectory(path);
}

BOOL CFolderDlg::PreTranslateMessage(MSG* pMsg)
{
    // Enter in the name box adds what it names, and the dialog stays for more.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_wndFolderName.GetSafeHwnd() &&
        pMsg->hwnd == m_wndFolderName.GetSafeHwnd()) {
        CString text;
        m_wndFolderName.GetWindowText(text);
        text.Trim();
        if (!text.IsEmpty()) {
            // Asks NamedFolder, not AddedFolder: the fallback would add the tree's folder in place
            // of the mistyped one. With a blank box Enter goes on to the base class.
            if (NamedFolder().IsEmpty())
                AfxMessageBox(text + " is not a folder.", MB_ICONWARNING);
            else
                OnAdd();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}
