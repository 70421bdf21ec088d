#include "quilma/dialogs/CShellTree.h"

#include "framework/ui/CMenu.h"
#include "framework/ui/MessageMap.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/ShellExecute.h"
#include "framework/ui/ShellFolders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CShellTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(CShellTree, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(TVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

namespace {
constexpr UINT kOpenCommand = 1;
constexpr UINT kNewFolderCommand = 2;

// A name typed for a folder: one plain name inside its parent folder.
bool IsPlainFolderName(const std::string& name)
{
    // The name is appended to the parent's path, so a slash or ".." would move the folder
    // elsewhere instead of renaming it: "../x" would put it one level up.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}
} // namespace

HTREEITEM CShellTree::InsertFolder(const std::string& path, const std::string& text, HTREEITEM hParent, bool home)
{
    // The string has its own allocation, so the pointer kept in the item stays valid when m_paths
    // grows and moves its elements.
    m_paths.push_back(std::make_unique<std::string>(path));
    const int image = home ? AFX_SHELL_ICON_HOME : AFX_SHELL_ICON_FOLDER;
    const int selected = home ? AFX_SHELL_ICON_HOME : AFX_SHELL_ICON_OPEN_FOLDER;
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text.c_str(), image,
                                selected, 0, 0, reinterpret_cast<LPARAM>(m_paths.back().get()), hParent, TVI_LAST);
    // A folder with subfolders shows its button before they are read: a stand-in child.
    if (item && AfxHasSubfolders(path)) InsertItem("", item);
    return item;
}

void CShellTree::FillRoot()
{
    // The items go first because their data points into m_paths. m_filled has to be emptied too: a
    // new item could get the handle of an old one, and FillChildren would then skip it.
    DeleteAllItems();
    m_paths.clear();
    m_filled.clear();
    std::vector<std::pair<std::string, bool>> roots;
    const char* home = std::getenv("HOME");
    std::error_code ec;
    // HOME counts when it is an absolute path to an existing folder. It then comes first and is
    // the item opened below; otherwise that is "/".
    if (home && home[0] == '/' && fs::is_directory(home, ec)) roots.emplace_back(home, true);
    roots.emplace_back("/", false);
    for (const std::string& extra : m_extraRoots) roots.emplace_back(extra, false);
    for (const auto& [path, isHome] : roots) InsertFolder(path, path, TVI_ROOT, isHome);
    if (HTREEITEM first = GetRootItem()) {
        FillChildren(first);
        Expand(first, TVE_EXPAND);
    }
}

void CShellTree::UseSystemIcons()
{
    if (AfxGetShellSmallIcons(m_images)) SetImageList(&m_images, TVSIL_NORMAL);
}

void CShellTree::FillChildren(HTREEITEM hItem)
{
    // Collapsing and expanding a folder again doesn't read the disk a second time; NewFolder
    // erases the mark to force a new read.
    if (!hItem || m_filled.count(hItem)) return;
    m_filled.insert(hItem);
    while (HTREEITEM child = GetChildItem(hItem)) DeleteItem(child); // the stand-in
    for (const std::string& sub : AfxListSubfolders(GetItemPath(hItem).GetString()))
        InsertFolder(sub, fs::path(sub).filename().string(), hItem, false);
}

void CShellTree::OnItemExpanding(NMHDR* pNotifyStruct)
{
    auto* info = reinterpret_cast<NMTREEVIEW*>(pNotifyStruct);
    if (info && info->action == TVE_EXPAND) FillChildren(info->itemNew.hItem);
}

void CShellTree::ShowShellMenu()
{
    CPoint screen;
    GetCursorPos(&screen);
    // The menu is placed in screen coordinates, while the hit test needs client coordinates.
    CPoint pt = screen;
    ScreenToClient(&pt);
    UINT flags = 0;
    HTREEITEM hit = HitTest(pt, &flags);
    // A click beside the label still selects the row, but the menu needs a hit on the icon or the
    // label.
    if (hit) SelectItem(hit);
    if (!hit || !(flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) return;
    const CString path = GetItemPath(hit);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kOpenCommand, "&Open");
    menu.AppendMenu(MF_STRING, kNewFolderCommand, "New &Folder");
    // The desktop's menu, not the dialog's commands: no update pass through the owner.
    const UINT chosen = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                  screen.x, screen.y, GetParent() ? GetParent() : this));
    // A dismissed menu returns 0, which matches neither command.
    if (chosen == kOpenCommand && !AfxOpenFolder(path)) {
        CString text;
        text.Format("InvokeCommand failed. hr=%lx", 0x80004005UL);
        AfxMessageBox(text);
    }
    if (chosen == kNewFolderCommand) NewFolder(hit);
}

HTREEITEM CShellTree::NewFolder(HTREEITEM hParent)
{
    const std::string parent(GetItemPath(hParent).GetString());
    if (parent.empty()) return nullptr;
    std::error_code ec;
    // Tries "New Folder", then "New Folder (2)", "New Folder (3)" and so on. symlink_status
    // doesn't follow links, so a link whose target is gone also counts as a taken name.
    fs::path folder = fs::path(parent) / "New Folder";
    for (int n = 2; fs::exists(fs::symlink_status(folder, ec)); ++n)
        folder = fs::path(parent) / ("New Folder (" + std::to_string(n) + ")");
    // create_directory returns false without an error if the folder has appeared since the check
    // above, so both results are tested.
    if (!fs::create_directory(folder, ec) || ec) {
        CString text;
        text.Format("Cannot create the folder %s.", folder.string().c_str());
        AfxMessageBox(text, MB_ICONERROR);
        return nullptr;
    }
    // The parent's subfolders are read again, the new one among them.
    m_filled.erase(hParent);
    if (!GetChildItem(hParent)) InsertItem("", hParent);
    FillChildren(hParent);
    Expand(hParent, TVE_EXPAND);
    // Reading the parent again gave its children new items, so the new folder is looked up by its
    // path.
    HTREEITEM made = nullptr;
    for (HTREEITEM c = GetChildItem(hParent); c && !made; c = GetNextSiblingItem(c))
        if (std::string(GetItemPath(c).GetString()) == folder.string()) made = c;
    if (!made) return nullptr;
    SelectItem(made);
    EnsureVisible(made);
    // The folder already exists under its default name; OnEndLabelEdit renames it if the user
    // types another, and cancelling keeps it.
    EditLabel(made);
    return made;
}

// The return value says that the notification is handled, and *pResult tells the control whether
// to keep the typed label. It stays FALSE until the rename on disk has succeeded, so a refused
// name falls back to the old label.
BOOL CShellTree::OnEndLabelEdit(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTVDISPINFO*>(pNotifyStruct);
    *pResult = FALSE;
    HTREEITEM item = info->item.hItem;
    auto* path = item ? reinterpret_cast<std::string*>(GetItemData(item)) : nullptr;
    if (!path || !info->item.pszText) return TRUE; // cancelled
    const std::string name(info->item.pszText);
    const fs::path from(*path);
    if (name == from.filename().string()) return TRUE;
    const fs::path to = from.parent_path() / name;
    std::error_code ec;
    // An existing target is refused beforehand because a POSIX rename may silently replace an
    // empty folder.
    if (!IsPlainFolderName(name) || fs::exists(fs::symlink_status(to, ec))) {
        CString text;
        text.Format("Cannot rename %s to %s.", from.filename().string().c_str(), name.c_str());
        AfxMessageBox(text, MB_ICONERROR);
        return TRUE;
    }
    fs::rename(from, to, ec);
    if (ec) {
        CString text;
        text.Format("Cannot rename %s to %s.", from.filename().string().c_str(), name.c_str());
        AfxMessageBox(text, MB_ICONERROR);
        return TRUE;
    }
    *path = to.string();
    *pResult = TRUE;
    // The dialog learns the selected folder's new path as on a new selection.
    NMTREEVIEW changed{};
    changed.hdr.code = TVN_SELCHANGED;
    changed.action = TVC_UNKNOWN;
    changed.itemNew.hItem = item;
    changed.itemNew.lParam = GetItemData(item);
    // The selection itself doesn't move, so old and new name the same item, both with the updated
    // path.
    changed.itemOld = changed.itemNew;
    SendNotify(&changed.hdr);
    return TRUE;
}

CString CShellTree::GetItemPath(HTREEITEM hItem) const
{
    // A null handle or an item without a stored path gives an empty string, which callers test
    // for.
    auto* path = hItem ? reinterpret_cast<const std::string*>(GetItemData(hItem)) : nullptr;
    return path ? CString(path->c_str()) : CString();
}

BOOL CShellTree::GetSelectedPath(CString& szPath) const
{
    const CString path = GetItemPath(GetSelectedItem());
    std::error_code ec;
    // The folder may have vanished since the tree was read. On FALSE, szPath keeps its former
    // value.
    if (path.IsEmpty() || !fs::is_directory(path.GetString(), ec)) return FALSE;
    szPath = path;
    return TRUE;
}

// Goes down from the best top item, reading one level at a time, and selects the deepest folder
// found. If /srv/data has no subfolder x, the path /srv/data/x selects /srv/data, so a non-null
// result doesn't prove that the whole path exists.
HTREEITEM CShellTree::SelectPath(const CString& path)
{
    const fs::path target = fs::path(path.GetString()).lexically_normal();
    // The top item that holds the folder deepest (the home folder before "/").
    const std::string text = target.string();
    HTREEITEM item = nullptr;
    std::size_t best = 0;
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        const std::string root(GetItemPath(top).GetString());
        // The added slash makes the match end at a folder boundary, so /home/u doesn't hold
        // /home/user. "/" needs its own test, as "//" would match no normal path.
        const bool holds = root == "/" ? !text.empty() && text[0] == '/'
                                       : text == root || text.rfind(root + "/", 0) == 0;
        // For /home/u/src both /home/u and "/" hold the target; their lengths 7 and 1 decide for
        // the first.
        if (holds && (!item || root.size() > best)) {
            item = top;
            best = root.size();
        }
    }
    if (!item) return nullptr;
    const fs::path rel = target.lexically_relative(fs::path(GetItemPath(item).GetString()));
    for (const fs::path& part : rel) {
        // A target equal to the top item gives the relative path ".", which is skipped, so the top
        // item itself is selected.
        if (part.empty() || part == ".") continue;
        FillChildren(item);
        HTREEITEM found = nullptr;
        for (HTREEITEM c = GetChildItem(item); c && !found; c = GetNextSiblingItem(c))
            if (std::string(GetItemText(c).GetString()) == part.string()) found = c;
        if (!found) break;
        Expand(item, TVE_EXPAND);
        item = found;
    }
    FillChildren(item);
    SelectItem(item);
    EnsureVisible(item);
    return item;
}
