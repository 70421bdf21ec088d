#pragma once
// Sorts the items below a node's tree item in the sibling order of the
// browse-file nodes (attributes before methods, then names byte by byte).

#include "browsefile/vxliterator.h"
#include "framework/ui/CTreeCtrl.h"

#include <unordered_map>

class VxlSortVisitor : public VxlNodeVisitor
{
public:
    using ItemMap = std::unordered_map<const VxlNode*, HTREEITEM>;
    VxlSortVisitor(CTreeCtrl& tree, const ItemMap& items) : m_tree(tree), m_items(items) {}
    // Nodes without an item are skipped. Always 1.
    int Visit(VxlNode* node) override;

private:
    CTreeCtrl& m_tree;
    const ItemMap& m_items;
};
