/*
 * Searches the tree without recursion: Find tests the start item itself, then follows NextInOrder
 * past that item's own branch to the end of the tree.
 */
#include "quilma/shell/CFindList.h"

IMPLEMENT_DYNAMIC(CFindList, CTreeCtrl)

HTREEITEM CFindList::NextInOrder(HTREEITEM item) const
{
    if (HTREEITEM child = GetChildItem(item))
        return child;
    // Climbs until the item or an ancestor has a next sibling.
    for (HTREEITEM at = item; at != nullptr; at = GetParentItem(at))
        if (HTREEITEM next = GetNextSiblingItem(at))
            return next;
    return nullptr;
}

HTREEITEM CFindList::Find(const CString& text, HTREEITEM start)
{
    for (HTREEITEM item = start != nullptr ? start : GetRootItem(); item != nullptr; item = NextInOrder(item))
        if (GetItemText(item).Find(text) >= 0)
            return item;
    return nullptr;
}
