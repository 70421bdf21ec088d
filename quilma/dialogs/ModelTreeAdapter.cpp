/*
 * Mirrors kernel entities into a tree control and keeps an index from each identifier to its
 * items. SetItemData writes an item's identifier and its index entry together, and DeleteItem
 * clears the index for a whole subtree before the control drops it, so changes made past these two
 * would leave stale handles behind. Append, Update and Delete start from an identifier and find
 * items through the index; a move is a Delete of the subtree's entities followed by an Append of
 * each. States and regions have extra rules, because their parent items come and go with their
 * contents.
 */
#include "quilma/dialogs/ModelTreeAdapter.h"

#include "quilma/kernel/BackgroundFree.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMState.h"

#include <algorithm>

BOOL ModelTreeAdapter::PassesBrowserFilter(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // Without a kernel or an application there is no filter, and every entity passes.
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    return application == nullptr || application->PassesBrowserFilter(entity);
}

namespace
{

// The entity of the identifier, without asking a kernel that has no project.
QLMProjectEntity* EntityOf(QLMKernelInterface* kernel, QLMKERNELID id)
{
    return id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
}

// A state or a region: their items follow the chart (a region and the top
// state have one only while a state is inside).
bool IsChartPart(QLMProjectEntity* entity)
{
    return dynamic_cast<QLMState*>(entity) != nullptr || dynamic_cast<QLMOrtogonalStateMachine*>(entity) != nullptr;
}

} // namespace

void ModelTreeAdapter::Index(QLMKERNELID id, HTREEITEM item)
{
    if (id == 0 || item == nullptr)
        return;
    std::vector<HTREEITEM>& items = m_index[id];
    // The same handle is listed once, so one Unindex is enough to forget it.
    if (std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
}

void ModelTreeAdapter::Unindex(QLMKERNELID id, HTREEITEM item)
{
    auto it = m_index.find(id);
    if (it == m_index.end())
        return;
    std::vector<HTREEITEM>& items = it->second;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    // No empty list stays behind: an identifier without items has no entry at all.
    if (items.empty())
        m_index.erase(it);
}

void ModelTreeAdapter::UnindexSubtree(HTREEITEM item)
{
    // An explicit stack replaces recursion, so a deep tree costs no call depth. The index entries
    // are found through the item data, so this must run while the items still exist.
    std::vector<HTREEITEM> pending{item};
    while (!pending.empty())
    {
        HTREEITEM current = pending.back();
        pending.pop_back();
        Unindex(QLMKERNELID(m_tree.GetItemData(current)), current);
        for (HTREEITEM child = m_tree.GetChildItem(current); child != nullptr;
             child = m_tree.GetNextSiblingItem(child))
            pending.push_back(child);
    }
}

HTREEITEM ModelTreeAdapter::ItemOf(QLMKERNELID id) const
{
    auto it = m_index.find(id);
    return it == m_index.end() || it->second.empty() ? nullptr : it->second.front();
}

bool ModelTreeAdapter::Within(HTREEITEM item, HTREEITEM start) const
{
    // The item climbs until it is a sibling of start, or runs out of parents and is not within.
    // With top-level items A, B, C and start B, an item below C climbs to C, which follows B:
    // true. One below A climbs to A, which does not: false. When start is the first top-level
    // item, every climb that ends at the top level counts, so no siblings are walked.
    const HTREEITEM level = m_tree.GetParentItem(start);
    HTREEITEM at = item;
    while (at != nullptr && m_tree.GetParentItem(at) != level)
        at = m_tree.GetParentItem(at);
    if (at == nullptr)
        return false;
    if (at == start || (level == nullptr && start == m_tree.GetRootItem()))
        return true;
    for (HTREEITEM next = m_tree.GetNextSiblingItem(start); next != nullptr; next = m_tree.GetNextSiblingItem(next))
        if (next == at)
            return true;
    return false;
}

BOOL ModelTreeAdapter::FindItem(QLMTreeItem start, QLMKERNELID id, QLMTreeItem& found)
{
    // Cleared first, so that a failed search never leaves an old handle with the caller.
    found = nullptr;
    auto it = m_index.find(id);
    if (start == nullptr || it == m_index.end())
        return FALSE;
    for (HTREEITEM item : it->second)
    {
        if (Within(item, H(start)))
        {
            found = item;
            return TRUE;
        }
    }
    return FALSE;
}

// The parent is looked up by the owner's identifier, so an owner has to be appended before its
// members. Otherwise a chart part gets no item, unless its owner is a chart part that can be added
// here, and any other entity lands at the top level.
void ModelTreeAdapter::Append(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* entity = EntityOf(kernel, id);
    if (entity == nullptr || !PassesBrowserFilter(entity))
        return;
    HTREEITEM parent = nullptr;
    QLMProjectEntity* owner = entity->GetOwner();
    if (owner != nullptr)
        parent = ItemOf(owner->GetId());
    if (IsChartPart(entity))
    {
        // A chart part is listed once. A region may already have been added by its first state,
        // and a second call must not double it.
        if (ItemOf(id) != nullptr || !entity->ShowInTree())
            return;
        // The first state of a region brings the region's item, and the
        // top state's; a part whose owner stays without item has none.
        if (parent == nullptr && IsChartPart(owner))
        {
            // This call may climb further through owners that are chart parts. It can also add
            // nothing, for a filtered or hidden owner, so the item is looked up again afterwards.
            Append(owner->GetId());
            parent = ItemOf(owner->GetId());
        }
        if (parent == nullptr)
            return;
    }
    HTREEITEM item = m_tree.InsertItem(kernel->GetSignature(id), entity->GetImage(), entity->GetSelectedImage(),
                                       parent != nullptr ? parent : TVI_ROOT, TVI_LAST);
    SetItemData(item, id);
}

void ModelTreeAdapter::Update(QLMKERNELID id, BOOL move)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    HTREEITEM item = ItemOf(id);
    if (id == 0 || kernel == nullptr || item == nullptr)
        return;
    QLMProjectEntity* entity = EntityOf(kernel, id);
    // An identifier whose entity is gone keeps its item, with an empty text.
    m_tree.SetItemText(item, entity != nullptr ? kernel->GetSignature(id) : CString());
    if (entity == nullptr)
        return;
    m_tree.SetItemImage(item, entity->GetImage(), entity->GetSelectedImage());
    if (!move)
        return;
    QLMProjectEntity* owner = entity->GetOwner();
    HTREEITEM ownerItem = owner != nullptr ? ItemOf(owner->GetId()) : nullptr;
    // The item and its descendants, breadth first.
    std::vector<QLMKERNELID> ids;
    // The identifiers are collected before anything is deleted, since the handles die with the
    // items. For P with children Q and R, and S below Q, the order is P, Q, R, S: each parent
    // comes before its children, and siblings keep their order.
    std::vector<HTREEITEM> level{item};
    for (std::size_t at = 0; at < level.size(); ++at)
    {
        ids.push_back(QLMKERNELID(m_tree.GetItemData(level[at])));
        for (HTREEITEM child = m_tree.GetChildItem(level[at]); child != nullptr;
             child = m_tree.GetNextSiblingItem(child))
            level.push_back(child);
    }
    if (m_tree.GetParentItem(item) != ownerItem)
    {
        // Deleting the first identifier already removes the subtree; the later calls catch items
        // of the same entities listed elsewhere.
        for (QLMKERNELID moved : ids)
            Delete(moved);
        // Append adds each as a last child, so the collected order becomes the order in the tree.
        for (QLMKERNELID moved : ids)
            Append(moved);
    }
    // Descendants are refreshed even when the parent stayed the same; FALSE keeps each call to its
    // own item.
    for (QLMKERNELID other : ids)
        if (other != id)
            Update(other, FALSE);
}

void ModelTreeAdapter::Delete(QLMKERNELID id)
{
    if (id == 0)
        return;
    // A transition may be listed under its class and under its states.
    while (HTREEITEM item = ItemOf(id))
    {
        // The parent is read before the item is deleted, because the handle is useless afterwards.
        // DeleteItem also takes the item out of the index, which is what lets the outer loop end.
        HTREEITEM parent = m_tree.GetParentItem(item);
        DeleteItem(item);
        // A region left without states loses its item, and so does a top
        // state left without any.
        while (parent != nullptr)
        {
            QLMProjectEntity* owner = EntityOf(GetKernelInterface(), QLMKERNELID(m_tree.GetItemData(parent)));
            // The climb stops at the first parent that is no chart part or still has something to
            // show. When the last state of a region goes, the region's item goes, then the top
            // state's if it is empty too, and the item above them stays.
            if (owner == nullptr || !IsChartPart(owner) || owner->ShowInTree())
                break;
            HTREEITEM above = m_tree.GetParentItem(parent);
            DeleteItem(parent);
            parent = above;
        }
    }
}

void ModelTreeAdapter::DeleteAllItems()
{
    // A large model's tree holds an item and an index entry per entity
    // shown: both are freed aside.
    background_free::Hand(std::move(m_index));
    // A moved-from map has no guaranteed content; clearing it makes the index certainly empty for
    // the next fill.
    m_index.clear();
    background_free::Hand(m_tree.TakeAllItems());
}

QLMTreeItem ModelTreeAdapter::GetRootItem()
{
    return m_tree.GetRootItem();
}

QLMTreeItem ModelTreeAdapter::InsertItem(QLMTreeItem parent, const CString& text, int image, int selectedImage,
                                         BOOL first)
{
    // The new item has no identifier yet, so the index learns of it only through SetItemData.
    return m_tree.InsertItem(text, image, selectedImage, parent != nullptr ? H(parent) : TVI_ROOT,
                             first ? TVI_FIRST : TVI_LAST);
}

void ModelTreeAdapter::SetItemData(QLMTreeItem item, QLMKERNELID id)
{
    if (item == nullptr)
        return;
    // The entry under the former identifier goes first; otherwise that identifier would still lead
    // to this item.
    Unindex(QLMKERNELID(m_tree.GetItemData(H(item))), H(item));
    m_tree.SetItemData(H(item), DWORD_PTR(id));
    Index(id, H(item));
}

void ModelTreeAdapter::DeleteItem(QLMTreeItem item)
{
    if (item == nullptr)
        return;
    // The order matters: the walk reads children and item data that DeleteItem destroys.
    UnindexSubtree(H(item));
    m_tree.DeleteItem(H(item));
}

BOOL ModelTreeAdapter::ItemHasChildren(QLMTreeItem item)
{
    return item != nullptr && m_tree.ItemHasChildren(H(item));
}

QLMTreeItem ModelTreeAdapter::GetNextSiblingItem(QLMTreeItem item)
{
    return item != nullptr ? m_tree.GetNextSiblingItem(H(item)) : nullptr;
}

CString ModelTreeAdapter::GetItemText(QLMTreeItem item)
{
    return item != nullptr ? m_tree.GetItemText(H(item)) : CString();
}

void ModelTreeAdapter::SortChildren(QLMTreeItem item)
{
    if (item != nullptr)
        m_tree.SortChildren(H(item));
}

void ModelTreeAdapter::SetItemBold(QLMTreeItem item)
{
    if (item != nullptr)
        m_tree.SetItemState(H(item), TVIS_BOLD, TVIS_BOLD);
}

QLMTreeItem ModelTreeAdapter::GetChildItem(QLMTreeItem item)
{
    return item != nullptr ? m_tree.GetChildItem(H(item)) : nullptr;
}

void ModelTreeAdapter::Expand(QLMTreeItem item)
{
    if (item != nullptr)
        m_tree.Expand(H(item), TVE_EXPAND);
}

void ModelTreeAdapter::EnsureVisible(QLMTreeItem item)
{
    if (item != nullptr)
        m_tree.EnsureVisible(H(item));
}

void ModelTreeAdapter::SelectItem(QLMTreeItem item)
{
    m_tree.SelectItem(H(item));
}
