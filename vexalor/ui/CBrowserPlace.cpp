/*
 * Records which branches of a tree are open and where the selection lies, then finds the same
 * places again by key after the items were replaced. Take walks down from one item into a tree of
 * Branch records, and Restore walks the new items in step with those records. Both get their keys
 * from ChildKeys, so they agree on what counts as the same entity. Take has to run while the old
 * items still exist; no item handle is kept between the two.
 */
#include "vexalor/ui/CBrowserPlace.h"

#include "browsefile/vxlpriv.h"
#include "vexalor/ui/CBrowserTree.h"

#include <algorithm>
#include <unordered_map>

namespace {

std::string Text(const char* s) { return s ? s : ""; }

// The entity's own part of its key: tag, name and second name.
std::string NamesOf(VxlNode* node)
{
    // An item without a node gets an empty name and is still told from others like it by its rank.
    if (!node) return std::string();
    std::string names = Text(node->GetTag());
    names += '\x1f';
    names += Text(node->GetName());
    // The second name is read only for kinds that carry the flag. The separator keeps "ab" + "c"
    // apart from "a" + "bc".
    if (node->GetKind() & VXL_KIND_SECONDNAME) {
        names += '\x1f';
        names += Text(node->GetSecondName());
    }
    return names;
}

// An item holds itself too, which is why Take tests separately that the selection is not hTop.
bool Holds(const CBrowserTree& tree, HTREEITEM hTop, HTREEITEM hItem)
{
    for (HTREEITEM h = hItem; h; h = tree.GetParentItem(h))
        if (h == hTop) return true;
    return false;
}

} // namespace

std::vector<std::string> CBrowserPlace::ChildKeys(const CBrowserTree& tree, HTREEITEM hParent,
                                                  std::vector<HTREEITEM>* items)
{
    std::vector<std::string> keys;
    std::unordered_map<std::string, unsigned> seen;
    for (HTREEITEM h = tree.GetChildItem(hParent); h; h = tree.GetNextSiblingItem(h)) {
        std::string key = NamesOf(tree.GetNodeOfItem(h));
        // Counted on the names before the rank is appended: children A, B, A get the ranks 0, 0,
        // 1.
        const unsigned rank = seen[key]++;
        key += '\x1e' + std::to_string(rank);
        keys.push_back(std::move(key));
        if (items) items->push_back(h);
    }
    return keys;
}

void CBrowserPlace::TakeBelow(const CBrowserTree& tree, HTREEITEM hParent, std::vector<Branch>& into)
{
    // Only the open items' children are walked: what the user sees.
    std::vector<HTREEITEM> items;
    const std::vector<std::string> keys = ChildKeys(tree, hParent, &items);
    const HTREEITEM hSelected = tree.GetSelectedItem();
    for (size_t i = 0; i < items.size(); ++i) {
        const bool open = tree.GetChildItem(items[i]) && (tree.GetItemState(items[i], TVIS_EXPANDED) & TVIS_EXPANDED);
        const bool toward = hSelected && Holds(tree, items[i], hSelected);
        // A closed branch off the selection's path needs no record; restoring leaves such an item
        // alone.
        if (!open && !toward) continue;
        Branch branch;
        branch.key = keys[i];
        branch.open = open;
        branch.selected = items[i] == hSelected;
        branch.towardSelection = toward;
        // A closed ancestor of the selection is still walked, to reach the selected item; below a
        // closed selected item there is nothing to record.
        if (open || (toward && !branch.selected)) TakeBelow(tree, items[i], branch.below);
        into.push_back(std::move(branch));
    }
}

void CBrowserPlace::Take(const CBrowserTree& tree, HTREEITEM hTop)
{
    m_below.clear();
    const HTREEITEM hSelected = tree.GetSelectedItem();
    m_selectionBelow = hTop && hSelected && hSelected != hTop && Holds(tree, hTop, hSelected);
    if (hTop) TakeBelow(tree, hTop, m_below);
}

void CBrowserPlace::RestoreBelow(CBrowserTree& tree, HTREEITEM hParent, const std::vector<Branch>& branches,
                                 HTREEITEM& hSelect)
{
    if (branches.empty()) return;
    std::unordered_map<std::string, const Branch*> wanted;
    for (const Branch& b : branches) wanted.emplace(b.key, &b);
    std::vector<HTREEITEM> items;
    const std::vector<std::string> keys = ChildKeys(tree, hParent, &items);
    for (size_t i = 0; i < items.size() && !wanted.empty(); ++i) {
        auto found = wanted.find(keys[i]);
        if (found == wanted.end()) continue;
        const Branch& branch = *found->second;
        wanted.erase(found);
        // Each deeper match overwrites the shallower one. For a selection at A > B > C with C
        // gone, hSelect stays at B.
        if (branch.towardSelection) hSelect = items[i];
        RestoreBelow(tree, items[i], branch.below, hSelect);
        if (branch.open && tree.GetChildItem(items[i])) tree.Expand(items[i], TVE_EXPAND);
    }
}

void CBrowserPlace::Restore(CBrowserTree& tree, HTREEITEM hTop) const
{
    if (!hTop) return;
    // The fallback when no recorded ancestor of the selection is found again.
    HTREEITEM hSelect = hTop;
    RestoreBelow(tree, hTop, m_below, hSelect);
    if (!m_selectionBelow) return;
    if (tree.GetSelectedItem() != hSelect) tree.SelectItem(hSelect);
    tree.EnsureVisible(hSelect);
}
