/*
 * Drives a Qt combo box through the Windows-style list calls and turns its signals into
 * notifications to the parent window. PreSubclassWindow sets the widget up from the style bits and
 * connects the signals; the other methods fetch the widget again on each call and keep no copy of
 * the list. Strings cross the border as UTF-8, and each item carries a number in its user data.
 * Since Qt raises the connected selection and edit signals for user actions only, changes made
 * through these methods do not send CBN_SELCHANGE or CBN_EDITCHANGE.
 */
#include "framework/ui/CComboBox.h"

#include "framework/ui/WndBridge.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

int QlmFindString(const QStringList& items, int start, const char* text, bool exact);

namespace {

constexpr int kComboDataRole = Qt::UserRole;

class CComboNative : public QlmWidget<QComboBox>
{
public:
    using QlmWidget<QComboBox>::QlmWidget;
};

// The cast is unchecked: it relies on CreateNative having made a QComboBox, and callers use the
// result without a null test.
QComboBox* Combo(const CWnd* w) { return static_cast<QComboBox*>(w->GetWidget()); }

// Whether the widget is the box or a part of it (its edit, its drop-down list,
// which is a window of its own).
bool PartOf(const QWidget* widget, const QComboBox* c)
{
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (w == c) return true;
    return false;
}

QStringList Texts(QComboBox* c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
}

} // namespace

CWndNative* CComboBox::CreateNative(QWidget* pParent) { return new CComboNative(pParent); }

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::PreSubclassWindow()
{
    QComboBox* c = Combo(this);
    // The low two bits are one number, not separate flags: 1 and 2 give an edit field, only 3
    // (CBS_DROPDOWNLIST) gives none. This must come before lineEdit() is asked for below, which is
    // null in a box that is not editable.
    c->setEditable((m_dwStyle & 0x3) != CBS_DROPDOWNLIST);
    // Otherwise Qt would add typed text to the list when the user presses Enter.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setDuplicatesEnabled(true);
    // The template's height includes the drop-down list; the field keeps its own.
    // The parent may destroy the box (and the box's object) in its handler
    // while the box is still inside its own signal.
    QObject::connect(c, qOverload<int>(&QComboBox::activated), [c](int) {
        QlmBusyScope busy(c);
        // The handler is looked up anew for each notification, and compared after the first one,
        // because the parent may have destroyed the object while handling CBN_SELENDOK.
        if (CWnd* h = QlmHandlerOf(c)) {
            h->SendNotifyToParent(CBN_SELENDOK);
            if (QlmHandlerOf(c) == h) h->SendNotifyToParent(CBN_SELCHANGE);
        }
    });
    if (QLineEdit* edit = c->lineEdit())
        QObject::connect(edit, &QLineEdit::textEdited, [c] {
            QlmBusyScope busy(c);
            if (CWnd* h = QlmHandlerOf(c)) h->SendNotifyToParent(CBN_EDITCHANGE);
        });
    // The focus entering or leaving the box and its parts tells the parent;
    // moving between the parts does not.
    QObject::connect(qApp, &QApplication::focusChanged, c, [c](QWidget* before, QWidget* now) {
        const bool was = PartOf(before, c), is = PartOf(now, c);
        if (was == is) return;
        QlmBusyScope busy(c);
        if (CWnd* h = QlmHandlerOf(c)) h->SendNotifyToParent(is ? CBN_SETFOCUS : CBN_KILLFOCUS);
    });
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QComboBox* c = Combo(this);
    if (message == WM_SETTEXT) {
        QString t = QString::fromUtf8(reinterpret_cast<const char*>(lParam));
        if (c->isEditable()) c->setEditText(t);
        else c->setCurrentIndex(c->findText(t, Qt::MatchFixedString));
        return TRUE;
    }
    if (message == WM_GETTEXT) {
        *reinterpret_cast<std::string*>(lParam) = c->currentText().toStdString();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

int CComboBox::AddString(LPCTSTR lpszString)
{
    QComboBox* c = Combo(this);
    int at = c->count();
    // A sorted box takes the new string after the items that are equal or smaller, ignoring case:
    // "Beta" added to "alpha", "beta", "gamma" goes to index 2. The scan stops at the first larger
    // item, so it counts on the list being in order already; InsertString does not keep that
    // order.
    if (m_dwStyle & CBS_SORT) {
        QString t = QString::fromUtf8(lpszString ? lpszString : "");
        at = 0;
        while (at < c->count() && QString::compare(c->itemText(at), t, Qt::CaseInsensitive) <= 0) ++at;
    }
    return InsertString(at, lpszString);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString)
{
    QComboBox* c = Combo(this);
    // An index out of range, such as -1, appends.
    if (nIndex < 0 || nIndex > c->count()) nIndex = c->count();
    // Qt may select the first item put into an empty list and overwrite the edit text, so both are
    // noted before the insertion and put back after it.
    QString current = c->currentText();
    bool hadNone = c->currentIndex() < 0;
    c->insertItem(nIndex, QString::fromUtf8(lpszString ? lpszString : ""), QVariant::fromValue<qulonglong>(0));
    // Adding never selects (a new list starts with no selection).
    if (hadNone) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(current);
    }
    return nIndex;
}

int CComboBox::DeleteString(UINT nIndex)
{
    QComboBox* c = Combo(this);
    if (int(nIndex) >= c->count()) return CB_ERR;
    c->removeItem(int(nIndex));
    // The result is the number of items left, not an index.
    return c->count();
}

void CComboBox::ResetContent() { Combo(this)->clear(); }

int CComboBox::GetCount() const { return Combo(this)->count(); }

int CComboBox::GetCurSel() const
{
    int i = Combo(this)->currentIndex();
    return i >= 0 ? i : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect)
{
    QComboBox* c = Combo(this);
    // An index out of range clears the selection and the edit text. CB_ERR is returned even when
    // -1 was passed on purpose to do that.
    if (nSelect < 0 || nSelect >= c->count()) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
        return CB_ERR;
    }
    c->setCurrentIndex(nSelect);
    return nSelect;
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    QComboBox* c = Combo(this);
    rString = (nIndex >= 0 && nIndex < c->count()) ? CString(c->itemText(nIndex).toStdString()) : CString();
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    QComboBox* c = Combo(this);
    // The length is in UTF-8 bytes, not characters: "é" counts as 2. The terminating zero is not
    // included.
    return (nIndex >= 0 && nIndex < c->count()) ? int(c->itemText(nIndex).toUtf8().size()) : CB_ERR;
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    QComboBox* c = Combo(this);
    if (nIndex < 0 || nIndex >= c->count()) return CB_ERR;
    c->setItemData(nIndex, QVariant::fromValue<qulonglong>(dwItemData), kComboDataRole);
    return 0;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    QComboBox* c = Combo(this);
    // CB_ERR converted to DWORD_PTR has all bits set, so an item storing that same number cannot
    // be told from a bad index.
    if (nIndex < 0 || nIndex >= c->count()) return DWORD_PTR(CB_ERR);
    return DWORD_PTR(c->itemData(nIndex, kComboDataRole).toULongLong());
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const
{
    return QlmFindString(Texts(Combo(this)), nStartAfter, lpszString, false);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const
{
    return QlmFindString(Texts(Combo(this)), nIndexStart, lpszFind, true);
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString)
{
    int i = FindString(nStartAfter, lpszString);
    return i < 0 ? CB_ERR : SetCurSel(i);
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    QLineEdit* edit = Combo(this)->lineEdit();
    if (!edit) return FALSE;
    // Zero or a negative limit restores 32767, Qt's default maximum length. Without an edit field
    // there is nothing to limit and the answer is FALSE.
    edit->setMaxLength(nMaxChars > 0 ? nMaxChars : 32767);
    return TRUE;
}
