#pragma once
// The folder tree of the folder dialogs: the home folder and "/" at the top,
// folders only, each folder's subfolders read when it first opens, icons from
// the desktop. The dialog that owns it forwards the tree's expanding and
// right-click notifications.

#include "framework/ui/CImageList.h"
#include "framework/ui/CTreeCtrl.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CShellTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CShellTree)
public:
    // Empties the tree, inserts the top level and opens its first item.
    void FillRoot();
    // The desktop's small folder icons as the tree's images.
    void UseSystemIcons();
    // The item is about to open: its children are read the first time only.
    void OnItemExpanding(NMHDR* pNotifyStruct);
    // Selects the item under the pointer; on its icon or label, offers the
    // desktop's own actions on the folder: "&Open", and "New &Folder", which
    // makes a folder in it, selects it and lets the user type its name.
    void ShowShellMenu();
    // Makes a new folder ("New Folder", numbered when taken) in the item's
    // folder, selects it and starts editing its name; null when it cannot be
    // made (the user is told why).
    HTREEITEM NewFolder(HTREEITEM hParent);
    // TRUE and the selected folder's path; FALSE (string untouched) without a
    // selection or when the folder is gone.
    BOOL GetSelectedPath(CString& szPath) const;

    // The folder an item stands for ("" for none).
    CString GetItemPath(HTREEITEM hItem) const;
    // Opens the tree down to the folder (as far as it exists below the
    // top-level item that holds it) and selects it; null when no top item does.
    HTREEITEM SelectPath(const CString& path);

    // Top-level folders other than the home folder and "/" (tests).
    std::vector<std::string> m_extraRoots;

protected:
    // A label typed for a folder renames the folder on disk.
    BOOL OnEndLabelEdit(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM InsertFolder(const std::string& path, const std::string& text, HTREEITEM hParent, bool home);
    void FillChildren(HTREEITEM hItem);

    std::vector<std::unique_ptr<std::string>> m_paths; // the items' data
    std::set<HTREEITEM> m_filled;
    CImageList m_images;
};
