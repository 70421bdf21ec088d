/*
 * Sorts the direct children of each visited node's tree item; each child's item data must be its
 * VxlNode pointer.
 */
#include "vexalor/ui/VxlSortVisitor.h"

namespace {
int CompareItems(LPARAM a, LPARAM b, LPARAM)
{
    return CompareNodes(reinterpret_cast<const VxlNode*>(a), reinterpret_cast<const VxlNode*>(b));
}
} // namespace

int VxlSortVisitor::Visit(VxlNode* node)
{
    auto it = m_items.find(node);
    if (it != m_items.end()) m_tree.SortChildrenCB(it->second, CompareItems, 0);
    return 1;
}
