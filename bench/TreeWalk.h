#pragma once
// A plain walk over a tree control's items, the floor of work that fills or
// rebuilds a tree: every item once, depth first, with its item data read.

#include "framework/ui/CTreeCtrl.h"

#include <cstddef>
#include <vector>

namespace bench
{

inline std::size_t WalkTree(const CTreeCtrl& tree)
{
    std::size_t sum = 0;
    std::vector<HTREEITEM> pending;
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
        pending.push_back(item);
    while (!pending.empty())
    {
        HTREEITEM item = pending.back();
        pending.pop_back();
        sum += std::size_t(tree.GetItemData(item));
        for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
    return sum;
}

} // namespace bench
