#include "quilma/dialogs/CDLGNewProject.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"

#include <cctype>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CDLGNewProject, CDialog)

BEGIN_MESSAGE_MAP(CDLGNewProject, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, 1114, OnFolderSelected)
END_MESSAGE_MAP()

namespace
{
constexpr int kNameEdit = 1108;
constexpr int kUserEdit = 1111;
constexpr int kFolderEdit = 1112;
constexpr int kTree = 1114;
const char* const kSection = "Users";

bool IsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool Exists(const fs::path& path)
{
    std::error_code ec;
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

CString CDLGNewProject::CapitaliseUserName(const CString& raw)
{
    std::string name(raw.GetString());
    if (name.empty()) return "Unknown";
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        name[i] = char(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return name.c_str();
}

CString CDLGNewProject::GetUserName()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return CapitaliseUserName(entry && entry->pw_name ? entry->pw_name : "");
}

CString CDLGNewProject::GetFolderKey()
{
    return CString("DirectoryOf") + GetUserName();
}

void CDLGNewProject::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
}

BOOL CDLGNewProject::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(kUserEdit, GetUserName());
    m_tree.Fill();
    std::error_code ec;
    const std::string current = fs::current_path(ec).string();
    SetDlgItemText(kNameEdit, "NewProject");
    CWinApp* app = AfxGetApp();
    m_strParentFolder = app ? app->GetProfileString(kSection, GetFolderKey(), current.c_str())
                            : CString(current.c_str());
    SetDlgItemText(kFolderEdit, m_strParentFolder);
    return TRUE;
}

void CDLGNewProject::OnFolderSelected(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTREEVIEW*>(pNotifyStruct);
    m_strParentFolder = m_tree.GetItemPath(info->itemNew.hItem);
    SetDlgItemText(kFolderEdit, m_strParentFolder);
    *pResult = 0;
}

void CDLGNewProject::OnOK()
{
    CString folder;
    CString name;
    GetDlgItemText(kFolderEdit, folder);
    GetDlgItemText(kNameEdit, name);
    // A folder keeps no trailing "/" except the root.
    while (folder.GetLength() > 1 && folder.Right(1) == "/") folder = folder.Left(folder.GetLength() - 1);

    bool done = false;
    if (!IsFolder(folder.GetString())) {
        AfxMessageBox("Invalid path name!");
    } else if (!IsPlainName(name)) {
        AfxMessageBox("Invalid path name!");
    } else {
        m_strParentFolder = folder;
        if (!Exists(fs::path(folder.GetString()) / name.GetString())) {
            m_strProjectName = name;
            done = true;
        } else {
            AfxMessageBox("This directory has already been created! Please delete the folder if you want to use it "
                          "for the current project.");
        }
    }
    if (CWinApp* app = AfxGetApp()) app->WriteProfileString(kSection, GetFolderKey(), folder);
    if (done) EndDialog(IDOK);
}
