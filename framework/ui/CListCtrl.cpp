/*
 * Presents the platform's list control on a QTreeWidget used flat, with each row a top-level item.
 * The tree holds the texts, item data, image numbers, selection and focus, while the object keeps
 * the styles, the image list pointers, the selection mark and m_bFilling. PreSubclassWindow sets
 * the tree up and connects its signals, which look up the current CListCtrl and turn changes into
 * notifications for the parent; DefWindowProc adds those for keys and mouse buttons. Inserting and
 * deleting rows raise m_bFilling to mute the signals, but SetItemState does not, so state changes
 * made by the program reach the parent as well.
 */
#include "framework/ui/CListCtrl.h"

#include "framework/gdi/QtBridge.h"
#include "framework/ui/CHeaderCtrl.h"
#include "framework/ui/LabelEdit.h"
#include "framework/ui/WndBridge.h"

#include <QHeaderView>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QScrollBar>
#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Both roles are kept on column 0 of a row, whichever columns the list has.
constexpr int kListCtrlDataRole = Qt::UserRole;
// Keeps the image number apart from the icon, so the icons can be built again when the image list
// changes.
constexpr int kListCtrlImageRole = Qt::UserRole + 1;

// A subclass is needed because the layout calls used below are protected in Qt.
class CListNative : public QlmScrollWidget<QTreeWidget>
{
public:
    using QlmScrollWidget<QTreeWidget>::QlmScrollWidget;

    // Lays out the rows and the scroll bars now, not in the coming turns of
    // the event loop. Showing one scroll bar narrows the view and may call for
    // the other, which moves the end of the range: a row scrolled to before
    // that would end up partly hidden again.
    void LayOutNow()
    {
        // Pending row changes have to be laid out first, or the scroll ranges read below would
        // describe the old rows.
        executeDelayedItemsLayout();
        // A bar shown or hidden can change the other's need; a few rounds
        // settle it, and the bound stops a view that would flip forever.
        for (int round = 0; round < 4; ++round) {
            // View size and ranges are noted before the update and compared after it; a round that
            // changes none of them ends the loop.
            const QSize view = viewport()->size();
            const int rows = verticalScrollBar()->maximum();
            const int columns = horizontalScrollBar()->maximum();
            updateGeometries();
            if (viewport()->size() == view && verticalScrollBar()->maximum() == rows &&
                horizontalScrollBar()->maximum() == columns)
                break;
        }
    }
};

} // namespace

// Carries a row's change from the signal handlers to NotifyItemChanged. The handlers pass just the
// bit that changed, not the row's full state.
class CListCtrlNativeAccess
{
public:
    static void Changed(CListCtrl* list, int row, UINT oldState, UINT newState)
    {
        list->NotifyItemChanged(row, oldState, newState);
    }
};

CListCtrl::CListCtrl() = default;
CListCtrl::~CListCtrl() = default;

// The header object is made on first use and owned by the list, so later calls answer the same
// pointer.
CHeaderCtrl* CListCtrl::GetHeaderCtrl()
{
    if (!m_pHeader) m_pHeader = std::make_unique<CHeaderCtrl>(*this);
    return m_pHeader.get();
}

CWndNative* CListCtrl::CreateNative(QWidget* pParent) { return new CListNative(pParent); }

// Null while there is no widget, which the other methods test for. The cast relies on CreateNative
// having made a QTreeWidget.
QTreeWidget* CListCtrl::Tree() const { return static_cast<QTreeWidget*>(GetWidget()); }

// The common range check for rows: no widget, a negative index or one past the end gives null,
// which the callers turn into their own failure value.
QTreeWidgetItem* CListCtrl::Item(int nItem) const
{
    QTreeWidget* t = Tree();
    if (!t || nItem < 0 || nItem >= t->topLevelItemCount()) return nullptr;
    return t->topLevelItem(nItem);
}

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

// Strips the tree of what makes it look like one (branches, indentation, expanding), applies the
// window styles and connects the signals. The widget must exist by now.
void CListCtrl::PreSubclassWindow()
{
    QTreeWidget* t = Tree();
    // The list starts without columns; InsertItem adds one if a row arrives before any
    // InsertColumn.
    t->setColumnCount(0);
    t->setRootIsDecorated(false);
    t->setIndentation(0);
    t->setUniformRowHeights(true);
    t->setItemsExpandable(false);
    t->setAllColumnsShowFocus(true);
    t->setHeaderHidden((m_dwStyle & LVS_NOCOLUMNHEADER) != 0);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionsMovable(false);
    t->setSelectionMode((m_dwStyle & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                     : QAbstractItemView::ExtendedSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing by the user is off unless LVS_EDITLABELS turns it on further down.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setFrameShape((m_dwStyle & WS_BORDER) || (m_dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                 : QFrame::NoFrame);
    t->setIconSize(QSize(16, 16));
    LOGFONT lf{};
    // The LOGFONT is zeroed, so copying at most LF_FACESIZE - 1 characters leaves the face name
    // terminated.
    lf.lfHeight = -11;
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    t->setFont(GdiQFont(lf, 11));

    // Label editing answers to the platform's notifications.
    auto notify = [t](UINT code, const QModelIndex& index, const char* text) -> LRESULT {
        auto* list = dynamic_cast<CListCtrl*>(QlmHandlerOf(t));
        // Only column 0 has a label. Anything else is turned down in the terms of each
        // notification: nonzero forbids the start of an edit, zero rejects its result.
        if (!list || index.column() != 0) return code == LVN_BEGINLABELEDIT ? 1 : 0;
        NMLVDISPINFO nm;
        nm.hdr.code = code;
        nm.item.mask = LVIF_TEXT | LVIF_PARAM;
        nm.item.iItem = index.row();
        nm.item.lParam = LPARAM(list->GetItemData(index.row()));
        // pszText needs a writable buffer, so the text is copied; the copy lives until SendNotify
        // has returned. A null text stays null for the parent.
        std::string copy = text ? text : "";
        nm.item.pszText = text ? copy.data() : nullptr;
        return list->SendNotify(&nm.hdr);
    };
    m_pLabels = new QlmLabelDelegate(
        t, this,
        [notify, t](const QModelIndex& index) {
            std::string text = t->topLevelItem(index.row()) ? t->topLevelItem(index.row())->text(0).toStdString() : "";
            // The parent answers 0 to allow the edit, so the test turns its answer round.
            return notify(LVN_BEGINLABELEDIT, index, text.c_str()) == 0;
        },
        [notify](const QModelIndex& index, const char* text) {
            // The parent is asked first and the text tested second, so it also hears of an edit
            // that ended without a text, though its answer then has no effect.
            return notify(LVN_ENDLABELEDIT, index, text) != 0 && text != nullptr;
        });
    t->setItemDelegate(m_pLabels);
    if (m_dwStyle & LVS_EDITLABELS) t->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);

    // A click on a column header becomes LVN_COLUMNCLICK.
    t->header()->setSectionsClickable(true);
    // The handler is looked up at each click, as for the other signals, since the object that
    // connected it may no longer be in charge.
    QObject::connect(t->header(), &QHeaderView::sectionClicked, [t](int column) {
        QlmBusyScope busy(t);
        auto* list = dynamic_cast<CListCtrl*>(QlmHandlerOf(t));
        if (!list) return;
        NMLISTVIEW nm;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iSubItem = column;
        list->SendNotify(&nm.hdr);
    });

    // Focus and selection changes become LVN_ITEMCHANGED for the parent. The
    // widget's handler is looked up at each change: a dialog's member may have
    // taken the control over since, and the parent may have destroyed the
    // control (and its object) in its handler of the previous change.
    QObject::connect(t, &QTreeWidget::currentItemChanged, [t](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        QlmBusyScope busy(t);
        auto* list = dynamic_cast<CListCtrl*>(QlmHandlerOf(t));
        // Rows being inserted or deleted can move Qt's current item; those moves are not reported.
        if (!list || list->m_bFilling) return;
        // A missing item gives -1 and no notification. Moving the focus from row 2 to row 5 sends
        // the loss for row 2, then the gain for row 5.
        int oldRow = before ? t->indexOfTopLevelItem(before) : -1;
        int newRow = now ? t->indexOfTopLevelItem(now) : -1;
        if (oldRow >= 0) CListCtrlNativeAccess::Changed(list, oldRow, LVIS_FOCUSED, 0);
        // The parent's handler of the first notification may have removed the list, so the handler
        // is looked up again before the pointer is used.
        if (newRow >= 0 && QlmHandlerOf(t) == list) CListCtrlNativeAccess::Changed(list, newRow, 0, LVIS_FOCUSED);
    });
    QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged,
                     [t](const QItemSelection& selected, const QItemSelection& deselected) {
                         QlmBusyScope busy(t);
                         auto* list = dynamic_cast<CListCtrl*>(QlmHandlerOf(t));
                         if (!list || list->m_bFilling) return;
                         // Qt reports one index per cell, so column 0 stands for the row:
                         // selecting a row of a three-column list gives three indexes but one
                         // notification. Losses are sent before gains.
                         for (const QModelIndex& i : deselected.indexes()) {
                             if (QlmHandlerOf(t) != list) return;
                             if (i.column() == 0) CListCtrlNativeAccess::Changed(list, i.row(), LVIS_SELECTED, 0);
                         }
                         for (const QModelIndex& i : selected.indexes()) {
                             if (QlmHandlerOf(t) != list) return;
                             if (i.column() == 0) {
                                 // Set before the notification, so a parent that asks for the mark
                                 // in its handler gets the new row.
                                 list->m_nSelectionMark = i.row();
                                 CListCtrlNativeAccess::Changed(list, i.row(), 0, LVIS_SELECTED);
                             }
                         }
                     });
}

// Tells the parent of a state change and sends the row's item data along, so the parent can find
// its own record without asking back. The parent's answer is not used.
void CListCtrl::NotifyItemChanged(int nItem, UINT uOld, UINT uNew)
{
    NMLISTVIEW nm;
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = nItem;
    nm.uOldState = uOld;
    nm.uNewState = uNew;
    nm.uChanged = LVIF_STATE;
    nm.lParam = LPARAM(GetItemData(nItem));
    SendNotify(&nm.hdr);
}

// The new style replaces the old one whole, with no merging of bits, and the previous one is the
// answer.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    DWORD old = m_dwListExStyle;
    m_dwListExStyle = dwNewStyle;
    // Rows are always selected whole here; grid lines are the one visible option.
    if (QTreeWidget* t = Tree()) t->setAlternatingRowColors(false);
    return old;
}

// Answers the index the column really got: a position past the end is lowered to the column count,
// so a large nCol appends. Negative positions fail.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int)
{
    QTreeWidget* t = Tree();
    if (!t || nCol < 0) return -1;
    int count = t->columnCount();
    if (nCol > count) nCol = count;
    QStringList labels;
    // Headings and widths are collected before the column count changes and written back with the
    // new one in place: widths 50 and 80 with a 30 inserted at 1 become 50, 30, 80.
    for (int i = 0; i < count; ++i) labels << t->headerItem()->text(i);
    labels.insert(nCol, QString::fromUtf8(lpszColumnHeading ? lpszColumnHeading : ""));
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) widths.push_back(t->columnWidth(i));
    widths.insert(widths.begin() + nCol, nWidth < 0 ? 0 : nWidth);
    t->setColumnCount(count + 1);
    t->setHeaderLabels(labels);
    Qt::Alignment align = nFormat == LVCFMT_RIGHT ? Qt::AlignRight : nFormat == LVCFMT_CENTER ? Qt::AlignHCenter
                                                                                              : Qt::AlignLeft;
    t->headerItem()->setTextAlignment(nCol, align | Qt::AlignVCenter);
    // Runs up to and including count, because there is now one column more than when count was
    // read.
    for (int i = 0; i <= count; ++i) t->setColumnWidth(i, widths[std::size_t(i)]);
    return nCol;
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    QTreeWidget* t = Tree();
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    QStringList labels;
    for (int i = 0; i < t->columnCount(); ++i)
        if (i != nCol) labels << t->headerItem()->text(i);
    t->setColumnCount(t->columnCount() - 1);
    t->setHeaderLabels(labels);
    return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    QTreeWidget* t = Tree();
    if (!t || nCol < 0 || nCol >= t->columnCount()) return FALSE;
    // The two autosize values are negative, so they must be caught before the width is clamped to
    // 0. Both take the same path, as Qt's sizing considers the contents and a visible heading
    // together.
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) t->resizeColumnToContents(nCol);
    else t->setColumnWidth(nCol, std::max(cx, 0));
    return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    QTreeWidget* t = Tree();
    if (!t || nCol < 0 || nCol >= t->columnCount()) return 0;
    return t->columnWidth(nCol);
}

int CListCtrl::GetColumnCount() const { return Tree() ? Tree()->columnCount() : 0; }

CImageList* CListCtrl::ShownImages() const
{
    // The icon view shows the large images where it has them.
    if ((m_dwStyle & LVS_TYPEMASK) == LVS_ICON && m_pNormalImages) return m_pNormalImages;
    // Also the fallback for an icon view without large images; it may be null, and callers check.
    return m_pSmallImages;
}

// Stores the number even if no image list is set or the list has no such image; the row then just
// has no icon until SetImageList applies the number again.
void CListCtrl::ApplyImage(QTreeWidgetItem* item, int nImage) const
{
    item->setData(0, kListCtrlImageRole, nImage);
    CImageList* images = ShownImages();
    const QImage* image = images ? images->GetImage(nImage) : nullptr;
    item->setIcon(0, image ? QIcon(QPixmap::fromImage(*image)) : QIcon());
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The other InsertItem forms end here. nMask says which arguments count: without its bit the text
// stays unset, the item data is 0 and the image number -1. A position past the end appends, and
// the answer is the index really used.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    QTreeWidget* t = Tree();
    if (!t || nItem < 0) return -1;
    // A tree without columns has nowhere to show the row's text.
    if (t->columnCount() == 0) t->setColumnCount(1);
    int count = t->topLevelItemCount();
    if (nItem > count) nItem = count;
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    if (nMask & LVIF_TEXT) item->setText(0, QString::fromUtf8(lpszItem ? lpszItem : ""));
    item->setData(0, kListCtrlDataRole, QVariant::fromValue<qulonglong>((nMask & LVIF_PARAM) ? qulonglong(lParam) : 0));
    ApplyImage(item, (nMask & LVIF_IMAGE) ? nImage : -1);
    // Qt may change the current row or the selection while a row goes in; the flag keeps that from
    // the parent.
    m_bFilling = true;
    t->insertTopLevelItem(nItem, item);
    m_bFilling = false;
    // Selection and focus belong to the tree, so they can be set only once the row is in it. The
    // flag is down again by now, so the parent is told of this state.
    if ((nMask & LVIF_STATE) && nStateMask) SetItemState(nItem, nState, nStateMask);
    return nItem;
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return FALSE;
    m_bFilling = true;
    // Deleting a QTreeWidgetItem also takes it out of its tree. The flag mutes the focus and
    // selection changes this brings.
    delete item;
    m_bFilling = false;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    QTreeWidget* t = Tree();
    if (!t) return FALSE;
    m_bFilling = true;
    t->clear();
    t->setCurrentItem(nullptr);
    m_bFilling = false;
    // With no rows left, the old mark would point at nothing.
    m_nSelectionMark = -1;
    return TRUE;
}

int CListCtrl::GetItemCount() const { return Tree() ? Tree()->topLevelItemCount() : 0; }

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText)
{
    QTreeWidgetItem* item = Item(nItem);
    // Column 0 is accepted even when the tree has no columns, hence the minimum of 1.
    if (!item || nSubItem < 0 || nSubItem >= std::max(1, Tree()->columnCount())) return FALSE;
    item->setText(nSubItem, QString::fromUtf8(lpszText ? lpszText : ""));
    return TRUE;
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item || nSubItem < 0) return CString();
    return CString(item->text(nSubItem).toStdString());
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return FALSE;
    item->setData(0, kListCtrlDataRole, QVariant::fromValue<qulonglong>(dwData));
    return TRUE;
}

// A missing row answers 0, the same as a row that was never given data.
DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    QTreeWidgetItem* item = Item(nItem);
    return item ? DWORD_PTR(item->data(0, kListCtrlDataRole).toULongLong()) : 0;
}

BOOL CListCtrl::SetItemImage(int nItem, int nImage)
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return FALSE;
    ApplyImage(item, nImage);
    return TRUE;
}

int CListCtrl::GetItemImage(int nItem) const
{
    QTreeWidgetItem* item = Item(nItem);
    return item ? item->data(0, kListCtrlImageRole).toInt() : -1;
}

// Changes only the bits named in nMask: with both bits in the mask and nState LVIS_SELECTED, the
// row is selected and loses the focus if it had it. The signals are not muted, so the parent gets
// LVN_ITEMCHANGED for real changes.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    QTreeWidget* t = Tree();
    if (!t) return FALSE;
    if (nItem == -1) { // every row
        // The count is read again on each pass, because the parent's handlers run in between and
        // may remove rows.
        for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, nState, nMask);
        return TRUE;
    }
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return FALSE;
    if (nMask & LVIS_FOCUSED) {
        // NoUpdate moves the focus without touching the selection, which has its own bit. Taking
        // the focus away does nothing unless this row holds it.
        if (nState & LVIS_FOCUSED)
            t->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        else if (t->currentItem() == item)
            t->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    }
    if (nMask & LVIS_SELECTED) item->setSelected((nState & LVIS_SELECTED) != 0);
    return TRUE;
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return 0;
    UINT state = 0;
    if (Tree()->currentItem() == item) state |= LVIS_FOCUSED;
    if (item->isSelected()) state |= LVIS_SELECTED;
    return state & nMask;
}

// Looks strictly after nItem, so -1 starts at row 0 and feeding each answer back in walks through
// the matches until -1.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    QTreeWidget* t = Tree();
    if (!t) return -1;
    int count = t->topLevelItemCount();
    // At most one row has the focus, so there is nothing to scan. With the focus on row 3, nItem
    // -1 answers 3 and nItem 3 answers -1, which ends a caller's loop.
    if (nFlags & LVNI_FOCUSED) {
        QTreeWidgetItem* current = t->currentItem();
        int row = current ? t->indexOfTopLevelItem(current) : -1;
        if (row < 0 || row <= nItem) return -1;
        if ((nFlags & LVNI_SELECTED) && !current->isSelected()) return -1;
        return row;
    }
    for (int i = nItem + 1; i < count; ++i)
        if (!(nFlags & LVNI_SELECTED) || t->topLevelItem(i)->isSelected()) return i;
    return -1;
}

int CListCtrl::GetSelectedCount() const
{
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (Item(i)->isSelected()) ++n;
    return n;
}

// Only records the number, with no range check and no effect on the selection. Selecting a row
// overwrites it.
int CListCtrl::SetSelectionMark(int iIndex)
{
    int old = m_nSelectionMark;
    m_nSelectionMark = iIndex;
    return old;
}

// Only the pointer is kept, so the caller must keep the image list alive while the control uses
// it. An unknown type changes nothing and answers null.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    CImageList* old = GetImageList(nImageListType);
    if (nImageListType == LVSIL_SMALL) m_pSmallImages = pImageList;
    else if (nImageListType == LVSIL_NORMAL) m_pNormalImages = pImageList;
    else return old;
    // 16 by 16 is the size used when no image list is shown.
    int cx = 16, cy = 16;
    if (CImageList* shown = ShownImages()) shown->GetIconSize(&cx, &cy);
    if (Tree()) Tree()->setIconSize(QSize(cx, cy));
    // Each row still knows its image number, so its icon can be made again from the new list.
    for (int i = 0; i < GetItemCount(); ++i) ApplyImage(Item(i), GetItemImage(i));
    return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    return nImageListType == LVSIL_SMALL ? m_pSmallImages : nImageListType == LVSIL_NORMAL ? m_pNormalImages
                                                                                           : nullptr;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL)
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return FALSE;
    // As on Windows, the row is in view when this returns and stays so.
    if (auto* native = dynamic_cast<CListNative*>(Tree())) native->LayOutNow();
    // Qt's default hint scrolls no further than needed, so a row already in full view does not
    // move.
    Tree()->scrollToItem(item);
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    QTreeWidget* t = Tree();
    if (!t) return 0;
    // The point is the top left corner of the viewport; with no row there the answer is 0.
    QTreeWidgetItem* top = t->itemAt(0, 0);
    return top ? t->indexOfTopLevelItem(top) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    QTreeWidget* t = Tree();
    if (!t) return 0;
    // The first row's height stands for all, as the rows are set to uniform heights. Without a
    // usable row the font height plus 2 is taken instead.
    int rowHeight = t->topLevelItemCount() ? t->visualItemRect(t->topLevelItem(0)).height() : 0;
    if (rowHeight <= 0) rowHeight = t->fontMetrics().height() + 2;
    // Counts whole rows only: a view 200 high with rows of 17 gives 11. The minimum of 1 keeps
    // callers that page by this number moving.
    return std::max(1, t->viewport()->height() / rowHeight);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    QTreeWidget* t = Tree();
    QTreeWidgetItem* item = t ? t->itemAt(pt.x, pt.y) : nullptr;
    if (pFlags) *pFlags = item ? 0x0E : 0x01; // on the item, or nowhere
    return item ? t->indexOfTopLevelItem(item) : -1;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT) const
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item || !lpRect) return FALSE;
    // QRect's right and bottom lie inside the rectangle, while a RECT's lie just outside, hence
    // the added 1: a row from 0 with width 100 has right() 99 and gives 100. The last argument is
    // ignored.
    QRect r = Tree()->visualItemRect(item);
    *lpRect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

// Makes the row current first, which can itself send notifications. editItem does not depend on
// the edit triggers, so this works without LVS_EDITLABELS too.
CEdit* CListCtrl::EditLabel(int nItem)
{
    QTreeWidgetItem* item = Item(nItem);
    if (!item) return nullptr;
    Tree()->setCurrentItem(item);
    Tree()->editItem(item, 0);
    return GetEditControl();
}

CEdit* CListCtrl::GetEditControl() const
{
    // The delegate of the control, whichever object made it.
    auto* labels = Tree() ? dynamic_cast<QlmLabelDelegate*>(Tree()->itemDelegate()) : nullptr;
    return labels ? labels->GetEditControl() : nullptr;
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The parent may destroy the control (and its object) in any of its handlers.
    std::shared_ptr<bool> alive = m_alive;
    // The notifications the control sends around its own handling.
    if (message == WM_KEYDOWN) {
        // Sent before the default handling, so the parent sees the key while focus and selection
        // are still as they were.
        NMLVKEYDOWN nm;
        nm.hdr.code = LVN_KEYDOWN;
        nm.wVKey = WORD(wParam);
        SendNotify(&nm.hdr);
        // If the parent destroyed the list, the key has no one left to go to and no member may be
        // touched.
        if (!*alive || !m_hWnd) return 0;
    }
    LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
    if (!*alive || !m_hWnd) return r;
    // A list that takes the keyboard with no focused row focuses its first,
    // unselected, as the platform's list shows it: Space then selects it and
    // the arrows start from it. A click chooses its own row.
    if (message == WM_SETFOCUS && QGuiApplication::mouseButtons() == Qt::NoButton)
        if (QTreeWidget* t = Tree(); t && !t->currentItem() && t->topLevelItemCount() > 0)
            t->setCurrentItem(t->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // Mouse notifications go out after the default handling, so the parent finds the selection as
    // the click left it.
    UINT code = 0;
    switch (message) {
    case WM_LBUTTONDOWN: code = NM_CLICK; break;
    case WM_LBUTTONDBLCLK: code = NM_DBLCLK; break;
    case WM_RBUTTONDOWN: code = NM_RCLICK; break;
    default: break;
    }
    if (code) {
        NMITEMACTIVATE nm;
        nm.hdr.code = code;
        CPoint pt(lParam);
        // -1 when the click hit no row; the parent is told all the same.
        nm.iItem = HitTest(pt);
        nm.ptAction = pt;
        SendNotify(&nm.hdr);
    }
    // The list may be gone after SendNotify, so only the local result is used from here.
    return r;
}
