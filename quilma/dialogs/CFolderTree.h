#pragma once
// A tree of the file system's folders from "/": each folder's subfolders are
// read when it is first expanded; hidden folders are left out.

#include "framework/ui/CTreeCtrl.h"

#include <string>
#include <vector>

class CFolderTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CFolderTree)
public:
    // Empties the tree and inserts the root folder "/" (collapsed).
    void Fill();
    // The folder of an item, or "" for none.
    CString GetItemPath(HTREEITEM hItem) const;
    // Expands the tree down to the folder (as far as it exists) and selects
    // its item; the item, or null when not even the root is there.
    HTREEITEM SelectPath(const CString& path);

protected:
    BOOL OnItemExpanding(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    HTREEITEM InsertFolder(const std::string& path, const char* text, HTREEITEM hParent);
    void FillChildren(HTREEITEM hItem);

    std::vector<std::string> m_paths; // item data n names m_paths[n - 1]; 0 marks a placeholder
};
