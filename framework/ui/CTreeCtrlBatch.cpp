// The tree control's changes of many children of one parent at once: items
// removed or placed anywhere among the kept ones in one pass over the
// parent's list, where one at a time each would move every item after it
// and make the view update what it keeps of each expanded item.
#include "framework/ui/TreeItems.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <unordered_map>
#include <vector>

using namespace treeitems;

// One parent's change: the children that go, each with -1 - its row once
// notified, and the new items placed before a present child or at the end.
struct CTreeCtrl::Batch
{
    QTreeWidgetItem* parent = nullptr;   // the invisible root for the top level
    QTreeWidgetItem* owner = nullptr;    // null for the top level
    QModelIndex parentIndex;
    std::unordered_map<QTreeWidgetItem*, int> gone;
    std::unordered_map<QTreeWidgetItem*, std::vector<QTreeWidgetItem*>> before;
    std::vector<QTreeWidgetItem*> atEnd;
    size_t added = 0;

    // The removed child that holds the item, if any.
    QTreeWidgetItem* RemovedHolder(QTreeWidgetItem* item) const
    {
        for (; item; item = item->parent())
            if (item->parent() == owner) return gone.count(item) ? item : nullptr;
        return nullptr;
    }
};

BOOL CTreeCtrl::DeleteItems(HTREEITEM hParent, const std::vector<HTREEITEM>& items)
{
    QTreeWidget* t = Tree();
    auto* native = dynamic_cast<CTreeNative*>(t);
    if (!t) return FALSE;
    Batch batch;
    batch.parent = (!hParent || hParent == TVI_ROOT) ? t->invisibleRootItem() : ItemOf(hParent);
    batch.owner = batch.parent == t->invisibleRootItem() ? nullptr : batch.parent;
    // Each removed item with its row, found in one pass over the children.
    std::unordered_map<QTreeWidgetItem*, int>& gone = batch.gone;
    for (HTREEITEM h : items)
        if (h && !IsSpecial(h) && ItemOf(h)->parent() == batch.owner) gone.emplace(ItemOf(h), -1);
    if (gone.empty()) return TRUE;
    // One item moves only the items after it: as DeleteItem does. Without
    // the control's own view, the same way.
    if (gone.size() == 1 || !native) {
        for (HTREEITEM h : items)
            if (gone.erase(ItemOf(h))) DeleteItem(h);
        return TRUE;
    }
    QTreeWidgetItem* const parent = batch.parent;
    const int count = parent->childCount();
    for (int i = 0; i < count; ++i) {
        auto found = gone.find(parent->child(i));
        if (found != gone.end()) found->second = i;
    }
    // The view's indexes are made from rows: the view would look for each
    // item in its list, which may be long.
    QAbstractItemModel* model = t->model();
    batch.parentIndex = batch.owner ? native->IndexOf(batch.owner) : QModelIndex();
    std::vector<QTreeWidgetItem*> order;
    for (HTREEITEM h : items) {
        auto found = gone.find(ItemOf(h));
        if (found == gone.end() || found->second < 0) continue;
        const QModelIndex index = model->index(found->second, 0, batch.parentIndex);
        NotifyDelete(found->first, &index);
        order.push_back(found->first);
        found->second = -1 - found->second;   // notified once
    }
    if (m_hDropHilite && batch.RemovedHolder(ItemOf(m_hDropHilite))) m_hDropHilite = nullptr;

    // The caret leaves the removed items first, as the view moves it when a
    // row goes: to the next kept sibling, else the previous one, else the parent.
    if (QTreeWidgetItem* holder = batch.RemovedHolder(t->currentItem())) {
        const int row = -1 - gone[holder];
        QTreeWidgetItem* next = nullptr;
        for (int i = row + 1; i < count && !next; ++i)
            if (!gone.count(parent->child(i))) next = parent->child(i);
        for (int i = row - 1; i >= 0 && !next; --i)
            if (!gone.count(parent->child(i))) next = parent->child(i);
        if (!next) next = batch.owner;
        if (next) {
            t->setCurrentItem(next);
        } else {
            t->setCurrentItem(nullptr);
            t->clearSelection();
        }
    }
    Relist(batch);
    for (QTreeWidgetItem* item : order) delete item;
    return TRUE;
}

BOOL CTreeCtrl::InsertItems(HTREEITEM hParent, const std::vector<TVPLACE>& items)
{
    QTreeWidget* t = Tree();
    auto* native = dynamic_cast<CTreeNative*>(t);
    Batch batch;
    std::vector<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>> placed;   // item, before (null: the end)
    for (const TVPLACE& place : items) {
        QTreeWidgetItem* item = place.hItem && !IsSpecial(place.hItem) ? ItemOf(place.hItem) : nullptr;
        if (item && m_pCache->unplaced.erase(item)) placed.emplace_back(item, nullptr);
    }
    if (!t) {
        // The window went: the items go with it.
        for (auto& p : placed) delete p.first;
        return FALSE;
    }
    if (placed.empty()) return TRUE;
    batch.parent = (!hParent || hParent == TVI_ROOT) ? t->invisibleRootItem() : ItemOf(hParent);
    batch.owner = batch.parent == t->invisibleRootItem() ? nullptr : batch.parent;
    QTreeWidgetItem* const parent = batch.parent;
    // A place is a present child: items out of the tree, or placed now, are
    // in no view (a top-level item has no parent either).
    size_t k = 0;
    for (const TVPLACE& place : items) {
        if (k == placed.size() || !place.hItem || ItemOf(place.hItem) != placed[k].first) continue;
        QTreeWidgetItem* at = place.hBefore && !IsSpecial(place.hBefore) ? ItemOf(place.hBefore) : nullptr;
        if (at && at->treeWidget() == t && at->parent() == batch.owner) placed[k].second = at;
        ++k;
    }
    // One item moves only the items after it: as InsertItem does. Without
    // the control's own view, the same way.
    if (placed.size() == 1 || !native) {
        for (auto& [item, at] : placed) {
            const int row = at ? RowOf(parent, at) : -1;
            const int where = row >= 0 ? row : parent->childCount();
            parent->insertChild(where, item);
            m_pCache->Remember(parent, item, where);
        }
        return TRUE;
    }
    batch.before.reserve(placed.size());
    for (auto& [item, at] : placed) {
        if (at)
            batch.before[at].push_back(item);
        else
            batch.atEnd.push_back(item);
    }
    batch.added = placed.size();
    batch.parentIndex = batch.owner ? native->IndexOf(batch.owner) : QModelIndex();
    Relist(batch);
    return TRUE;
}

void CTreeCtrl::DiscardItems(const std::vector<TVPLACE>& items)
{
    for (const TVPLACE& place : items) {
        QTreeWidgetItem* item = place.hItem && !IsSpecial(place.hItem) ? ItemOf(place.hItem) : nullptr;
        if (item && m_pCache->unplaced.erase(item)) delete item;
    }
}

// The parent's children laid out anew: without the removed ones, with the
// new ones in their places. The view forgets what it kept of rows taken
// out, so the expanded items among the kept ones and below them (only
// expanded items are walked) are read by their rows first and set again by
// their new rows; so are the caret, the selection and the scroll position.
void CTreeCtrl::Relist(Batch& batch)
{
    QTreeWidget* t = Tree();
    auto* native = static_cast<CTreeNative*>(t);
    QAbstractItemModel* model = t->model();
    QTreeWidgetItem* const parent = batch.parent;
    const QModelIndex& parentIndex = batch.parentIndex;
    const int count = parent->childCount();
    struct Open
    {
        int under;   // the entry of the parent's row, -1 for a kept child
        int row;
        QModelIndex index;
    };
    std::vector<Open> expanded;
    for (int i = 0, newRow = 0; i < count; ++i) {
        QTreeWidgetItem* child = parent->child(i);
        if (!batch.before.empty()) {
            auto placed = batch.before.find(child);
            if (placed != batch.before.end()) newRow += int(placed->second.size());
        }
        if (batch.gone.count(child)) continue;
        const QModelIndex index = model->index(i, 0, parentIndex);
        if (t->isExpanded(index)) {
            expanded.push_back({-1, newRow, index});
            for (size_t k = expanded.size() - 1; k < expanded.size(); ++k) {
                const QModelIndex open = expanded[k].index;
                const int rows = model->rowCount(open);
                for (int j = 0; j < rows; ++j) {
                    const QModelIndex grandChild = model->index(j, 0, open);
                    if (t->isExpanded(grandChild)) expanded.push_back({int(k), j, grandChild});
                }
            }
        }
        ++newRow;
    }
    QTreeWidgetItem* current = t->currentItem();
    const QList<QTreeWidgetItem*> selected = t->selectedItems();
    const int vertical = t->verticalScrollBar()->value();
    const int horizontal = t->horizontalScrollBar()->value();

    {
        QSignalBlocker block(t);
        m_bQuiet = true;
        QList<QTreeWidgetItem*> children = parent->takeChildren();
        QList<QTreeWidgetItem*> relisted;
        relisted.reserve(children.size() - qsizetype(batch.gone.size()) + qsizetype(batch.added));
        for (QTreeWidgetItem* child : children) {
            if (!batch.before.empty()) {
                auto placed = batch.before.find(child);
                if (placed != batch.before.end())
                    for (QTreeWidgetItem* item : placed->second) relisted.append(item);
            }
            if (!batch.gone.count(child)) relisted.append(child);
        }
        for (QTreeWidgetItem* item : batch.atEnd) relisted.append(item);
        native->LayOutLater();
        parent->addChildren(relisted);
        for (Open& open : expanded) {
            open.index = model->index(open.row, 0, open.under < 0 ? parentIndex : expanded[size_t(open.under)].index);
            t->setExpanded(open.index, true);
        }
        if (current) {
            t->setCurrentItem(current);
            ApplyStateLook(t, current, HandleOf(current) == m_hDropHilite);
        }
        for (QTreeWidgetItem* item : selected)
            if (!batch.RemovedHolder(item)) item->setSelected(true);
        m_bQuiet = false;
    }
    t->verticalScrollBar()->setValue(vertical);
    t->horizontalScrollBar()->setValue(horizontal);
}
