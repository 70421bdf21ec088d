/*
 * Puts the list box interface on top of a Qt QListWidget, which holds the strings, item data,
 * selection and check states itself. Calls go straight to the widget through Box(), so the window
 * has to exist first. Selection changes come back the other way: a Qt signal finds the CListBox
 * that now handles the widget, and Notify passes the code to the parent if the style asks for it.
 * Methods that change the rows or the selection raise m_bQuiet meanwhile, so the parent hears of
 * the user's changes and not of the program's.
 */
#include "framework/ui/CListBox.h"

#include "framework/ui/WndBridge.h"

#include <QListWidget>

IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)

namespace {

constexpr int kListBoxDataRole = Qt::UserRole;

class CListBoxNative : public QlmScrollWidget<QListWidget>
{
public:
    using QlmScrollWidget<QListWidget>::QlmScrollWidget;
};

// The cast is unchecked and relies on CreateNative having made a CListBoxNative.
QListWidget* Box(const CWnd* w) { return static_cast<QListWidget*>(w->GetWidget()); }

// Sends nothing unless the widget's present handler is a list box with LBS_NOTIFY.
void Notify(QWidget* w, UINT code)
{
    auto* box = dynamic_cast<CListBox*>(QlmHandlerOf(w));
    if (box && (box->GetStyle() & LBS_NOTIFY)) box->SendNotifyToParent(code);
}

} // namespace

// Searches in a circle from the item after start, so start itself is tried last: with 4 items and
// start 2 the order is 3, 0, 1, 2. An empty list skips the loop, which also keeps the modulo from
// dividing by zero.
int QlmFindString(const QStringList& items, int start, const char* text, bool exact)
{
    QString t = QString::fromUtf8(text ? text : "");
    int n = int(items.size());
    for (int k = 1; k <= n; ++k) {
        // Any negative start counts as -1, so the first item tried is 0.
        int i = ((start < 0 ? -1 : start) + k) % n;
        const QString& s = items[i];
        if (exact ? QString::compare(s, t, Qt::CaseInsensitive) == 0 : s.startsWith(t, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

CWndNative* CListBox::CreateNative(QWidget* pParent) { return new CListBoxNative(pParent); }

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CListBox::PreSubclassWindow()
{
    QListWidget* box = Box(this);
    // LBS_EXTENDEDSEL wins when both multiple-selection bits are set.
    box->setSelectionMode((m_dwStyle & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) == 0 ? QAbstractItemView::SingleSelection
                          : (m_dwStyle & LBS_EXTENDEDSEL)                       ? QAbstractItemView::ExtendedSelection
                                                                                : QAbstractItemView::MultiSelection);
    box->setFrameShape((m_dwStyle & WS_BORDER) || (m_dwExStyle & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel
                                                                                   : QFrame::NoFrame);
    // The lambda holds the widget, not this object, and looks the handler up at each signal,
    // because another object may have taken the widget over.
    QObject::connect(box, &QListWidget::itemSelectionChanged, [box] {
        QlmBusyScope busy(box);
        auto* self = dynamic_cast<CListBox*>(QlmHandlerOf(box));
        if (self && !self->m_bQuiet) Notify(box, LBN_SELCHANGE);
    });
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A copy of the shared flag outlives this object, so it can still be read after a handler has
    // destroyed the list. It must be tested before m_hWnd, which is a member.
    std::shared_ptr<bool> alive = m_alive;
    LRESULT r = CWnd::DefWindowProc(message, wParam, lParam);
    if (*alive && m_hWnd && message == WM_LBUTTONDBLCLK) Notify(GetWidget(), LBN_DBLCLK);
    if (*alive && m_hWnd && message == WM_SETFOCUS) SendNotifyToParent(LBN_SETFOCUS);
    return r;
}

// The sorted position is behind every leading item that is less or equal, so equal strings keep
// their order of arrival: "pear" added to "apple", "Pear", "plum" goes to 2. This expects the rows
// to be in order already; InsertString does not sort.
int CListBox::AddString(LPCTSTR lpszItem)
{
    QListWidget* box = Box(this);
    int at = box->count();
    if (m_dwStyle & LBS_SORT) {
        QString t = QString::fromUtf8(lpszItem ? lpszItem : "");
        at = 0;
        while (at < box->count() && QString::compare(box->item(at)->text(), t, Qt::CaseInsensitive) <= 0) ++at;
    }
    return InsertString(at, lpszItem);
}

int CListBox::InsertString(int nIndex, LPCTSTR lpszItem)
{
    QListWidget* box = Box(this);
    if (nIndex < 0 || nIndex > box->count()) nIndex = box->count();
    auto* item = new QListWidgetItem(QString::fromUtf8(lpszItem ? lpszItem : ""));
    item->setData(kListBoxDataRole, QVariant::fromValue<qulonglong>(0));
    m_bQuiet = true;
    box->insertItem(nIndex, item);
    m_bQuiet = false;
    return nIndex;
}

int CListBox::DeleteString(UINT nIndex)
{
    QListWidget* box = Box(this);
    if (int(nIndex) >= box->count()) return LB_ERR;
    m_bQuiet = true;
    // takeItem detaches the row and hands its ownership over, so it has to be deleted here.
    delete box->takeItem(int(nIndex));
    m_bQuiet = false;
    return box->count();
}

void CListBox::ResetContent()
{
    m_bQuiet = true;
    Box(this)->clear();
    m_bQuiet = false;
}

int CListBox::GetCount() const { return Box(this)->count(); }

// A bad index leaves rString untouched; otherwise the answer is the length of the UTF-8 copy.
int CListBox::GetText(int nIndex, CString& rString) const
{
    QListWidgetItem* item = Box(this)->item(nIndex);
    if (!item) return LB_ERR;
    rString = CString(item->text().toStdString());
    return rString.GetLength();
}

int CListBox::GetTextLen(int nIndex) const
{
    CString s;
    return GetText(nIndex, s);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QListWidgetItem* item = Box(this)->item(nIndex);
    if (!item) return LB_ERR;
    item->setData(kListBoxDataRole, QVariant::fromValue<qulonglong>(dwItemData));
    return 0;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    QListWidgetItem* item = Box(this)->item(nIndex);
    return item ? DWORD_PTR(item->data(kListBoxDataRole).toULongLong()) : DWORD_PTR(LB_ERR);
}

// With single selection the selected row counts, since a row can be current without being
// selected. In the other modes the answer is the current row, selected or not.
int CListBox::GetCurSel() const
{
    QListWidget* box = Box(this);
    if (box->selectionMode() == QAbstractItemView::SingleSelection) {
        QList<QListWidgetItem*> sel = box->selectedItems();
        return sel.isEmpty() ? LB_ERR : box->row(sel.front());
    }
    return box->currentRow() >= 0 ? box->currentRow() : LB_ERR;
}

// An index out of range clears the selection, but only -1 counts as success: with 3 items,
// SetCurSel(3) clears and answers LB_ERR.
int CListBox::SetCurSel(int nSelect)
{
    QListWidget* box = Box(this);
    m_bQuiet = true;
    if (nSelect < 0 || nSelect >= box->count()) {
        box->clearSelection();
        box->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        m_bQuiet = false;
        return nSelect == -1 ? 0 : LB_ERR;
    }
    box->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
    box->scrollToItem(box->item(nSelect));
    m_bQuiet = false;
    return nSelect;
}

int CListBox::GetSel(int nIndex) const
{
    QListWidgetItem* item = Box(this)->item(nIndex);
    return item ? (item->isSelected() ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    QListWidget* box = Box(this);
    m_bQuiet = true;
    for (int i = 0; i < box->count(); ++i)
        if (nIndex == -1 || i == nIndex) box->item(i)->setSelected(bSelect != FALSE);
    m_bQuiet = false;
    return nIndex >= box->count() ? LB_ERR : 0;
}

int CListBox::GetSelCount() const { return int(Box(this)->selectedItems().size()); }

// Fills rgIndex in ascending order, stops at nMaxItems and answers how many it wrote.
int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const
{
    int n = 0;
    QListWidget* box = Box(this);
    for (int i = 0; i < box->count() && n < nMaxItems; ++i)
        if (box->item(i)->isSelected()) rgIndex[n++] = i;
    return n;
}

namespace {

QStringList Texts(QListWidget* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->item(i)->text();
    return items;
}

} // namespace

int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const
{
    return QlmFindString(Texts(Box(this)), nStartAfter, lpszItem, false);
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return QlmFindString(Texts(Box(this)), nIndexStart, lpszFind, true);
}

// Without a match the present selection stays as it was.
int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem)
{
    int i = FindString(nStartAfter, lpszItem);
    return i < 0 ? LB_ERR : SetCurSel(i);
}

int CListBox::GetTopIndex() const
{
    QListWidget* box = Box(this);
    QListWidgetItem* top = box->itemAt(0, 0);
    return top ? box->row(top) : 0;
}

// Near the end of the list the scroll range may keep the row from reaching the top.
int CListBox::SetTopIndex(int nIndex)
{
    QListWidget* box = Box(this);
    if (nIndex < 0 || nIndex >= box->count()) return LB_ERR;
    box->scrollToItem(box->item(nIndex), QAbstractItemView::PositionAtTop);
    return 0;
}

// ---- check-list box ---------------------------------------------------------------------------------

void CCheckListBox::SetCheckStyle(UINT nStyle)
{
    // Stored before the loop because SetCheck reads it, and kept even when there is no widget yet.
    m_nCheckStyle = nStyle;
    QListWidget* box = Box(this);
    if (!box) return;
    // Writing each state back adapts it to the new style: an indeterminate item (2) becomes
    // unchecked under a two-state style.
    for (int i = 0; i < box->count(); ++i) SetCheck(i, GetCheck(i));
}

// State 2 needs a three-state style; otherwise it, like any value but 1, gives an unchecked box. A
// bad index is ignored.
void CCheckListBox::SetCheck(int nIndex, int nCheck)
{
    QListWidget* box = Box(this);
    QListWidgetItem* item = box && nIndex >= 0 && nIndex < box->count() ? box->item(nIndex) : nullptr;
    if (!item) return;
    const bool three = m_nCheckStyle == BS_AUTO3STATE || m_nCheckStyle == BS_3STATE;
    Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
    flags.setFlag(Qt::ItemIsUserTristate, three);
    item->setFlags(flags);
    item->setCheckState(nCheck == 1 ? Qt::Checked : nCheck == 2 && three ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Answers -1 for a bad index; an item never given a state reads as 0.
int CCheckListBox::GetCheck(int nIndex) const
{
    QListWidget* box = Box(this);
    QListWidgetItem* item = box && nIndex >= 0 && nIndex < box->count() ? box->item(nIndex) : nullptr;
    if (!item) return -1;
    switch (item->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}
