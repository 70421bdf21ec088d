/*
 * Shows folders as a tree and reads a folder's children when it first opens. InsertFolder gives a
 * folder that has subfolders an empty child, and FillChildren later replaces it with the real
 * ones. An item's data points to its path string in m_paths, so items, paths and m_filled have to
 * be reset together, as PopulateTree does.
 */
#include "vexalor/ui/CShellTree.h"

#include "framework/ui/ShellFolders.h"
#include "vexalor/resources/resource.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// These index the image list cut from IDB_FOLDERS, so they must follow the order of its pictures.
constexpr int kFolderImage = 0;
constexpr int kOpenImage = 1;
constexpr int kHomeImage = 2;

} // namespace

HTREEITEM CShellTree::InsertFolder(const std::string& path, const std::string& label, HTREEITEM hParent, bool home)
{
    // Holding the string by pointer keeps its address fixed when the vector grows; the item's data
    // relies on that address.
    m_paths.push_back(std::make_unique<std::string>(path));
    int image = home ? kHomeImage : kFolderImage;
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, label.c_str(), image,
                                home ? kHomeImage : kOpenImage, 0, 0,
                                reinterpret_cast<LPARAM>(m_paths.back().get()), hParent, TVI_LAST);
    // A folder with subfolders shows its button before it is read: a stand-in child.
    if (item && AfxHasSubfolders(path)) InsertItem("", item);
    return item;
}

void CShellTree::PopulateTree()
{
    DeleteAllItems();
    m_paths.clear();
    m_filled.clear();
    const char* home = std::getenv("HOME");
    std::vector<std::pair<std::string, bool>> roots;
    // HOME counts only as an absolute path to an existing folder; otherwise "/" comes first and is
    // the one opened.
    if (home && home[0] == '/' && fs::is_directory(home)) roots.emplace_back(home, true);
    roots.emplace_back("/", false);
    for (const std::string& extra : m_extraRoots) roots.emplace_back(extra, false);
    for (const auto& [path, isHome] : roots) InsertFolder(path, path, TVI_ROOT, isHome);
    if (HTREEITEM first = GetRootItem()) {
        FillChildren(first);
        Expand(first, TVE_EXPAND);
    }
}

void CShellTree::EnableImages()
{
    if (!m_images.GetSafeHandle()) m_images.Create(IDB_FOLDERS, 16, 0, RGB(0, 255, 0));
    SetImageList(&m_images, TVSIL_NORMAL);
}

void CShellTree::FillChildren(HTREEITEM hItem)
{
    // A folder already read keeps its children and their open state when it is opened again.
    if (!hItem || m_filled.count(hItem)) return;
    m_filled.insert(hItem);
    // The stand-in child goes; the real ones come in name order.
    while (HTREEITEM child = GetChildItem(hItem)) DeleteItem(child);
    CString path = GetItemPath(hItem);
    for (const std::string& sub : AfxListSubfolders(path.GetString()))
        InsertFolder(sub, fs::path(sub).filename().string(), hItem, false);
}

void CShellTree::OnFolderExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* nm = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    if (nm && nm->action == TVE_EXPAND) FillChildren(nm->itemNew.hItem);
    if (pResult) *pResult = 0;
}

void CShellTree::OnRightClick(NMHDR*, LRESULT* pResult)
{
    CPoint pt;
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    UINT flags = 0;
    HTREEITEM hit = HitTest(pt, &flags);
    // A click beside the icon and label clears the selection.
    SelectItem((flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)) ? hit : nullptr);
    if (pResult) *pResult = 0;
}

CString CShellTree::GetItemPath(HTREEITEM hItem) const
{
    auto* path = hItem ? reinterpret_cast<const std::string*>(GetItemData(hItem)) : nullptr;
    return path ? CString(path->c_str()) : CString();
}

BOOL CShellTree::GetSelectedFolderPath(CString& strPath) const
{
    CString path = GetItemPath(GetSelectedItem());
    std::error_code ec;
    // With the error code, a folder that cannot be examined gives FALSE instead of an exception.
    if (path.IsEmpty() || !fs::is_directory(path.GetString(), ec)) return FALSE;
    strPath = path;
    return TRUE;
}
