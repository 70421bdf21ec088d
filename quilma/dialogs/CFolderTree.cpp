/*
 * Shows folders as tree items and reads the disk level by level. An item with subfolders first
 * gets an empty placeholder child so that it can be expanded; FillChildren swaps it for the real
 * folders when the item is expanded or SelectPath walks through it. Item data is a number into
 * m_paths, so the paths may be cleared only together with the items.
 */
#include "quilma/dialogs/CFolderTree.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

IMPLEMENT_DYNAMIC(CFolderTree, CTreeCtrl)

BEGIN_MESSAGE_MAP(CFolderTree, CTreeCtrl)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDING, OnItemExpanding)
END_MESSAGE_MAP()

namespace
{
bool IsShownFolder(const fs::directory_entry& entry)
{
    // The error code keeps an unreadable entry from throwing; it is simply not shown.
    std::error_code ec;
    const std::string name = entry.path().filename().string();
    return !name.empty() && name[0] != '.' && entry.is_directory(ec) && !ec;
}

// The search stops at the first folder that would be shown, and a folder that cannot be read
// counts as having none.
bool HasSubfolders(const std::string& path)
{
    std::error_code ec;
    for (fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
        if (IsShownFolder(*it)) return true;
    return false;
}
} // namespace

HTREEITEM CFolderTree::InsertFolder(const std::string& path, const char* text, HTREEITEM hParent)
{
    HTREEITEM item = InsertItem(text, hParent);
    m_paths.push_back(path);
    // The size after the push is the index plus one: the first folder gets 1 and uses m_paths[0],
    // which leaves 0 for placeholders.
    SetItemData(item, m_paths.size());
    if (HasSubfolders(path)) InsertItem("", item); // placeholder: the item can be expanded
    return item;
}

void CFolderTree::Fill()
{
    DeleteAllItems();
    m_paths.clear();
    InsertFolder("/", "/", TVI_ROOT);
}

CString CFolderTree::GetItemPath(HTREEITEM hItem) const
{
    const DWORD_PTR data = hItem ? GetItemData(hItem) : 0;
    return data >= 1 && data <= m_paths.size() ? CString(m_paths[data - 1].c_str()) : CString();
}

void CFolderTree::FillChildren(HTREEITEM hItem)
{
    HTREEITEM child = GetChildItem(hItem);
    // Real folders have data of at least 1, so a second call finds no placeholder and reads
    // nothing.
    if (!child || GetItemData(child) != 0) return; // filled already
    DeleteItem(child);
    const std::string path(GetItemPath(hItem).GetString());
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
        if (IsShownFolder(*it)) names.push_back(it->path().filename().string());
    // A directory iterator promises no order, so the names are collected and sorted before
    // insertion.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        InsertFolder((fs::path(path) / name).string(), name.c_str(), hItem);
}

BOOL CFolderTree::OnItemExpanding(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMTREEVIEW*>(pNotifyStruct);
    // The notification comes before the item opens, so the children are there in time; collapsing
    // needs no work.
    if (info->action == TVE_EXPAND) FillChildren(info->itemNew.hItem);
    *pResult = 0;
    return FALSE; // the parent hears it too
}

HTREEITEM CFolderTree::SelectPath(const CString& path)
{
    HTREEITEM item = GetRootItem();
    if (!item) return nullptr;
    // "/home/./a/../b/" is reduced to the parts home and b, and the trailing slash leaves an empty
    // part that the loop skips.
    const fs::path target = fs::path(path.GetString()).lexically_normal();
    for (const fs::path& part : target.relative_path()) {
        if (part.empty()) continue;
        // The level may not have been read yet, so it is filled before its children are searched.
        FillChildren(item);
        HTREEITEM found = nullptr;
        for (HTREEITEM c = GetChildItem(item); c; c = GetNextSiblingItem(c))
            if (std::string(GetItemText(c).GetString()) == part.string()) found = c;
        // The walk ends at the deepest folder found: for "/home/x/y" without y, x is selected. A
        // hidden folder ends it too, as it has no item.
        if (!found) break;
        Expand(item, TVE_EXPAND);
        item = found;
    }
    FillChildren(item); // ready to open
    SelectItem(item);
    EnsureVisible(item);
    return item;
}
