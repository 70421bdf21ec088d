/*
 * Implements a tree control in the platform's style on a QTreeWidget. Handles and QTreeWidgetItem
 * pointers are converted by HandleOf and ItemOf, and an item's data, images and states live in
 * roles of column 0. Signals connected in PreSubclassWindow become TVN_ notifications through
 * NotifyTree and SendNotify; m_bQuiet silences the expansion ones while the control itself opens
 * or closes items. m_pCache holds the last row used under a parent, the shared icons, and the
 * items created but not yet placed.
 */
#include "framework/ui/CTreeCtrl.h"

#include "framework/gdi/QtBridge.h"
#include "framework/ui/LabelEdit.h"
#include "framework/ui/TreeItems.h"
#include "framework/ui/WndBridge.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <cstring>
#include <strings.h>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

using namespace treeitems;

namespace treeitems {

// Colours of an item from its states: selected (other than the caret, which
// Qt draws) and drop-highlighted items are highlighted, cut ones greyed.
void ApplyStateLook(QTreeWidget* t, QTreeWidgetItem* item, bool dropHilite)
{
    // The role, not Qt's selection, is the authority on TVIS_SELECTED; Qt's selection is brought
    // into line with it below.
    UINT kept = item->data(0, kStateRole).toUInt();
    const bool caret = t->currentItem() == item;
    // The caret shows Qt's own selection while it has the state.
    if (caret && item->isSelected() != ((kept & TVIS_SELECTED) != 0)) {
        // Blocked so that this correction raises no selection signal of the widget.
        QSignalBlocker block(t);
        item->setSelected((kept & TVIS_SELECTED) != 0);
    }
    bool highlighted = dropHilite || ((kept & TVIS_SELECTED) && !caret);
    // An empty brush gives the cell back its default colours. Highlighting wins over the grey of a
    // cut item.
    item->setBackground(0, highlighted ? t->palette().highlight() : QBrush());
    item->setForeground(0, highlighted         ? t->palette().highlightedText()
                           : (kept & TVIS_CUT) ? t->palette().mid()
                                               : QBrush());
}

namespace {

// The view's index of an item, which QTreeWidget gives its subclasses only.
struct TreeIndex : QTreeWidget
{
    // Naming the member through TreeIndex satisfies the access check, while the resulting pointer
    // belongs to QTreeWidget and so works on a plain view; no TreeIndex object is needed.
    static QModelIndex Of(const QTreeWidget* view, const QTreeWidgetItem* item, int column)
    {
        return (view->*&TreeIndex::indexFromItem)(item, column);
    }
};

} // namespace

// As Qt tells of its own items: a text changes the item's cell, any other
// change all its cells.
void CTreeItem::TellView(const QList<int>& roles)
{
    // An item outside a tree has no view to tell. With the model's signals blocked the index
    // lookups would be wasted, so they are skipped.
    QTreeWidget* view = treeWidget();
    if (!view || view->model()->signalsBlocked()) return;
    const QModelIndex first = TreeIndex::Of(view, this, 0);
    // An empty role list means that anything may have changed, so the range runs to the last
    // column; otherwise it is column 0 alone.
    const QModelIndex last = roles.isEmpty() && columnCount() > 1 ? TreeIndex::Of(view, this, columnCount() - 1) : first;
    emit view->model()->dataChanged(first, last, roles);
}

} // namespace treeitems

namespace {

// The caret moved: the old caret item loses its selected state, the new one gains it.
void MoveSelectedState(QTreeWidget* t, QTreeWidgetItem* before, QTreeWidgetItem* now, HTREEITEM dropHilite)
{
    // Either item may be null, at the first selection or when the caret is removed. The role is
    // written before ApplyStateLook, which reads it.
    if (before) {
        before->setData(0, kStateRole, before->data(0, kStateRole).toUInt() & ~TVIS_SELECTED);
        ApplyStateLook(t, before, HandleOf(before) == dropHilite);
    }
    if (now) {
        now->setData(0, kStateRole, now->data(0, kStateRole).toUInt() | TVIS_SELECTED);
        ApplyStateLook(t, now, HandleOf(now) == dropHilite);
    }
}

} // namespace

// Gives the signal handlers their way into the control's notification and selection members, as
// static functions that take the control.
class CTreeCtrlAccess
{
public:
    static LRESULT Notify(CTreeCtrl* t, UINT code, UINT action, QTreeWidgetItem* o, QTreeWidgetItem* n)
    {
        return t->NotifyTree(code, action, o, n);
    }
    static bool Quiet(CTreeCtrl* t) { return t->m_bQuiet; }
    // A reference, so the handler can read the action and reset it through the same call.
    static UINT& Action(CTreeCtrl* t) { return t->m_nSelAction; }
    static HTREEITEM DropHilite(CTreeCtrl* t) { return t->m_hDropHilite; }
};

// The cache exists from the start, so CreateItem can record items and icons before there is a
// window.
CTreeCtrl::CTreeCtrl() : m_pCache(std::make_unique<CTreeCtrlCache>()) {}

CTreeCtrl::~CTreeCtrl()
{
    // Items made and never placed belong to the control.
    for (QTreeWidgetItem* item : m_pCache->unplaced) delete item;
}

// The item's row under its parent: where the last step under that parent
// ended or next to it, else a search from the end (where items are added).
int CTreeCtrl::RowOf(QTreeWidgetItem* parent, QTreeWidgetItem* item) const
{
    // The remembered row is just a hint: a candidate counts after its pointer has been compared,
    // so a stale hint costs time but gives no wrong row. With 4 remembered, rows 4, 5 and 3 are
    // tried before the search.
    CTreeCtrlCache::Place& p = m_pCache->Of(parent);
    const int count = parent->childCount();
    for (int near : {p.row, p.row + 1, p.row - 1}) {
        if (near >= 0 && near < count && parent->child(near) == item) {
            p.item = item;
            p.row = near;
            return near;
        }
    }
    // Stays -1 when the item is not under this parent. That value is remembered too, and the
    // bounds test above rejects it next time.
    int row = -1;
    for (int i = count - 1; i >= 0; --i) {
        if (parent->child(i) == item) {
            row = i;
            break;
        }
    }
    p.item = item;
    p.row = row;
    return row;
}

CWndNative* CTreeCtrl::CreateNative(QWidget* pParent) { return new CTreeNative(pParent); }

// The cast is unchecked: CreateNative has to supply a widget derived from QTreeWidget. The result
// is null while there is no widget, which many callers test.
QTreeWidget* CTreeCtrl::Tree() const { return static_cast<QTreeWidget*>(GetWidget()); }

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysTreeView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CTreeCtrl::PreSubclassWindow()
{
    QTreeWidget* t = Tree();
    t->setColumnCount(1);
    t->setHeaderHidden(true);
    // Lets Qt take the row height from one item instead of measuring them all, which counts in
    // very large trees.
    t->setUniformRowHeights(true);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // No user action opens an editor by default; TVS_EDITLABELS turns the triggers on further
    // down, and EditLabel works without them.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setRootIsDecorated((m_dwStyle & TVS_LINESATROOT) != 0);
    t->setItemsExpandable(true);
    t->setExpandsOnDoubleClick(true);
    t->setIconSize(QSize(16, 16));
    t->setFrameShape((m_dwStyle & WS_BORDER) || (m_dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                 : QFrame::NoFrame);
    LOGFONT lf{};
    lf.lfHeight = -11;
    // The structure is zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
    // terminated.
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    t->setFont(GdiQFont(lf, 11));

    // Notifications go to the widget's current handler (see CListCtrl).
    // The parent may destroy the control (and its object) in its handler.
    QObject::connect(t, &QTreeWidget::currentItemChanged, [t](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        QlmBusyScope busy(t);
        auto* tree = dynamic_cast<CTreeCtrl*>(QlmHandlerOf(t));
        // Done before the control is looked at, so the item states follow the caret even when the
        // handler is no CTreeCtrl.
        MoveSelectedState(t, before, now, tree ? CTreeCtrlAccess::DropHilite(tree) : nullptr);
        if (!tree) return;
        // Copied and reset before the notification: the parent's handler may select another item,
        // which must not inherit this action, or destroy the control.
        UINT action = CTreeCtrlAccess::Action(tree);
        CTreeCtrlAccess::Action(tree) = TVC_UNKNOWN;
        CTreeCtrlAccess::Notify(tree, TVN_SELCHANGED, action, before, now);
    });
    // Qt signals after the item has opened or closed, so TVN_ITEMEXPANDING goes out when the
    // change is already made, and a refusal has to be carried out by undoing it.
    auto expansion = [t](QTreeWidgetItem* item, UINT action) {
        QlmBusyScope busy(t);
        auto* tree = dynamic_cast<CTreeCtrl*>(QlmHandlerOf(t));
        if (!tree || CTreeCtrlAccess::Quiet(tree)) return;
        // The parent may refuse: the item goes back to how it was.
        if (CTreeCtrlAccess::Notify(tree, TVN_ITEMEXPANDING, action, nullptr, item)) {
            // A different handler means the control was destroyed or detached during the
            // notification, so neither it nor the item may be touched.
            if (QlmHandlerOf(t) != tree) return;
            // Without the block, undoing the change would arrive here again as a new expansion. A
            // refused TVE_EXPAND closes the item, a refused TVE_COLLAPSE opens it.
            QSignalBlocker block(t);
            item->setExpanded(action != TVE_EXPAND);
            return;
        }
        if (QlmHandlerOf(t) != tree) return;
        CTreeCtrlAccess::Notify(tree, TVN_ITEMEXPANDED, action, nullptr, item);
    };
    // Label editing answers to the platform's notifications.
    m_pLabels = new QlmLabelDelegate(
        t, this,
        [t](const QModelIndex& index) {
            auto* tree = dynamic_cast<CTreeCtrl*>(QlmHandlerOf(t));
            QTreeWidgetItem* item = t->itemFromIndex(index);
            if (!tree || !item) return false;
            NMTVDISPINFO nm;
            nm.hdr.code = TVN_BEGINLABELEDIT;
            tree->FillItem(nm.item, item);
            // A local copy that lives until the reply; what the parent writes into it does not
            // reach the item.
            std::string text = item->text(0).toStdString();
            nm.item.pszText = text.data();
            // Zero lets the edit begin; any other answer refuses it.
            return tree->SendNotify(&nm.hdr) == 0;
        },
        [t](const QModelIndex& index, const char* text) {
            auto* tree = dynamic_cast<CTreeCtrl*>(QlmHandlerOf(t));
            QTreeWidgetItem* item = t->itemFromIndex(index);
            if (!tree || !item) return false;
            NMTVDISPINFO nm;
            nm.hdr.code = TVN_ENDLABELEDIT;
            tree->FillItem(nm.item, item);
            // A null text is passed on as a null pszText, which tells the parent that the edit was
            // cancelled.
            std::string copy = text ? text : "";
            nm.item.mask |= TVIF_TEXT;
            nm.item.pszText = text ? copy.data() : nullptr;
            // The text is taken when the parent answers nonzero, the reverse of the begin
            // notification, and never for a cancelled edit.
            return tree->SendNotify(&nm.hdr) != 0 && text != nullptr;
        });
    t->setItemDelegate(m_pLabels);
    if (m_dwStyle & TVS_EDITLABELS) t->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    QObject::connect(t, &QTreeWidget::itemExpanded, [expansion](QTreeWidgetItem* i) { expansion(i, TVE_EXPAND); });
    QObject::connect(t, &QTreeWidget::itemCollapsed, [expansion](QTreeWidgetItem* i) { expansion(i, TVE_COLLAPSE); });
}

void CTreeCtrl::FillItem(TVITEM& tv, QTreeWidgetItem* item, const QModelIndex* index) const
{
    // For a null item the handle is all that is filled in. NotifyTree relies on this for the side
    // of a notification that has no item.
    tv.hItem = HandleOf(item);
    if (!item) return;
    tv.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    tv.lParam = LPARAM(item->data(0, kDataRole).toULongLong());
    tv.iImage = item->data(0, kImageRole).toInt();
    tv.iSelectedImage = item->data(0, kSelImageRole).toInt();
    if (index) {
        // The item's place is known: the view need not look for it in its list.
        tv.state = (item->data(0, kStateRole).toUInt() & kKeptStates) |
                   (Tree()->isExpanded(*index) ? TVIS_EXPANDED : 0) |
                   (HandleOf(item) == m_hDropHilite ? TVIS_DROPHILITED : 0);
    } else {
        // Gives the same bits as the branch above (kept, expanded and drop-highlighted), but Qt
        // has to find the item's index itself.
        tv.state = GetItemState(HandleOf(item), 0xFFFF);
    }
    tv.stateMask = 0xFFFF;
    // A yes-or-no flag, not a count: five children still give 1.
    tv.cChildren = item->childCount() > 0 ? 1 : 0;
}

LRESULT CTreeCtrl::NotifyTree(UINT code, UINT action, QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem,
                              const QModelIndex* oldIndex)
{
    // Returns the parent's answer, which the expansion handler reads as a refusal when nonzero.
    NMTREEVIEW nm;
    nm.hdr.code = code;
    nm.action = action;
    FillItem(nm.itemOld, oldItem, oldIndex);
    FillItem(nm.itemNew, newItem);
    return SendNotify(&nm.hdr);
}

const QIcon& CTreeCtrl::SharedIcon(int nImage, int nSelectedImage) const
{
    // Icons are cached by the pair of image cache keys, with 0 for a missing image, so items
    // showing the same two pictures share one icon. Another image list brings other keys and
    // therefore its own entries.
    const QImage* normal = m_pImages ? m_pImages->GetImage(nImage) : nullptr;
    const QImage* selected = m_pImages ? m_pImages->GetImage(nSelectedImage) : nullptr;
    const std::pair<qint64, qint64> key(normal ? normal->cacheKey() : 0, selected ? selected->cacheKey() : 0);
    auto found = m_pCache->icons.find(key);
    if (found == m_pCache->icons.end()) {
        QIcon icon;
        if (normal) icon.addPixmap(QPixmap::fromImage(*normal), QIcon::Normal);
        if (selected) icon.addPixmap(QPixmap::fromImage(*selected), QIcon::Selected);
        found = m_pCache->icons.emplace(key, icon).first;
    }
    return found->second;
}

void CTreeCtrl::ApplyImages(QTreeWidgetItem* item) const
{
    // Items of the control's own class take the shared icon directly; any other item goes through
    // Qt's setter.
    const QIcon& icon = SharedIcon(item->data(0, kImageRole).toInt(), item->data(0, kSelImageRole).toInt());
    if (auto* own = dynamic_cast<CTreeItem*>(item))
        own->SetSharedIcon(icon);
    else
        item->setIcon(0, icon);
}

QTreeWidgetItem* CTreeCtrl::MakeItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, LPARAM lParam) const
{
    auto* item = new CTreeItem;
    // The flags are given in full, replacing Qt's defaults, so drag and drop flags are left out.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    if (m_dwStyle & TVS_CHECKBOXES) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Needed besides the flag: Qt draws a check box for an item only once it has a check
        // state.
        item->setCheckState(0, Qt::Unchecked);
    }
    // A tree of a million items makes a million of these.
    item->SetNewFields(QString::fromUtf8(lpszItem ? lpszItem : ""), qulonglong(lParam), nImage, nSelectedImage,
                       SharedIcon(nImage, nSelectedImage));
    return item;
}

HTREEITEM CTreeCtrl::CreateItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, LPARAM lParam)
{
    QTreeWidgetItem* item = MakeItem(lpszItem, nImage, nSelectedImage, lParam);
    // Until the item is placed the control owns it: DeleteItem and the destructor free what is
    // still in this set.
    m_pCache->unplaced.insert(item);
    return HandleOf(item);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    QTreeWidget* t = Tree();
    if (!t) return nullptr;
    // The invisible root stands in for a null or TVI_ROOT parent, so top-level items take the same
    // path as all others.
    QTreeWidgetItem* parent = (!hParent || hParent == TVI_ROOT) ? t->invisibleRootItem() : ItemOf(hParent);
    // Fields whose mask bit is missing become empty or zero. For the images that means index 0,
    // not the absence of an image.
    QTreeWidgetItem* item = MakeItem((nMask & TVIF_TEXT) ? lpszItem : nullptr, (nMask & TVIF_IMAGE) ? nImage : 0,
                                     (nMask & TVIF_SELECTEDIMAGE) ? nSelectedImage : 0,
                                     (nMask & TVIF_PARAM) ? lParam : 0);

    // The end of the list is the fallback: it holds for a null or other special position and for a
    // sibling that is not under this parent.
    int at = parent->childCount();
    if (hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (hInsertAfter == TVI_SORT) {
        // Goes in after equal texts, ignoring case. Inserting "b" among "a", "B", "c" passes "a"
        // and "B", stops at "c" and gives row 2. The children have to be in order already.
        QString text = item->text(0);
        at = 0;
        while (at < parent->childCount() && QString::compare(parent->child(at)->text(0), text, Qt::CaseInsensitive) <= 0)
            ++at;
    } else if (hInsertAfter && !IsSpecial(hInsertAfter)) {
        // When items are inserted one after another, each behind the last, the row remembered
        // below makes this lookup succeed at its first try.
        int index = RowOf(parent, ItemOf(hInsertAfter));
        if (index >= 0) at = index + 1;
    }
    parent->insertChild(at, item);
    // Where the steps along a shown list are: a list out of the tree is
    // being built, each of its items under a new parent, and would push
    // out the places of the lists walked.
    if (parent->treeWidget()) m_pCache->Remember(parent, item, at);
    // Comes after the insertion because expanding works only for an item that is in a view.
    if ((nMask & TVIF_STATE) && nStateMask) SetItemState(HandleOf(item), nState, nStateMask);
    return HandleOf(item);
}

void CTreeCtrl::NotifyDelete(QTreeWidgetItem* item, const QModelIndex* index)
{
    // Tested before the recursion, so a large tree is not walked when nobody wants the
    // notifications.
    if (!m_bNotifyDeletions) return;
    for (int i = 0; i < item->childCount(); ++i) {
        if (index) {
            // With the parent's index at hand, the child's comes from the model by row, without a
            // search for the item.
            const QModelIndex child = Tree()->model()->index(i, 0, *index);
            NotifyDelete(item->child(i), &child);
        } else {
            NotifyDelete(item->child(i));
        }
    }
    // Sent after those of the children, so the parent window hears of a branch from its leaves
    // upwards while the whole branch still exists.
    NotifyTree(TVN_DELETEITEM, 0, item, nullptr, index);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    QTreeWidget* t = Tree();
    if (!t || !hItem) return FALSE;
    if (hItem == TVI_ROOT) return DeleteAllItems();
    QTreeWidgetItem* item = ItemOf(hItem);
    // Before anything is unlinked or freed, so that the handler can still read the item through
    // its handle.
    NotifyDelete(item);
    if (m_hDropHilite && (m_hDropHilite == hItem)) m_hDropHilite = nullptr;
    // An unplaced item hangs under no parent, so there is no row to find and it is freed at once.
    if (m_pCache->unplaced.erase(item)) {
        delete item;
        return TRUE;
    }
    // Taken out by its row first: the item would look for itself from the
    // start of a list that may be long.
    QTreeWidgetItem* parent = item->parent() ? item->parent() : t->invisibleRootItem();
    // RowOf leaves this row remembered. After the removal the next sibling has moved into it, so
    // deleting a long list from the front finds its items without searching.
    const int row = RowOf(parent, item);
    // If no row was found, the destructor below takes the item out of its parent itself.
    if (row >= 0) parent->takeChild(row);
    delete item;
    return TRUE;
}

void CTreeCtrl::NotifyDeleteAll(QTreeWidget* t)
{
    // The top-level items are enough, since NotifyDelete goes down into their children.
    for (int i = 0; i < t->topLevelItemCount(); ++i) NotifyDelete(t->topLevelItem(i));
    m_hDropHilite = nullptr;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    QTreeWidget* t = Tree();
    if (!t) return FALSE;
    NotifyDeleteAll(t);
    t->clear();
    return TRUE;
}

std::unique_ptr<CTreeCtrl::DetachedItems> CTreeCtrl::TakeAllItems()
{
    // Without a window the caller gets an empty holder, not a null pointer.
    auto detached = std::make_unique<DetachedItems>();
    QTreeWidget* t = Tree();
    if (!t) return detached;
    NotifyDeleteAll(t);
    // Just the top-level pointers are moved, with their branches still attached. The holder owns
    // them from here, so the caller decides when the cost of freeing them is paid.
    const QList<QTreeWidgetItem*> items = t->invisibleRootItem()->takeChildren();
    detached->m_items.assign(items.begin(), items.end());
    return detached;
}

CTreeCtrl::DetachedItems::~DetachedItems()
{
    // Deleting an item deletes its whole branch, so the top-level ones suffice.
    for (QTreeWidgetItem* item : m_items) delete item;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    QTreeWidget* t = Tree();
    return t && t->topLevelItemCount() ? HandleOf(t->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    // Null and TVI_ROOT both ask for the first top-level item.
    QTreeWidgetItem* item = (!hItem || hItem == TVI_ROOT) ? Tree()->invisibleRootItem() : ItemOf(hItem);
    return item->childCount() ? HandleOf(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return nullptr;
    QTreeWidgetItem* item = ItemOf(hItem);
    QTreeWidgetItem* parent = item->parent() ? item->parent() : Tree()->invisibleRootItem();
    int i = RowOf(parent, item);
    if (i < 0 || i + 1 >= parent->childCount()) return nullptr;
    // Remembers the sibling handed out, because a walk asks about it next. Coming from row 7
    // stores 8, and the next call finds its item there at once instead of searching the list.
    m_pCache->Remember(parent, parent->child(i + 1), i + 1);
    return HandleOf(parent->child(i + 1));
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return nullptr;
    QTreeWidgetItem* item = ItemOf(hItem);
    QTreeWidgetItem* parent = item->parent() ? item->parent() : Tree()->invisibleRootItem();
    int i = RowOf(parent, item);
    // Covers both the first child, at row 0, and an item that was not found, at -1.
    if (i <= 0) return nullptr;
    m_pCache->Remember(parent, parent->child(i - 1), i - 1);
    return HandleOf(parent->child(i - 1));
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return nullptr;
    // Qt gives no parent for a top-level item, so the walk upwards ends there and does not return
    // TVI_ROOT.
    return HandleOf(ItemOf(hItem)->parent());
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    QTreeWidget* t = Tree();
    QTreeWidgetItem* top = t ? t->itemAt(0, 0) : nullptr;
    // With no item at the top left corner of the view, the first top-level item is the answer, or
    // null in an empty tree.
    return top ? HandleOf(top) : GetRootItem();
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return nullptr;
    // Visible here means not hidden in a collapsed parent; the row may well be scrolled out of
    // sight.
    return HandleOf(Tree()->itemBelow(ItemOf(hItem)));
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return nullptr;
    return HandleOf(Tree()->itemAbove(ItemOf(hItem)));
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    QTreeWidget* t = Tree();
    // The caret, which is Qt's current item. Other items that merely carry TVIS_SELECTED are not
    // reported.
    return t ? HandleOf(t->currentItem()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    switch (nCode) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(hItem);
    case TVGN_PARENT: return GetParentItem(hItem);
    case TVGN_CHILD: return GetChildItem(hItem);
    case TVGN_FIRSTVISIBLE: return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(hItem);
    case TVGN_PREVIOUSVISIBLE: return GetPrevVisibleItem(hItem);
    case TVGN_DROPHILITE: return m_hDropHilite;
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    // An item told to show its indicator counts as having children even before any are inserted.
    return item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

UINT CTreeCtrl::GetCount() const
{
    QTreeWidget* t = Tree();
    if (!t) return 0;
    UINT n = 0;
    // Walks the whole tree at each call, collapsed branches included. The invisible root and
    // unplaced items are not counted.
    std::function<void(QTreeWidgetItem*)> count = [&](QTreeWidgetItem* i) {
        for (int k = 0; k < i->childCount(); ++k) {
            ++n;
            count(i->child(k));
        }
    };
    count(t->invisibleRootItem());
    return n;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    QTreeWidget* t = Tree();
    if (!t) return FALSE;
    if (!hItem) {
        // Takes the caret away, which moves the selected state off the old item; the selection is
        // then cleared separately.
        t->setCurrentItem(nullptr);
        t->clearSelection();
        return TRUE;
    }
    if (IsSpecial(hItem)) return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    // The platform opens the item's ancestors so the selection can be seen.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        if (!p->isExpanded()) {
            // Opening the ancestors is a side effect of the selection, so the parent gets no
            // expansion notifications for it.
            m_bQuiet = true;
            p->setExpanded(true);
            m_bQuiet = false;
        }
    // Sends TVN_SELCHANGED through the signal handler if the caret moves. For the item that is
    // already current no signal comes, so the lines below set its state themselves.
    t->setCurrentItem(item);
    item->setSelected(true);
    // Selecting the caret again gives it back its state.
    item->setData(0, kStateRole, item->data(0, kStateRole).toUInt() | TVIS_SELECTED);
    ApplyStateLook(t, item, hItem == m_hDropHilite);
    return TRUE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    // One item at most is highlighted as drop target. The member changes first, then the old item
    // loses its look and the new one gains it.
    HTREEITEM old = m_hDropHilite;
    m_hDropHilite = (hItem && !IsSpecial(hItem)) ? hItem : nullptr;
    if (old && old != m_hDropHilite) ApplyStateLook(Tree(), ItemOf(old), false);
    if (m_hDropHilite) ApplyStateLook(Tree(), ItemOf(m_hDropHilite), true);
    return TRUE;
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    switch (nCode) {
    case TVGN_CARET: return SelectItem(hItem);
    case TVGN_DROPHILITE: return SelectDropTarget(hItem);
    case TVGN_FIRSTVISIBLE:
        if (!hItem || IsSpecial(hItem)) return FALSE;
        Tree()->scrollToItem(ItemOf(hItem), QAbstractItemView::PositionAtTop);
        return TRUE;
    default: return FALSE;
    }
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    // Expansion asked for in code sends no notifications; those are for the user's own clicks and
    // keys.
    m_bQuiet = true;
    // The low two bits hold the action and the rest is ignored: 0x8001 is handled as 1, a plain
    // collapse that keeps the children.
    switch (nCode & 0x3) {
    case TVE_EXPAND: item->setExpanded(true); break;
    case TVE_COLLAPSE: item->setExpanded(false); break;
    case TVE_TOGGLE: item->setExpanded(!item->isExpanded()); break;
    default: break;
    }
    m_bQuiet = false;
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    m_bQuiet = true;
    // Opened here while m_bQuiet is set, since scrollToItem would otherwise open them itself and
    // the parent would be notified.
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    m_bQuiet = false;
    Tree()->scrollToItem(item);
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return CString();
    return CString(ItemOf(hItem)->text(0).toStdString());
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    // Text is UTF-8 on the caller's side and a null text is stored as an empty one.
    ItemOf(hItem)->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return 0;
    return DWORD_PTR(ItemOf(hItem)->data(0, kDataRole).toULongLong());
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    // Stored as an unsigned 64-bit value so that a pointer fits; GetItemData reads it back with
    // the same type.
    ItemOf(hItem)->setData(0, kDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    nImage = ItemOf(hItem)->data(0, kImageRole).toInt();
    nSelectedImage = ItemOf(hItem)->data(0, kSelImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    // Both roles are written before ApplyImages, which reads them to choose the icon.
    ItemOf(hItem)->setData(0, kImageRole, nImage);
    ItemOf(hItem)->setData(0, kSelImageRole, nSelectedImage);
    ApplyImages(ItemOf(hItem));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    if (!hItem || IsSpecial(hItem)) return 0;
    QTreeWidgetItem* item = ItemOf(hItem);
    // Expansion and the drop highlight are not stored in the role: they are read from Qt and from
    // m_hDropHilite, so they cannot go stale there.
    UINT state = item->data(0, kStateRole).toUInt() & kKeptStates;
    if (item->isExpanded()) state |= TVIS_EXPANDED;
    if (hItem == m_hDropHilite) state |= TVIS_DROPHILITED;
    return state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    QTreeWidgetItem* item = ItemOf(hItem);
    // Bits inside the mask are replaced, the others survive. With 0x10 kept, a mask of 0x12 and a
    // state of 0x02, the result is 0x02; with a mask of 0x02 it would be 0x12.
    UINT kept = item->data(0, kStateRole).toUInt();
    // Selected is a state of each item, as on the platform: several items may
    // show it while the caret stays where it is.
    kept = (kept & ~(nStateMask & kKeptStates)) | (nState & nStateMask & kKeptStates);
    item->setData(0, kStateRole, kept);
    // Starts from the item's present font, so nothing but the weight changes.
    QFont f = item->font(0);
    f.setBold((kept & TVIS_BOLD) != 0);
    item->setFont(0, f);
    ApplyStateLook(Tree(), item, hItem == m_hDropHilite);
    // Expansion is handed to Qt instead of being kept in the role, and quietly, as in Expand.
    if (nStateMask & TVIS_EXPANDED) {
        m_bQuiet = true;
        item->setExpanded((nState & TVIS_EXPANDED) != 0);
        m_bQuiet = false;
    }
    // Setting the bit moves the control's single drop highlight to this item and takes it from the
    // one that had it.
    if (nStateMask & TVIS_DROPHILITED) SelectDropTarget((nState & TVIS_DROPHILITED) ? hItem : nullptr);
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const
{
    if (!pItem || !pItem->hItem || IsSpecial(pItem->hItem)) return FALSE;
    QTreeWidgetItem* item = ItemOf(pItem->hItem);
    // The text goes into the caller's buffer. With a cchTextMax of 8 at most 7 bytes are copied;
    // strncpy writes no terminator when it cuts, so the last byte is set by hand.
    if (pItem->mask & TVIF_TEXT && pItem->pszText && pItem->cchTextMax > 0) {
        std::string text = item->text(0).toStdString();
        std::strncpy(pItem->pszText, text.c_str(), std::size_t(pItem->cchTextMax - 1));
        pItem->pszText[pItem->cchTextMax - 1] = '\0';
    }
    if (pItem->mask & TVIF_PARAM) pItem->lParam = LPARAM(item->data(0, kDataRole).toULongLong());
    if (pItem->mask & TVIF_IMAGE) pItem->iImage = item->data(0, kImageRole).toInt();
    if (pItem->mask & TVIF_SELECTEDIMAGE) pItem->iSelectedImage = item->data(0, kSelImageRole).toInt();
    // stateMask is input here: bits outside it come back as zero.
    if (pItem->mask & TVIF_STATE) pItem->state = GetItemState(pItem->hItem, pItem->stateMask);
    if (pItem->mask & TVIF_CHILDREN) pItem->cChildren = item->childCount() > 0 ? 1 : 0;
    return TRUE;
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const
{
    if (!hItem || IsSpecial(hItem)) return FALSE;
    return ItemOf(hItem)->checkState(0) == Qt::Checked;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck)
{
    // Refused without TVS_CHECKBOXES, because a check state alone would make Qt draw a box.
    if (!hItem || IsSpecial(hItem) || !(m_dwStyle & TVS_CHECKBOXES)) return FALSE;
    ItemOf(hItem)->setCheckState(0, fCheck ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CImageList* old = GetImageList(nImageListType);
    if (nImageListType == TVSIL_STATE) {
        // The state list is just stored and handed back; it plays no part in the items' icons.
        m_pStateImages = pImageList;
        return old;
    }
    // The bare pointer is kept and read whenever an icon is looked up, so the list has to live as
    // long as it is set here.
    m_pImages = pImageList;
    int cx = 16, cy = 16;
    if (pImageList) pImageList->GetIconSize(&cx, &cy);
    if (QTreeWidget* t = Tree()) {
        t->setIconSize(QSize(cx, cy));
        // Existing items still carry icons of the former list, so the whole tree is gone through
        // and each item gets its icon again from its stored indices.
        std::function<void(QTreeWidgetItem*)> apply = [&](QTreeWidgetItem* i) {
            for (int k = 0; k < i->childCount(); ++k) {
                ApplyImages(i->child(k));
                apply(i->child(k));
            }
        };
        apply(t->invisibleRootItem());
    }
    return old;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const
{
    return nImageListType == TVSIL_STATE ? m_pStateImages : m_pImages;
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    QTreeWidget* t = Tree();
    QTreeWidgetItem* item = t ? t->itemAt(pt.x, pt.y) : nullptr;
    if (pFlags) {
        if (!item) {
            *pFlags = TVHT_NOWHERE;
        } else {
            QRect r = t->visualItemRect(item);
            // Everything left of this edge is the branch area and is reported as the button,
            // whether or not the item has children.
            int left = r.left();
            // The check box comes first, within the delegate's margins.
            int checkRight = left;
            if (m_dwStyle & TVS_CHECKBOXES)
                checkRight = left + t->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                             2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            // The zones lie side by side. With left at 20, an indicator of 13 and a margin of 2,
            // the check box ends at 20 + 13 + 2 * 3 = 39; a 16 pixel icon plus 4 ends at 59. So x
            // = 45 is on the icon and x = 60 on the label.
            int iconRight = checkRight + (m_pImages ? t->iconSize().width() + 4 : 0);
            *pFlags = pt.x < left         ? TVHT_ONITEMBUTTON
                      : pt.x < checkRight ? TVHT_ONITEMSTATEICON
                      : pt.x < iconRight  ? TVHT_ONITEMICON
                                          : TVHT_ONITEMLABEL;
        }
    }
    return HandleOf(item);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL) const
{
    if (!hItem || IsSpecial(hItem) || !lpRect) return FALSE;
    // QRect's right and bottom are the last pixels inside, while a RECT's lie one past them: left
    // 20 and width 100 give right() 119 and a RECT edge of 120.
    QRect r = Tree()->visualItemRect(ItemOf(hItem));
    if (r.isEmpty()) return FALSE; // inside a collapsed parent
    *lpRect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    QTreeWidgetItem* parent = (!hItem || hItem == TVI_ROOT) ? Tree()->invisibleRootItem() : ItemOf(hItem);
    // Sorts the direct children, not their branches, and does so on the detached list so that the
    // view is not updated at each swap. Rows remembered for this parent may be outdated
    // afterwards, which RowOf copes with by comparing pointers.
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    // Stable, so texts that differ only in case keep their order.
    std::stable_sort(children.begin(), children.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return QString::compare(a->text(0), b->text(0), Qt::CaseInsensitive) < 0;
    });
    parent->addChildren(children);
    return TRUE;
}

BOOL CTreeCtrl::SortChildrenCB(HTREEITEM hParent, PFNTVCOMPARE lpfnCompare, LPARAM lParamSort)
{
    if (!lpfnCompare) return FALSE;
    QTreeWidgetItem* parent = (!hParent || hParent == TVI_ROOT) ? Tree()->invisibleRootItem() : ItemOf(hParent);
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // The callback receives the items' data values, not their handles. It has to order them
        // consistently, as std::stable_sort requires.
        return lpfnCompare(LPARAM(a->data(0, kDataRole).toULongLong()), LPARAM(b->data(0, kDataRole).toULongLong()),
                           lParamSort) < 0;
    });
    parent->addChildren(children);
    return TRUE;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    if (!hItem || IsSpecial(hItem) || !Tree()) return nullptr;
    // Moves the caret first, so the parent may get TVN_SELCHANGED before the label opens.
    Tree()->setCurrentItem(ItemOf(hItem));
    // A click on the selected item may have opened its label already: that
    // editor is the one, and asking the view for another would fail.
    auto* labels = dynamic_cast<QlmLabelDelegate*>(Tree()->itemDelegate());
    if (labels && labels->IsEditing(TreeIndex::Of(Tree(), ItemOf(hItem), 0))) {
        CEdit* open = labels->GetEditControl();
        open->SetFocus();
        return open;
    }
    Tree()->editItem(ItemOf(hItem), 0);
    // Asks the delegate for the editor, since editItem itself returns nothing.
    return GetEditControl();
}

CEdit* CTreeCtrl::GetEditControl() const
{
    // The delegate of the control, whichever object made it.
    auto* labels = Tree() ? dynamic_cast<QlmLabelDelegate*>(Tree()->itemDelegate()) : nullptr;
    return labels ? labels->GetEditControl() : nullptr;
}

LRESULT CTreeCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The parent may destroy the control (and its object) in any of its handlers.
    std::shared_ptr<bool> alive = m_alive;
    // The parent hears of the key before the tree acts on it.
    if (message == WM_KEYDOWN) {
        NMTVKEYDOWN nm;
        nm.hdr.code = TVN_KEYDOWN;
        nm.wVKey = WORD(wParam);
        SendNotify(&nm.hdr);
        // The local copy of the shared flag outlives the object, so it can be read even after the
        // handler has destroyed the control; members may be touched only once it is known to be
        // true.
        if (!*alive || !m_hWnd) return 0;
        // Set before the default handling, during which the caret moves and the signal handler
        // picks this up as the action of TVN_SELCHANGED.
        m_nSelAction = TVC_BYKEYBOARD;
    } else if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        m_nSelAction = TVC_BYMOUSE;
    }
    LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
    if (!*alive || !m_hWnd) return r;
    // A key or click that did not move the caret leaves its action unused; without the reset a
    // later selection made in code would be reported as the user's.
    m_nSelAction = TVC_UNKNOWN;
    UINT code = 0;
    // These go out after the default handling, so the parent finds the selection already updated.
    // Of the keys, just Return has a notification here.
    switch (message) {
    case WM_LBUTTONDOWN: code = NM_CLICK; break;
    case WM_LBUTTONDBLCLK: code = NM_DBLCLK; break;
    case WM_RBUTTONDOWN: code = NM_RCLICK; break;
    case WM_KEYDOWN: code = wParam == VK_RETURN ? NM_RETURN : 0; break;
    default: break;
    }
    if (code) {
        NMHDR nm;
        nm.code = code;
        // The handler may destroy the control here as well; nothing after this touches a member.
        SendNotify(&nm);
    }
    return r;
}
