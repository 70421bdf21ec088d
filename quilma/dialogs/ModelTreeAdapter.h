#pragma once
// The model tree as the kernel fills it: any tree control that lists entities
// by identifier (the project bar's model tree, the entity chooser). Every
// item with an identifier is indexed, so that finding, updating and deleting
// an entity's item never walks the tree.

#include "framework/ui/CTreeCtrl.h"
#include "quilma/kernel/KernelPorts.h"

#include <unordered_map>
#include <vector>

class ModelTreeAdapter : public IProjectList
{
public:
    explicit ModelTreeAdapter(CTreeCtrl& tree) : m_tree(tree) {}

    // ---- what the kernel mirrors into the tree
    // A new last child of the owner's item (top level when the owner has
    // none); nothing for an unknown id or one the browser filter hides.
    void Append(QLMKERNELID id) override;
    // Text and images again; with move, the item and its subtree follow the
    // entity to its owner's item, in their former order.
    void Update(QLMKERNELID id, BOOL move) override;
    void Delete(QLMKERNELID id) override;
    void DeleteAllItems() override;
    QLMTreeItem GetRootItem() override;
    // The entity's item when it lies at or below start or below one of the
    // siblings that follow start.
    BOOL FindItem(QLMTreeItem start, QLMKERNELID id, QLMTreeItem& found) override;
    QLMTreeItem InsertItem(QLMTreeItem parent, const CString& text, int image, int selectedImage,
                           BOOL first) override;
    void SetItemData(QLMTreeItem item, QLMKERNELID id) override;
    void DeleteItem(QLMTreeItem item) override;
    BOOL ItemHasChildren(QLMTreeItem item) override;
    QLMTreeItem GetNextSiblingItem(QLMTreeItem item) override;
    CString GetItemText(QLMTreeItem item) override;
    void SortChildren(QLMTreeItem item) override;
    void SetItemBold(QLMTreeItem item) override;
    QLMTreeItem GetChildItem(QLMTreeItem item) override;
    void Expand(QLMTreeItem item) override;
    void EnsureVisible(QLMTreeItem item) override;
    void SelectItem(QLMTreeItem item) override;

    // The entity's first listed item, or null.
    HTREEITEM ItemOf(QLMKERNELID id) const;
    CTreeCtrl& GetTree() { return m_tree; }

    // Whether the browser filter of the application shows the entity.
    static BOOL PassesBrowserFilter(QLMProjectEntity* entity);

private:
    static HTREEITEM H(QLMTreeItem item) { return static_cast<HTREEITEM>(item); }
    void Index(QLMKERNELID id, HTREEITEM item);
    void Unindex(QLMKERNELID id, HTREEITEM item);
    // Takes the item and everything below it out of the index.
    void UnindexSubtree(HTREEITEM item);
    bool Within(HTREEITEM item, HTREEITEM start) const;

    CTreeCtrl& m_tree;
    // Usually one item per identifier; a project library lists some again.
    std::unordered_map<QLMKERNELID, std::vector<HTREEITEM>> m_index;
};
