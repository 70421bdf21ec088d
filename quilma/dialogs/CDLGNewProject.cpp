/*
 * Asks for the name and parent folder of a new project and accepts them only when the folder
 * exists and holds nothing of that name. The tree and the typed path both feed the folder edit,
 * which OnOK reads as the final word. The folder is kept in the profile under a key built from the
 * user name, and the next dialog starts from it. Resizing shifts the controls by the change since
 * the last layout, which works only once OnInitDialog has recorded the first size.
 */
#include "quilma/dialogs/CDLGNewProject.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/ShellFolders.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CDLGNewProject, CDialog)

BEGIN_MESSAGE_MAP(CDLGNewProject, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, 1114, OnFolderSelected)
    ON_NOTIFY(TVN_ITEMEXPANDING, 1114, OnFolderExpanding)
    ON_NOTIFY(NM_RCLICK, 1114, OnTreeRightClick)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace
{
constexpr int kNameEdit = 1108;
constexpr int kUserEdit = 1111;
constexpr int kFolderEdit = 1112;
constexpr int kTree = 1114;
constexpr int kNameLabel = 1451;
constexpr int kFolderLabel = 1093;
const char* const kSection = "Users";

bool IsFolder(const std::string& path)
{
    // The error_code form reports an unreadable path as false where the plain form would throw.
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
    // The link itself is examined, not its target, so a symbolic link that leads nowhere still
    // counts as existing and its name is refused.
    return fs::exists(fs::symlink_status(path, ec));
}

// A project name becomes a folder name inside the parent folder: it may not
// name another folder.
bool IsPlainName(const CString& name)
{
    const std::string text(name.GetString());
    return !text.empty() && text != "." && text != ".." && text.find('/') == std::string::npos &&
           text.find('\0') == std::string::npos;
}
} // namespace

CDLGNewProject::CDLGNewProject(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

// Changes only the first character to upper case: "jOHN" gives "John" and "anna maria" gives "Anna
// maria". The result is part of the profile key, so another rule here would lose the folders
// already remembered.
CString CDLGNewProject::CapitaliseUserName(const CString& raw)
{
    std::string name(raw.GetString());
    if (name.empty()) return "Unknown";
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The character functions are undefined for negative values, which a plain char above 127
        // can be.
        const auto c = static_cast<unsigned char>(name[i]);
        name[i] = char(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return name.c_str();
}

CString CDLGNewProject::GetUserName()
{
    // Uses the effective user of the process. A missing entry is passed on as empty text, which
    // becomes "Unknown".
    const passwd* entry = ::getpwuid(::geteuid());
    return CapitaliseUserName(entry && entry->pw_name ? entry->pw_name : "");
}

CString CDLGNewProject::GetFolderKey()
{
    // The user "anna" gets the key "DirectoryOfAnna".
    return CString("DirectoryOf") + GetUserName();
}

CString CDLGNewProject::GetRememberedFolder()
{
    // Never the program's working folder, which the user did not choose.
    const std::string home = AfxGetHomeFolder();
    CWinApp* app = AfxGetApp();
    // The home folder serves both as the default for a missing entry and as the answer when there
    // is no application object.
    return app ? app->GetProfileString(kSection, GetFolderKey(), home.c_str()) : CString(home.c_str());
}

CString CDLGNewProject::InvalidFolderText(const CString& folder)
{
    CString text;
    text.Format("Invalid path name!\n%s does not exist.\nA right click on a folder of the tree makes a new folder "
                "in it.",
                folder.GetString());
    return text;
}

void CDLGNewProject::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
}

BOOL CDLGNewProject::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_tree to its control; the tree can be
    // filled only after that.
    CDialog::OnInitDialog();
    SetDlgItemText(kUserEdit, GetUserName());
    m_tree.FillRoot();
    m_tree.UseSystemIcons();
    // The project's current name when the caller gives one.
    SetDlgItemText(kNameEdit, m_strProjectName.IsEmpty() ? CString("NewProject") : m_strProjectName);
    m_strParentFolder = GetRememberedFolder();
    SetDlgItemText(kFolderEdit, m_strParentFolder);
    CRect client;
    GetClientRect(&client);
    // Set last, because a first width of 0 is what makes OnSize ignore the size messages that come
    // while the dialog is being built.
    m_firstSize = m_lastSize = client.Size();
    return TRUE;
}

void CDLGNewProject::OnFolderExpanding(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    // The zero result lets the tree go on with the expansion.
    m_tree.OnItemExpanding(pNotifyStruct);
    *pResult = 0;
}

void CDLGNewProject::OnTreeRightClick(NMHDR*, LRESULT* pResult)
{
    m_tree.ShowShellMenu();
    *pResult = 0;
}

void CDLGNewProject::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_firstSize.cx == 0 || m_tree.GetSafeHwnd() == nullptr) return;
    CRect window;
    GetWindowRect(&window);
    const CSize least = GetMinimumSize();
    if (window.Width() < least.cx || window.Height() < least.cy) {
        // Never smaller than that: the window grows back, and its new size comes here again.
        SetWindowPos(nullptr, 0, 0, std::max<int>(window.Width(), least.cx), std::max<int>(window.Height(), least.cy),
                     SWP_NOMOVE | SWP_NOZORDER);
        // m_lastSize is left as it was, so the message that follows the correction measures its
        // change from the last real layout.
        return;
    }
    // From 400 by 300 to 450 by 320 the change is 50 by 20: the tree grows by both, the name edit
    // moves down 20 and widens by 50, and the OK button moves right 50.
    const int dx = cx - m_lastSize.cx;
    const int dy = cy - m_lastSize.cy;
    auto change = [this](int id, int moveX, int moveY, int growX, int growY) {
        CWnd* control = GetDlgItem(id);
        if (control == nullptr) return;
        CRect r;
        control->GetWindowRect(&r);
        // MoveWindow on a child takes the parent's client coordinates, while GetWindowRect gives
        // screen ones.
        ScreenToClient(&r);
        control->MoveWindow(r.left + moveX, r.top + moveY, r.Width() + growX, r.Height() + growY);
    };
    change(kTree, 0, 0, dx, dy);
    change(kNameEdit, 0, dy, dx, 0);
    change(kFolderEdit, 0, dy, dx, 0);
    change(kUserEdit, 0, 0, dx, 0);
    change(kNameLabel, 0, dy, 0, 0);
    change(kFolderLabel, 0, dy, 0, 0);
    change(IDOK, dx, 0, 0, 0);
    change(IDCANCEL, dx, 0, 0, 0);
    // The next change is counted from here; without this step the same shift would be applied
    // again.
    m_lastSize = CSize(cx, cy);
    Invalidate();
}

void CDLGNewProject::OnFolderSelected(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTREEVIEW*>(pNotifyStruct);
    // The new selection replaces whatever was typed in the folder edit.
    m_strParentFolder = m_tree.GetItemPath(info->itemNew.hItem);
    SetDlgItemText(kFolderEdit, m_strParentFolder);
    *pResult = 0;
}

// Checks the folder, then the name, then that the target is free, and shows one message for the
// first that fails.
void CDLGNewProject::OnOK()
{
    CString folder;
    CString name;
    GetDlgItemText(kFolderEdit, folder);
    GetDlgItemText(kNameEdit, name);
    // The folder where the typed path leads ("~", "..": a shell's words);
    // a folder keeps no trailing "/" except the root.
    folder = AfxExpandTypedPath(folder.GetString()).c_str();

    bool done = false;
    if (!IsFolder(folder.GetString())) {
        AfxMessageBox(InvalidFolderText(folder));
    } else if (!IsPlainName(name)) {
        AfxMessageBox("Invalid path name!");
    } else {
        m_strParentFolder = folder;
        // Runs before the existence test, so a leftover folder that the callback removes no longer
        // blocks the name.
        if (m_prepareFolder) m_prepareFolder(AfxPathJoin(folder, name), name);
        if (!Exists(fs::path(folder.GetString()) / name.GetString())) {
            m_strProjectName = name;
            done = true;
        } else {
            AfxMessageBox("This directory has already been created! Please delete the folder if you want to use it "
                          "for the current project.");
        }
    }
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kSection, GetFolderKey(), folder);
    // The base OnOK is not called, so a refused entry leaves the dialog open for another try.
    if (done) EndDialog(IDOK);
}
