#pragma once
// The folder tree of the folder chooser: the home folder and "/" at the top,
// folders only (hidden ones left out), sorted by name, each folder's children
// read when it first opens, the first top item opened at once. The owning
// dialog forwards the tree's expanding and right-click notifications.

#include "framework/ui/CTreeCtrl.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CShellTree : public CTreeCtrl
{
public:
    CShellTree() = default;

    // Fills the top level anew and opens its first item.
    void PopulateTree();
    // The tree's images: closed folder, open folder, home.
    void EnableImages();
    // The item is about to open: its children are read the first time.
    void OnFolderExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    // Selects the item under the pointer (none beside all items).
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    // The selected folder's path; FALSE (the string untouched) without a
    // selection or when the folder is gone.
    BOOL GetSelectedFolderPath(CString& strPath) const;
    // The path an item stands for ("" for none).
    CString GetItemPath(HTREEITEM hItem) const;

    // Top-level folders other than the home folder and "/" (tests).
    std::vector<std::string> m_extraRoots;

private:
    HTREEITEM InsertFolder(const std::string& path, const std::string& label, HTREEITEM hParent, bool home);
    void FillChildren(HTREEITEM hItem);

    std::vector<std::unique_ptr<std::string>> m_paths; // the items' data
    std::set<HTREEITEM> m_filled;
    CImageList m_images;
};
