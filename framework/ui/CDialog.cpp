/*
 * Builds dialogs, property pages and property sheets on Qt widgets, together with the label,
 * button and edit controls they hold. A dialog comes from a template record: dialog units become
 * pixels, items become control objects kept in template order, and WM_INITDIALOG leads through
 * OnInitDialog and UpdateData to DoDataExchange, which moves values between members and controls.
 * Button clicks and dialog keys arrive as WM_COMMAND and go through OnOK, OnCancel or a sheet's
 * PressButton to EndDialog. A modal run waits in a Qt event loop or takes its answers from a modal
 * hook. Handlers may destroy the window while it runs, so a copy of m_alive is taken beforehand
 * and tested before members are touched again.
 */
#include "framework/ui/CDialog.h"
#include "framework/ui/TitleBarButtons.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/QtBridge.h"
#include "framework/ui/CComboBox.h"
#include "framework/ui/CListBox.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/CProgressCtrl.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/DialogOwner.h"
#include "framework/ui/HelpWindow.h"
#include "framework/ui/IconImage.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "framework/ui/WndBridge.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QShortcut>
#include <QStyle>
#include <qdrawutil.h>
#include <QTabBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cstring>
#include <strings.h>

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

// Makes the Qt font for a template's face and point size; a null face falls back to "MS Sans
// Serif".
QFont DialogFont(const char* face, int points)
{
    LOGFONT lf{};
    // A negative height asks for a character height in pixels, here at 96 pixels per inch: 8
    // points give MulDiv(8, 96, 72) = 11, so lfHeight is -11 and GdiQFont gets 11.
    lf.lfHeight = -MulDiv(points, 96, 72);
    // Copying at most LF_FACESIZE - 1 characters into the zeroed structure leaves the terminating
    // zero in place even for an overlong name.
    std::strncpy(lf.lfFaceName, face ? face : "MS Sans Serif", LF_FACESIZE - 1);
    return GdiQFont(lf, -lf.lfHeight);
}


// Text messages of the Qt controls.
bool TextMessage(QWidget* w, UINT message, LPARAM lParam, const std::function<void(const QString&)>& set,
                 const std::function<QString()>& get)
{
    // WM_SETTEXT carries UTF-8 text; the caller's setter decides which property of the widget
    // receives it.
    if (message == WM_SETTEXT) {
        set(QString::fromUtf8(reinterpret_cast<const char*>(lParam)));
        return true;
    }
    // Here lParam points to a std::string that takes the whole text, not to a character buffer
    // with a length in wParam, so senders of WM_GETTEXT must pass a string object.
    if (message == WM_GETTEXT) {
        *reinterpret_cast<std::string*>(lParam) = get().toStdString();
        return true;
    }
    (void)w;
    // False tells the control's DefWindowProc that the message is still open and has to go on to
    // CWnd.
    return false;
}

// Control notifications go through the widget's current handler (a member
// may have taken the control over from the template's object).
void NotifyParent(QWidget* w, UINT code)
{
    // Sent from the control's own signal: the parent may destroy it meanwhile.
    QlmBusyScope busy(w);
    // The handler is looked up when the signal fires and not when it was connected, so after
    // DDX_Control has subclassed a control the notification goes out through the member object.
    if (CWnd* h = QlmHandlerOf(w)) h->SendNotifyToParent(code);
}

// An owner-drawn button answers the mnemonic of its caption as a push button
// does: Alt+X gives it the focus and clicks it. The caption may change.
void GiveOwnerDrawMnemonic(QWidget* w)
{
    // The shortcut is found again by its object name, so repeated calls after caption changes
    // reuse one shortcut and don't stack several on the button.
    auto* shortcut = w->findChild<QShortcut*>("qlm_mnemonic", Qt::FindDirectChildrenOnly);
    const QKeySequence key = QKeySequence::mnemonic(w->windowTitle());
    // A caption without a mnemonic must also drop the shortcut of the previous caption; deleting
    // null does nothing when there was none.
    if (key.isEmpty()) {
        delete shortcut;
        return;
    }
    if (!shortcut) {
        shortcut = new QShortcut(w);
        shortcut->setObjectName("qlm_mnemonic");
        // Window context lets the key work while another control of the same window has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, w, [w] {
            // The state is tested at each press, since the button may have been disabled or hidden
            // after the shortcut was made.
            if (!w->isEnabled() || !w->isVisible()) return;
            w->setFocus(Qt::ShortcutFocusReason);
            // The notification comes last because the parent may destroy the button while handling
            // it.
            NotifyParent(w, BN_CLICKED);
        });
        // A letter that another control of the window underlines too only
        // moves the focus, from one of them to the next at each press.
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, w, [w] {
            if (w->isEnabled() && w->isVisible()) w->setFocus(Qt::ShortcutFocusReason);
        });
    }
    // Setting the key on a reused shortcut replaces the old letter; its connections stay as they
    // are.
    shortcut->setKey(key);
}

template <class T>
class CtrlNative : public QlmWidget<T>
{
public:
    using QlmWidget<T>::QlmWidget;
};

template <class T>
class CtrlScrollNative : public QlmScrollWidget<T>
{
public:
    using QlmScrollWidget<T>::QlmScrollWidget;
};

// A group box whose whole rectangle is its frame, the frame's top line
// running through the middle of the title, as templates place their
// members inside it.
class CGroupBoxNative : public QlmWidget<QGroupBox>
{
public:
    using QlmWidget<QGroupBox>::QlmWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (handler) QlmApplyCtlColor(this);
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        QRect titleRect;
        if (!title().isEmpty()) {
            // The title starts one average character plus the gap from the left and has a gap on
            // both sides. With an average width of 6 the gap is 3, the rectangle starts at x = 9
            // and is 6 pixels wider than the text.
            const int gap = metrics.averageCharWidth() / 2;
            const int width = metrics.size(Qt::TextShowMnemonic, title()).width();
            titleRect = QRect(metrics.averageCharWidth() + gap, 0, width + 2 * gap, metrics.height());
        }
        // An etched frame drawn here: a style's own group frame keeps clear of
        // the title and would run through the members placed below it.
        painter.save();
        // Cutting the title's rectangle out of the clip region interrupts the frame line behind
        // the text, so no background has to be painted over it.
        painter.setClipRegion(QRegion(rect()).subtracted(QRegion(titleRect)));
        // The top edge moves down by half the text height: with a height of 14 the line runs at y
        // = 7, through the middle of the title.
        qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2, 0, 0), palette(), true, 1);
        painter.restore();
        if (!titleRect.isEmpty())
            style()->drawItemText(&painter, titleRect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                                  title(), QPalette::WindowText);
    }
};

// The widget style greys a disabled control's text to nearly the dialog's
// face colour; as on the face the templates were made for, greyed text takes
// the system's grey text colour, which the user can still read.
void UseGreyTextOnTheFace(QWidget* w)
{
    // Only the Disabled colour group is changed, in a copy of the widget's palette that is then
    // set back, so enabled text keeps its colours.
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const QColor colour(GetRValue(grey), GetGValue(grey), GetBValue(grey));
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, colour);
    w->setPalette(palette);
}

} // namespace

// ---- data exchange ------------------------------------------------------------------------------

void CDataExchange::Fail() { throw CDataExchangeFailure(); }

// Null means that there is no dialog or no such control; the exchange functions below then return
// and leave the value as it is.
CWnd* CDataExchange::PrepareCtrl(int nIDC) { return m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr; }

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (!c) return;
    // The flag gives the direction: TRUE reads the control into the member, FALSE writes the
    // member to the control.
    if (pDX->m_bSaveAndValidate) c->GetWindowText(value);
    else c->SetWindowText(value);
}

// Exchanges a decimal integer. When saving, "12" and "12 " both give 12, while an empty field or
// "12x" shows a message and fails, leaving the member unchanged.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (!c) return;
    if (pDX->m_bSaveAndValidate) {
        CString text;
        c->GetWindowText(text);
        char* end = nullptr;
        long v = std::strtol(text.GetString(), &end, 10);
        // After strtol, end points at the first character that is not part of the number, which is
        // how trailing text is noticed.
        if (text.IsEmpty() || (end && *end && *end != ' ')) {
            AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
            // Fail throws, so the assignment below is not reached; UpdateData catches the
            // exception and answers FALSE.
            pDX->Fail();
        }
        value = int(v);
    } else {
        c->SetWindowText(std::to_string(value).c_str());
    }
}

// Passes the check state as a number. CButton takes only BST_CHECKED as checked, so any other
// value clears the button.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (!c) return;
    if (pDX->m_bSaveAndValidate) value = int(c->SendMessage(BM_GETCHECK));
    else c->SendMessage(BM_SETCHECK, WPARAM(value));
}

// Ties a member object to a control of the template. From then on the member handles the control's
// messages, which is why notifications look up the current handler.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // UpdateData runs this again at every exchange; a member that already has its window must not
    // be attached a second time.
    if (rControl.GetSafeHwnd()) return;
    // A component the template hosts: the member becomes its wrapper.
    if (auto* dlg = dynamic_cast<CDialog*>(pDX->m_pDlgWnd))
        if (CWnd* hosted = dlg->FindTemplateControl(nIDC); hosted && hosted->GetControlSite()) {
            hosted->MoveControlSiteTo(&rControl);
            return;
        }
    CWnd* c = pDX->PrepareCtrl(nIDC);
    if (c) rControl.SubclassWindow(c->GetSafeHwnd());
}

// ---- controls -------------------------------------------------------------------------------------

CWndNative* CStatic::CreateNative(QWidget* pParent) { return new CtrlNative<QLabel>(pParent); }

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

// Turns the caption, which the new widget carries as its window title, into an icon or a text. The
// cast relies on the widget being the QLabel that CreateNative makes.
void CStatic::PreSubclassWindow()
{
    auto* label = static_cast<QLabel*>(GetWidget());
    if ((m_dwStyle & SS_TYPEMASK) == SS_ICON) {
        // The text names the icon; the control takes the icon's size.
        const QByteArray name = label->windowTitle().toUtf8();
        // When no icon is found the label stays without a picture and keeps the size it was
        // created with.
        if (const BitmapResource* icon = AfxFindIconResource(AfxIconIdOfText(name.constData()))) {
            label->setPixmap(QPixmap::fromImage(QlmIconImage(*icon)));
            label->resize(icon->width, icon->height);
        }
        return;
    }
    // The low two bits hold the alignment: 0 is left, 1 is centre, 2 is right.
    UINT align = m_dwStyle & 0x3;
    label->setAlignment((align == SS_CENTER ? Qt::AlignHCenter : align == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    label->setWordWrap(true);
    label->setText(label->windowTitle());
}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* label = static_cast<QLabel*>(GetWidget());
    // The label may be absent when a message arrives without a widget, so it is tested before the
    // text messages are tried.
    if (label && TextMessage(label, message, lParam, [label](const QString& t) { label->setText(t); },
                             [label] { return label->text(); }))
        return TRUE;
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// The low four bits of the style are one number that names the button kind, not separate flags, so
// they are compared as a whole here and in the methods below.
CWndNative* CButton::CreateNative(QWidget* pParent)
{
    switch (m_dwStyle & 0xF) {
    case BS_OWNERDRAW: {
        // A plain window: everything it shows is DrawItem's.
        CWndNative* native = CWnd::CreateNative(pParent);
        // A plain window would not otherwise take part in tabbing; StrongFocus accepts the focus
        // by Tab and by click, as a push button does.
        native->Widget()->setFocusPolicy(Qt::StrongFocus);
        return native;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return new CtrlNative<QCheckBox>(pParent);
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return new CtrlNative<QRadioButton>(pParent);
    case BS_GROUPBOX: return new CGroupBoxNative(pParent);
    default: return new CtrlNative<QPushButton>(pParent);
    }
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// Finishes the widget for its kind. The order of the tests matters: an owner-drawn window and a
// group box are no QAbstractButton, so both must return before the static_cast.
void CButton::PreSubclassWindow()
{
    QWidget* w = GetWidget();
    if (IsOwnerDraw()) {
        GiveOwnerDrawMnemonic(w);
        return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        group->setTitle(w->windowTitle());
        return;
    }
    auto* b = static_cast<QAbstractButton*>(w);
    b->setText(w->windowTitle());
    // The kinds without AUTO leave the choice to the program, so Qt must not uncheck their
    // siblings by itself.
    if ((m_dwStyle & 0xF) == BS_CHECKBOX || (m_dwStyle & 0xF) == BS_RADIOBUTTON) b->setAutoExclusive(false);
    if ((m_dwStyle & 0xF) == BS_AUTORADIOBUTTON) {
        // Qt makes every radio button of one parent exclusive; here the group
        // runs from a WS_GROUP button to the next one, so two groups of one
        // dialog keep a choice each. Connected first: the parent hears of
        // the click with the group already set.
        b->setAutoExclusive(false);
        b->setCheckable(true);
        // SetCheck sends BM_SETCHECK, whose handling in DefWindowProc unchecks the rest of the
        // group.
        QObject::connect(b, &QAbstractButton::clicked, [this] { SetCheck(BST_CHECKED); });
    }
    if (auto* push = qobject_cast<QPushButton*>(w)) push->setDefault((m_dwStyle & 0xF) == BS_DEFPUSHBUTTON);
    // Connected for the checkable kinds as well as for push buttons. Qt emits clicked for user
    // clicks but not for setChecked, so SetCheck sends the parent no BN_CLICKED.
    QObject::connect(b, &QAbstractButton::clicked, [b] { NotifyParent(b, BN_CLICKED); });
}

namespace {

// The dynamic_cast answers null for a null window too, so the walks below end by themselves at the
// first or last sibling.
bool IsAutoRadio(CWnd* w)
{
    return dynamic_cast<CButton*>(w) && (w->GetStyle() & 0xF) == BS_AUTORADIOBUTTON;
}

} // namespace

// Finds the start of this button's group by walking back, then unchecks the others while walking
// forward. For A (WS_GROUP), B, C, D (WS_GROUP), a check of C walks back to A, clears A and B, and
// stops at D.
void CButton::UncheckGroupOthers()
{
    CWnd* first = this;
    // The walk back ends at a button with WS_GROUP or where the unbroken run of auto radio buttons
    // ends. A button that has WS_GROUP itself is its own start.
    while (!(first->GetStyle() & WS_GROUP)) {
        CWnd* previous = first->GetWindow(GW_HWNDPREV);
        if (!IsAutoRadio(previous)) break;
        first = previous;
    }
    for (CWnd* w = first; IsAutoRadio(w); w = w->GetWindow(GW_HWNDNEXT)) {
        // The first button may carry WS_GROUP itself, so only a later one with that bit begins the
        // next group.
        if (w != first && (w->GetStyle() & WS_GROUP)) break;
        if (w != this)
            if (auto* other = qobject_cast<QAbstractButton*>(w->GetWidget())) other->setChecked(false);
    }
}

// Draws nothing; a derived class overrides it, or its owner-drawn button stays blank.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// Collects the button's present state in a DRAWITEMSTRUCT and leaves the drawing to DrawItem.
// Other kinds are painted by the base class.
void CButton::OnPaint()
{
    if (!IsOwnerDraw()) {
        CWnd::OnPaint();
        return;
    }
    // The paint DC must live until DrawItem returns, since the structure only points to it.
    CPaintDC dc(this);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = m_nID;
    dis.itemAction = ODA_DRAWENTIRE;
    if (m_bPressed) dis.itemState |= ODS_SELECTED;
    if (!IsWindowEnabled()) dis.itemState |= ODS_DISABLED;
    if (GetFocus() == this) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = m_hWnd;
    dis.pDC = &dc;
    GetClientRect(&dis.rcItem);
    DrawItem(&dis);
}

// Starts a press of an owner-drawn button. The capture brings moves and the release here even when
// the pointer has left the button, which OnMouseMove and OnLButtonUp need.
void CButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!IsOwnerDraw()) return CWnd::OnLButtonDown(nFlags, point);
    SetFocus();
    SetCapture();
    m_bTracking = m_bPressed = true;
    Invalidate();
}

// While tracking, the button looks pressed only as long as the pointer is over it, so the user can
// slide off to give up the click. It redraws only when that state changes.
void CButton::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!IsOwnerDraw() || !m_bTracking) return CWnd::OnMouseMove(nFlags, point);
    CRect client;
    GetClientRect(&client);
    const bool inside = client.PtInRect(point) != FALSE;
    if (inside != m_bPressed) {
        m_bPressed = inside;
        Invalidate();
    }
}

// Ends the press. It counts as a click only when the button is released inside the client area.
void CButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!IsOwnerDraw()) return CWnd::OnLButtonUp(nFlags, point);
    // A release without a press that began here, for example after a drag from elsewhere, does
    // nothing.
    if (!m_bTracking) return;
    m_bTracking = false;
    // Another window may have taken the capture during the press, and its capture must stay.
    if (GetCapture() == this) ReleaseCapture();
    CRect client;
    GetClientRect(&client);
    const bool clicked = client.PtInRect(point) != FALSE;
    m_bPressed = false;
    Invalidate();
    // Sent after tracking, capture and drawing state are settled, because the parent may destroy
    // this button in its handler; no member is used afterwards.
    if (clicked) NotifyParent(GetWidget(), BN_CLICKED);
}

// The space bar clicks an owner-drawn button as soon as it goes down. Enter does not come this
// way: AfxDialogKey turns it into a command.
void CButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsOwnerDraw() && nChar == VK_SPACE && IsWindowEnabled()) {
        NotifyParent(GetWidget(), BN_CLICKED);
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// Redraws an owner-drawn button because OnPaint passes the focus to DrawItem as ODS_FOCUS; losing
// the focus needs the same redraw.
void CButton::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    if (IsOwnerDraw()) Invalidate();
}

void CButton::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    if (IsOwnerDraw()) Invalidate();
}

int CButton::GetCheck() const { return int(const_cast<CButton*>(this)->SendMessage(BM_GETCHECK)); }

void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, WPARAM(nCheck)); }

// Answers check and text messages from the Qt widget, which holds the state itself, so the C++
// object keeps no copy that could differ from it.
LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = GetWidget();
    auto* b = qobject_cast<QAbstractButton*>(w);
    if (b) {
        if (message == BM_GETCHECK) return b->isChecked() ? BST_CHECKED : BST_UNCHECKED;
        if (message == BM_SETCHECK) {
            // QAbstractButton ignores setChecked unless the button is checkable, and a push button
            // is not checkable at first.
            b->setCheckable(true);
            b->setChecked(wParam == BST_CHECKED);
            // Only checking affects the others; clearing one button leaves its group without a
            // choice.
            if (wParam == BST_CHECKED && (m_dwStyle & 0xF) == BS_AUTORADIOBUTTON) UncheckGroupOthers();
            return 0;
        }
        if (TextMessage(b, message, lParam, [b](const QString& t) { b->setText(t); }, [b] { return b->text(); }))
            return TRUE;
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (TextMessage(group, message, lParam, [group](const QString& t) { group->setTitle(t); },
                        [group] { return group->title(); }))
            return TRUE;
    } else if (IsOwnerDraw() && message == WM_SETTEXT) {
        // The new text shows at the next draw, its mnemonic at once.
        LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
        // The base class has stored the new title by now, and the mnemonic is read from that
        // title, so the order matters.
        GiveOwnerDrawMnemonic(w);
        Invalidate();
        return result;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

CWndNative* CEdit::CreateNative(QWidget* pParent)
{
    if (m_dwStyle & ES_MULTILINE) return new CtrlScrollNative<QPlainTextEdit>(pParent);
    return new CtrlNative<QLineEdit>(pParent);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::PreSubclassWindow()
{
    QWidget* w = GetWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setReadOnly((m_dwStyle & ES_READONLY) != 0);
        // textEdited fires for the user's typing only, so setting the text through WM_SETTEXT
        // sends no EN_CHANGE from a single-line edit.
        QObject::connect(line, &QLineEdit::textEdited, [line] { NotifyParent(line, EN_CHANGE); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        text->setReadOnly((m_dwStyle & ES_READONLY) != 0);
        // textChanged also fires when the program sets the text, so a handler of EN_CHANGE on a
        // multi-line edit must expect calls caused by its own SetWindowText.
        QObject::connect(text, &QPlainTextEdit::textChanged, [text] { NotifyParent(text, EN_CHANGE); });
    }
}

// Selects from nStartChar up to but not including nEndChar: 2 and 5 select three characters. The
// pair 0 and -1 selects the whole text.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL)
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
        if (nStartChar == 0 && nEndChar == -1) line->selectAll();
        else line->setSelection(nStartChar, std::max(0, nEndChar - nStartChar));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        QTextCursor cursor = text->textCursor();
        // Qt counts the closing paragraph mark as a character: "abc" has a characterCount of 4, so
        // its last valid position is 3.
        const int length = text->document()->characterCount() - 1;
        const int end = nEndChar < 0 ? length : std::clamp(nEndChar, 0, length);
        // The first call sets the anchor at the start, and the second moves only the caret, which
        // makes the selection. Both positions are clamped, as QTextCursor refuses positions
        // outside the document.
        cursor.setPosition(std::clamp(nStartChar, 0, length));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
    }
}

// Without a selection both values are the caret position; without an edit widget both are 0.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    nStartChar = nEndChar = 0;
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
        if (line->hasSelectedText()) {
            nStartChar = line->selectionStart();
            nEndChar = line->selectionEnd();
        } else {
            nStartChar = nEndChar = line->cursorPosition();
        }
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        const QTextCursor cursor = text->textCursor();
        nStartChar = cursor.selectionStart();
        nEndChar = cursor.selectionEnd();
    }
}

void CEdit::Clear()
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) {
        // del() with nothing selected would delete the character after the caret, so it runs only
        // on a selection.
        if (line->hasSelectedText()) line->del();
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(GetWidget())) {
        QTextCursor cursor = text->textCursor();
        cursor.removeSelectedText();
        // textCursor() hands out a copy, so the changed cursor is set back into the widget.
        text->setTextCursor(cursor);
    }
}

void CEdit::SetReadOnly(BOOL bReadOnly)
{
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) line->setReadOnly(bReadOnly);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(GetWidget())) text->setReadOnly(bReadOnly);
}

void CEdit::LimitText(int nChars)
{
    // Zero or less restores the largest length, 32767 characters. The limit applies to the
    // single-line widget only.
    if (auto* line = qobject_cast<QLineEdit*>(GetWidget())) line->setMaxLength(nChars > 0 ? nChars : 32767);
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = GetWidget();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (TextMessage(line, message, lParam, [line](const QString& t) { line->setText(t); },
                        [line] { return line->text(); }))
            return TRUE;
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
        if (TextMessage(text, message, lParam, [text](const QString& t) { text->setPlainText(t); },
                        [text] { return text->toPlainText(); }))
            return TRUE;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

// ---- dialog units --------------------------------------------------------------------------------------

CSize AfxDialogBaseUnits(const char* fontName, int pointSize)
{
    // Measured by the drawing layer's font engine, as every device measures.
    LOGFONT lf{};
    lf.lfHeight = -MulDiv(pointSize, 96, 72);
    std::strncpy(lf.lfFaceName, fontName ? fontName : "MS Sans Serif", LF_FACESIZE - 1);
    CFont font;
    font.CreateFontIndirect(&lf);
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CFont* old = dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // The sample holds each letter in both cases, 52 characters, so that its width divided by 52
    // is the average letter width.
    CSize extent = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52);
    dc.SelectObject(old);
    // Width / 26 is twice the average, so adding 1 before halving rounds to the nearest pixel: an
    // extent of 338 gives 13, then 14 / 2 = 7 for an average of 6.5.
    return CSize((extent.cx / 26 + 1) / 2, tm.tmHeight);
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height. With a base of 6 by 13, a size of 50 by 14 units becomes 75 by 23 pixels. Edges are
// converted one by one, so items that touch in units also touch in pixels.
CRect AfxDialogUnitsToPixels(const CRect& r, CSize base)
{
    return CRect(MulDiv(r.left, base.cx, 4), MulDiv(r.top, base.cy, 8), MulDiv(r.right, base.cx, 4),
                 MulDiv(r.bottom, base.cy, 8));
}

// ---- dialogs ------------------------------------------------------------------------------------------------

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

// Destroys a window that is still there, as with a modeless dialog; DoModal has already destroyed
// its own before it returns.
CDialog::~CDialog()
{
    if (m_hWnd) DestroyWindow();
}

// Creates a modeless dialog from a resource. The id is stored only when the template exists, and
// FALSE leaves the object as it was.
BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    const DialogResource* t = AfxGetResourceHandle()->FindDialog(nIDTemplate);
    if (!t) return FALSE;
    m_nIDTemplate = nIDTemplate;
    return CreateFromTemplate(*t, pParentWnd, false);
}

BOOL CDialog::CreateIndirect(const DialogResource& dialogTemplate, CWnd* pParentWnd)
{
    return CreateFromTemplate(dialogTemplate, pParentWnd, false);
}

namespace {

// Makes only the C++ object for a window class; CreateEx in the caller makes the widget through
// that object's CreateNative. Class names are compared without regard to case, as Windows does.
std::unique_ptr<CWnd> MakeControl(const char* className, DWORD style)
{
    if (strcasecmp(className, "msctls_progress32") == 0) return std::make_unique<CProgressCtrl>();
    if (strcasecmp(className, "BUTTON") == 0) return std::make_unique<CButton>();
    if (strcasecmp(className, "EDIT") == 0) return std::make_unique<CEdit>();
    if (strcasecmp(className, "SysListView32") == 0) return std::make_unique<CListCtrl>();
    if (strcasecmp(className, "SysTreeView32") == 0) return std::make_unique<CTreeCtrl>();
    if (strcasecmp(className, "LISTBOX") == 0) return std::make_unique<CListBox>();
    if (strcasecmp(className, "COMBOBOX") == 0) return std::make_unique<CComboBox>();
    if (strcasecmp(className, "STATIC") == 0) return std::make_unique<CStatic>();
    (void)style;
    return std::make_unique<CWnd>(); // an unknown class: an empty window holds its place
}

} // namespace

// Creates the dialog in a fixed order: hidden window, font and owner, controls, label mnemonics,
// WM_INITDIALOG, placing, focus, and showing at the end. Handlers of WM_INITDIALOG can therefore
// rely on the controls being there, and the user does not see the steps.
BOOL CDialog::CreateFromTemplate(const DialogResource& t, CWnd* pParentWnd, bool modal)
{
    // An object holds one window at a time, so a second creation is refused before any member
    // changes.
    if (m_hWnd) return FALSE;
    m_pParentWnd = pParentWnd;
    m_bModal = modal;
    // Reset for each run, so the same object can be shown again without finding the end of its
    // previous run.
    m_bEnded = false;
    m_nModalResult = -1;
    m_baseUnits = AfxDialogBaseUnits(t.fontName, t.fontSize);
    CRect r = AfxDialogUnitsToPixels(CRect(t.x, t.y, t.x + t.cx, t.y + t.cy), m_baseUnits);
    // The visible bit is held back here and acted on in the last step.
    DWORD style = t.style & ~WS_VISIBLE;
    // A child template counts as a child only with a parent; without one WS_CHILD is removed and
    // the window is made top-level.
    bool child = (style & WS_CHILD) && pParentWnd;
    if (!child) style &= ~WS_CHILD;
    if (!CWnd::CreateEx(0, "#32770", t.caption, style, r, child ? pParentWnd : nullptr, 0)) return FALSE;
    QWidget* w = GetWidget();
    if (!child) {
        w->setProperty("qlm_caption_mnemonic", true);
        SetWindowText(t.caption);
    }
    // F1 in the dialog (or a sheet's page) shows its section of the guide.
    if (t.nID != 0) AfxSetHelpSection(this, CString("idd-") + std::to_string(t.nID).c_str());
    QFont font = DialogFont(t.fontName, t.fontSize);
    w->setFont(font);
    // A child template made without a parent waits for one (a file dialog's
    // extra controls): it is no dialog window of its own.
    const bool popup = !child && !(t.style & WS_CHILD);
    // Stays null for a child or when no owner is found; CenterWindow further down then works
    // without an owner.
    CWnd* owner = nullptr;
    if (!child) w->setWindowFlag(Qt::Dialog, true);
    if (popup) AfxSetTitleBarButtons(w, style);
    if (popup) {
        owner = AfxGetDialogOwner(pParentWnd);
        if (owner) {
            SetOwner(owner);
            AfxKeepInFrontOf(this, owner);
            // A template's position counts from its owner's client area.
            w->move(owner->GetWidget()->mapToGlobal(QPoint(r.left, r.top)));
        }
    }
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    UseGreyTextOnTheFace(w);
    for (const DialogItemResource& item : t.items) {
        CRect ir = AfxDialogUnitsToPixels(CRect(item.x, item.y, item.x + item.cx, item.y + item.cy), m_baseUnits);
        DWORD itemStyle = item.style | WS_CHILD;
        if (item.className && item.className[0] == '{') {
            // A component by class id: a wrapper hosts it (missing classes leave a gap).
            auto wrapper = std::make_unique<CWnd>();
            CLSID clsid;
            if (SUCCEEDED(CLSIDFromString(item.className, &clsid)) &&
                wrapper->CreateControl(clsid, item.text, itemStyle, ir, this, item.nID))
                m_controls.push_back(std::move(wrapper));
            continue;
        }
        std::unique_ptr<CWnd> control = MakeControl(item.className, item.style);
        // A control that cannot be created is dropped and the rest of the dialog is still built.
        if (!control->CreateEx(item.exStyle, item.className, item.text, itemStyle, ir, this, item.nID)) continue;
        if (control->GetWidget()) control->GetWidget()->setFont(font);
        // The list owns the control objects and keeps template order, which the pairing of labels
        // with the controls after them depends on.
        m_controls.push_back(std::move(control));
    }
    GiveLabelsTheirMnemonics();
    // The copy outlives the dialog, so it can still be read if a handler of WM_INITDIALOG deletes
    // the object. It has to be tested before m_hWnd, which is itself a member.
    std::shared_ptr<bool> alive = m_alive;
    // Remembered before initialisation, so a changed position afterwards shows that OnInitDialog
    // placed the dialog itself.
    const QPoint placed = w->pos();
    // OnWndMsg turns the message into a call of OnInitDialog and brings its answer back as the
    // result.
    BOOL focusDefault = BOOL(SendMessage(WM_INITDIALOG));
    if (!*alive || !m_hWnd) return FALSE;
    if (popup) {
        // A dialog that did not place itself while it initialised goes over
        // its owner (the screen without one): always when modal or asked to,
        // and when its template gives no place of its own.
        const bool unplaced = (t.x == 0 && t.y == 0) || modal || (t.style & DS_CENTER);
        if (unplaced && GetWidget()->pos() == placed) CenterWindow(owner);
        // Initialisation that answered TRUE leaves the focus to the first tab stop.
        if (focusDefault) GotoDlgCtrl(GetNextDlgTabItem(nullptr));
    }
    if (t.style & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

// A label's "&X" is the mnemonic of the control after it (Alt+X gives that
// control the focus) and "&&" is one "&"; a label shows them so only with a
// buddy. One without a control after it is its own.
void CDialog::GiveLabelsTheirMnemonics()
{
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(m_controls[i]->GetWidget());
        // Only labels that show a mnemonic count: SS_NOPREFIX keeps "&" as a plain character, and
        // text without "&" needs no buddy.
        if (!label || (m_controls[i]->GetStyle() & SS_NOPREFIX) || !label->text().contains(u'&')) continue;
        QWidget* buddy = label;
        for (std::size_t j = i + 1; j < m_controls.size(); ++j) {
            QWidget* next = m_controls[j]->GetWidget();
            // Skips further labels and widgets that cannot take the focus: for "&Name", a plain
            // label and an edit, the edit becomes the buddy. The first match ends the search.
            if (next && !qobject_cast<QLabel*>(next) && next->focusPolicy() != Qt::NoFocus) {
                buddy = next;
                break;
            }
        }
        label->setBuddy(buddy);
    }
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_INITDIALOG) {
        BOOL r = OnInitDialog();
        if (pResult) *pResult = r;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// The first exchange: DDX_Control attaches member controls and the other functions fill the
// controls from the members. An override that skips this leaves its member controls without
// windows.
BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

// Runs DoDataExchange in the given direction. A failed check leaves it by exception, so members
// exchanged before the failing one already hold their new values when FALSE comes back.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchangeFailure&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed check keeps the dialog open, so the user can correct the entry.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { OnCancel(); }

// Records the result, then ends whichever way the dialog runs: a running event loop quits,
// scripted answers see m_bEnded, and a modeless dialog is hidden but keeps its window. Called from
// OnInitDialog of a modal dialog, it sets only the flag, and DoModal then skips the loop.
void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    m_bEnded = true;
    if (m_pLoop) static_cast<QEventLoop*>(m_pLoop)->quit();
    else if (!m_bModal && m_hWnd) ShowWindow(SW_HIDE);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so a handler of the dialog for IDOK or IDCANCEL takes precedence
    // over the defaults below.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    UINT nID = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    // Keys from AfxDialogKey come with lParam 0; clicks of a control come with BN_CLICKED. Other
    // notification codes from a control with one of these ids must not close the dialog.
    if (code == BN_CLICKED || lParam == 0) {
        if (nID == UINT(IDOK)) {
            OnOK();
            return TRUE;
        }
        if (nID == UINT(IDCANCEL)) {
            OnCancel();
            return TRUE;
        }
    }
    return FALSE;
}

namespace {

// The dialog keys of a top-level dialog or sheet: Esc cancels; Enter presses
// the focused push button, else OK, but not an OK button that is disabled
// (the key is then used up, as the original platform only beeps). A control
// that wants every key (an editor) keeps both, a multi-line edit keeps Enter.
BOOL AfxDialogKey(CWnd* pDialog, MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_ESCAPE && pMsg->wParam != VK_RETURN)) return FALSE;
    CWnd* focus = CWnd::FromHandle(pMsg->hwnd);
    // The focused control is asked by message, so any control class can claim the keys through its
    // answer to WM_GETDLGCODE.
    if (focus && focus != pDialog && (focus->SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS)) return FALSE;
    UINT nID = UINT(IDCANCEL);
    if (pMsg->wParam == VK_RETURN) {
        // The same style bit has another meaning for other classes, a group box's kind number for
        // one, so the window must also be a CEdit.
        if (focus && (focus->GetStyle() & ES_MULTILINE) && dynamic_cast<CEdit*>(focus)) return FALSE;
        nID = UINT(IDOK);
        const DWORD kind = focus ? focus->GetStyle() & 0xF : 0;
        // An owner-drawn button is a push button its owner draws.
        if (dynamic_cast<CButton*>(focus) && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW) &&
            focus->IsWindowEnabled())
            nID = UINT(focus->GetDlgCtrlID());
        // Only the OK command is checked for a disabled button; a focused push button was already
        // found enabled. A window without an OK control still gets the command.
        CWnd* ok = nID == UINT(IDOK) ? pDialog->GetDlgItem(IDOK) : nullptr;
        if (ok != nullptr && !ok->IsWindowEnabled())
            return TRUE;
    }
    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(nID), WORD(BN_CLICKED)), 0);
    return TRUE;
}

} // namespace

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    // A child dialog, such as a page, leaves Esc and Enter to the top-level window, since it must
    // not end by itself.
    if (!(m_dwStyle & WS_CHILD) && AfxDialogKey(this, pMsg)) return TRUE;
    // F1 in a control that a component library hosts (the OCL editor) comes
    // here unanswered: the library's own copy of the framework knows no
    // application to show the help. The dialog's section answers it.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 &&
        GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 && AfxHelpForFocus())
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

namespace {

// The user answers a modal window: its loop runs until EndDialog quits it
// (through loopSlot) or until the window goes without one, which would
// otherwise leave the loop running with nothing to end it.
void AfxRunUserModalLoop(CWnd* pWnd, void*& loopSlot, const std::shared_ptr<bool>& alive)
{
    // In front of everything of the program, with the keyboard, until it ends.
    QWidget* w = pWnd->GetWidget();
    // Set before the window is shown, because Qt applies a change of modality only when a window
    // is shown.
    w->setWindowModality(Qt::ApplicationModal);
    pWnd->ShowWindow(SW_SHOW);
    // Showing the window can run handlers that destroy it, and the widget would then be gone.
    if (!*alive || !pWnd->GetSafeHwnd()) return;
    w->raise();
    w->activateWindow();
    QEventLoop loop;
    QObject::connect(pWnd->GetWidget(), &QObject::destroyed, &loop, &QEventLoop::quit);
    // The slot is the window's m_pLoop, through which EndDialog finds the loop to quit. It points
    // to a local object, so it must be cleared before this function returns.
    loopSlot = &loop;
    loop.exec();
    // The slot lies inside the window's object and may be written only while that object exists.
    if (*alive) loopSlot = nullptr;
}

// The hook presses buttons until the window ends (bounded: a window that
// refuses every answer ends as cancelled). The window may go in any step.
void AfxRunScriptedAnswers(const bool& ended, const std::shared_ptr<bool>& alive,
                           const std::function<INT_PTR()>& ask, const std::function<void(INT_PTR)>& press,
                           const std::function<void()>& cancel)
{
    // Both flags are read again each round. ended refers to a member of the window, so alive has
    // to be tested before it.
    for (int round = 0; round < 16 && *alive && !ended; ++round) {
        INT_PTR answer = ask();
        // The hook itself may have ended or destroyed the window, and its answer then counts no
        // more.
        if (!*alive || ended) break;
        press(answer);
    }
    if (*alive && !ended) cancel();
}

} // namespace

// Creates the dialog, runs it to its end and destroys it. Returns the value given to EndDialog, or
// -1 when the template is missing, creation fails or the object is gone.
INT_PTR CDialog::DoModal()
{
    const DialogResource* t = AfxGetResourceHandle()->FindDialog(m_nIDTemplate);
    if (!t) return -1;
    if (!CreateFromTemplate(*t, m_pParentWnd, true)) return -1;
    std::shared_ptr<bool> alive = m_alive;
    CModalLoopScope modal;
    // OnInitDialog may already have called EndDialog; nothing is left to wait for then.
    if (!m_bEnded) {
        if (CModalHook* hook = AfxGetModalHook()) {
            AfxRunScriptedAnswers(
                m_bEnded, alive, [&] { return hook->DoModal(this); },
                [&](INT_PTR answer) {
                    // Answers go through OnOK and OnCancel, so validation and overrides apply. If
                    // OnOK refuses, the dialog is not ended and the hook is asked again.
                    if (answer == IDOK) OnOK();
                    else if (answer == IDCANCEL) OnCancel();
                    else EndDialog(int(answer));
                },
                [&] { EndDialog(IDCANCEL); });
        } else {
            AfxRunUserModalLoop(this, m_pLoop, alive);
        }
    }
    // The object no longer exists, so no member may be read, not even the result.
    if (!*alive) return -1;
    // Copied first, so nothing that runs while the window is destroyed can change the answer.
    int result = m_nModalResult;
    DestroyWindow();
    // The list is only appended to during creation, so it must be empty before the dialog is run
    // again.
    m_controls.clear();
    return result;
}

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    if (!pWndCtrl) return;
    pWndCtrl->SetFocus();
    // Selecting the whole text lets the user's typing replace it, as when tabbing into a field.
    if (auto* edit = dynamic_cast<CEdit*>(pWndCtrl)) edit->SetSel(0, -1);
}

void CDialog::NextDlgCtrl() { GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), FALSE)); }

void CDialog::PrevDlgCtrl() { GotoDlgCtrl(GetNextDlgTabItem(GetFocus(), TRUE)); }

// Searches the objects made from the template, among them the wrappers of hosted components, which
// DDX_Control looks for here. Null when none has the id.
CWnd* CDialog::FindTemplateControl(int nID) const
{
    for (const auto& c : m_controls)
        if (c->GetDlgCtrlID() == nID) return c.get();
    return nullptr;
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
    *lpRect = AfxDialogUnitsToPixels(CRect(*lpRect), m_baseUnits);
}

void CDialog::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* c = GetDlgItem(nID)) c->SetWindowText(lpszString);
}

// The text is emptied first, so a missing control gives an empty string and a length of 0.
int CDialog::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    if (CWnd* c = GetDlgItem(nID)) c->GetWindowText(rString);
    return rString.GetLength();
}

void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    // The sign flag chooses the reading of the same bits: 0xFFFFFFFF becomes "-1" when signed and
    // "4294967295" otherwise.
    std::string text = bSigned ? std::to_string(int(nValue)) : std::to_string(nValue);
    SetDlgItemText(nID, text.c_str());
}

UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    CString text;
    GetDlgItemText(nID, text);
    char* end = nullptr;
    long long v = bSigned ? std::strtoll(text.GetString(), &end, 10) : std::strtoll(text.GetString(), &end, 10);
    // The whole text must be a number: "12" is accepted, while an empty text or "12x" fails. A
    // failure answers 0, so a caller needs lpTrans to tell it from a real zero.
    bool ok = !text.IsEmpty() && end && *end == '\0';
    if (lpTrans) *lpTrans = ok;
    return ok ? UINT(v) : 0;
}

void CDialog::CheckDlgButton(int nIDButton, UINT nCheck)
{
    if (CWnd* c = GetDlgItem(nIDButton)) c->SendMessage(BM_SETCHECK, nCheck);
}

UINT CDialog::IsDlgButtonChecked(int nIDButton) const
{
    CWnd* c = GetDlgItem(nIDButton);
    // A missing control reads as 0, the same value as BST_UNCHECKED.
    return c ? UINT(c->SendMessage(BM_GETCHECK)) : 0;
}

// ---- property pages -----------------------------------------------------------------------------------------

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

// Refills the controls from the members each time the page comes up; OnKillActive stored them when
// it was left. FALSE without a window.
BOOL CPropertyPage::OnSetActive()
{
    if (!m_hWnd) return FALSE;
    return UpdateData(FALSE);
}

// Stores and checks the page's values. FALSE makes the sheet stay on this page, both when
// switching and on OK or Apply.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    // Clearing the mark also makes the sheet work out again whether Apply is enabled.
    SetModified(FALSE);
    return TRUE;
}

// Empty on purpose of the sheet's flow: CDialog's version would end the page alone, while
// PressButton ends the whole sheet after telling its pages. OnCancel is empty for the same reason.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet) m_pSheet->OnPageModified();
}

// Takes the first caption there is: the one set on the page, then the string resource, then the
// template's caption, and otherwise an empty string.
CString CPropertyPage::GetCaption() const
{
    if (!m_strCaption.IsEmpty()) return m_strCaption;
    CString text;
    if (m_nIDCaption && AfxLoadResourceString(m_nIDCaption, text)) return text;
    if (const DialogResource* t = AfxGetResourceHandle()->FindDialog(m_nIDTemplate)) return CString(t->caption);
    return CString();
}

// Works out the size from the template alone, so a sheet can measure pages that have no window
// yet. A missing template counts as 0 by 0.
CSize CPropertyPage::GetPageSize() const
{
    const DialogResource* t = AfxGetResourceHandle()->FindDialog(m_nIDTemplate);
    if (!t) return CSize(0, 0);
    CRect r = AfxDialogUnitsToPixels(CRect(0, 0, t->cx, t->cy), AfxDialogBaseUnits(t->fontName, t->fontSize));
    return r.Size();
}

BOOL CPropertyPage::CreatePage(CWnd* pSheet, const CRect& rect)
{
    const DialogResource* t = AfxGetResourceHandle()->FindDialog(m_nIDTemplate);
    if (!t) return FALSE;
    // The copy takes the changed style, so the shared resource stays as it is for the next use.
    DialogResource child = *t;
    // Whatever its template says, a page becomes a hidden child without a caption; SetActivePage
    // shows it when its turn comes.
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_VISIBLE)) | WS_CHILD;
    if (!CreateFromTemplate(child, pSheet, false)) return FALSE;
    // The sheet's rectangle replaces the template's own position and size.
    MoveWindow(&rect);
    return TRUE;
}

// ---- property sheets -------------------------------------------------------------------------------------------

namespace {

constexpr UINT kTabsId = 0x3020;
// These sizes are in pixels and do not scale with a page's font, unlike the page size itself.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// A tab bar that reports its current tab through onChange. The callback is tested at each signal,
// so signals before it is set do nothing.
class CTabsWnd : public CWnd
{
public:
    std::function<void(int)> onChange;

protected:
    CWndNative* CreateNative(QWidget* pParent) override
    {
        auto* n = new CtrlNative<QTabBar>(pParent);
        QObject::connect(static_cast<QTabBar*>(n->Widget()), &QTabBar::currentChanged, [this](int i) {
            if (onChange) onChange(i);
        });
        return n;
    }
};

} // namespace

// The page to start with is stored unchecked, as the pages are added later; BuildWindow corrects
// an index out of range.
CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption ? pszCaption : ""), m_pParentWnd(pParentWnd), m_nActive(int(iSelectPage))
{
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_pParentWnd(pParentWnd), m_nActive(int(iSelectPage))
{
    AfxLoadResourceString(nIDCaption, m_strCaption);
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd) DestroyWindow();
}

// The sheet stores the pointer and does not own the page, so the page must outlive its use here.
// On a sheet already built it also gets a tab, but the page area keeps the size measured in
// BuildWindow.
void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (!pPage) return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    if (m_pTabs && m_pTabs->GetWidget())
        static_cast<QTabBar*>(m_pTabs->GetWidget())->addTab(QString::fromUtf8(pPage->GetCaption().GetString()));
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i] == pPage) {
            if (pPage->GetSafeHwnd()) pPage->DestroyWindow();
            // The page leaves the list before its tab goes, because removing a tab can signal a
            // new current index, which is looked up in this list.
            m_pages.erase(m_pages.begin() + std::ptrdiff_t(i));
            if (m_pTabs && m_pTabs->GetWidget()) static_cast<QTabBar*>(m_pTabs->GetWidget())->removeTab(int(i));
            // Keeps the index in range: removing the last of three pages while it is active
            // changes 2 to 1. With no page left it becomes -1, for which GetPage answers null.
            if (m_nActive >= int(m_pages.size())) m_nActive = int(m_pages.size()) - 1;
            return;
        }
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[std::size_t(nPage)] : nullptr;
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_nActive); }

void CPropertySheet::SetTitle(LPCTSTR lpszText)
{
    m_strCaption = lpszText ? lpszText : "";
    if (m_hWnd) SetWindowText(m_strCaption);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[std::size_t(i)] == pPage) return SetActivePage(i);
    return FALSE;
}

// Switches pages: the current one must agree through OnKillActive, then it is hidden and the new
// one is created if needed, shown and refilled. Called by the program and by the tab bar's signal
// alike.
BOOL CPropertySheet::SetActivePage(int nPage)
{
    CPropertyPage* next = GetPage(nPage);
    if (!next) return FALSE;
    // Before the window exists the choice is only remembered for BuildWindow.
    if (!m_hWnd) {
        m_nActive = nPage;
        return TRUE;
    }
    CPropertyPage* current = GetActivePage();
    if (current && current != next && current->GetSafeHwnd()) {
        if (!current->OnKillActive()) {
            // The user's click has already moved the tab bar, so it is put back. The signal this
            // causes names the active index and is ignored by onChange.
            if (m_pTabs) static_cast<QTabBar*>(m_pTabs->GetWidget())->setCurrentIndex(m_nActive);
            return FALSE;
        }
        current->ShowWindow(SW_HIDE);
    }
    // Set before the tab bar is moved below, so the signal from setCurrentIndex finds the index
    // already active and does not start a second switch.
    m_nActive = nPage;
    // A page gets its window when it is first shown. Pages never opened have none, which is why
    // PressButton tests for a handle before calling them.
    if (!next->GetSafeHwnd()) {
        CRect client;
        GetClientRect(&client);
        CRect tabs;
        m_pTabs->GetWindowRect(&tabs);
        ScreenToClient(&tabs);
        // The page sits 4 pixels below the tabs, in an area large enough for the largest page.
        CRect area(CPoint(kMargin, tabs.bottom + 4), m_pageSize);
        next->CreatePage(this, area);
    }
    next->ShowWindow(SW_SHOW);
    next->OnSetActive();
    if (m_pTabs) {
        auto* bar = static_cast<QTabBar*>(m_pTabs->GetWidget());
        if (bar->currentIndex() != nPage) bar->setCurrentIndex(nPage);
    }
    return TRUE;
}

// Builds the hidden sheet: measures its pages, makes the frame, tabs and three buttons, opens the
// first page and calls OnInitDialog. The caller shows it.
BOOL CPropertySheet::BuildWindow(CWnd* pParentWnd, bool modal)
{
    m_bModal = modal;
    m_bEnded = false;
    m_nModalResult = -1;
    CSize page(0, 0);
    for (CPropertyPage* p : m_pages) {
        CSize s = p->GetPageSize();
        page.cx = std::max(page.cx, s.cx);
        page.cy = std::max(page.cy, s.cy);
    }
    const int tabHeight = 24;
    m_pageSize = page;
    // Wide enough for the page or the button row, whichever is wider. The row needs 3 * 75 + 4 * 7
    // = 253 pixels, so a page 300 wide gives 314.
    int width = std::max<int>(page.cx + 2 * kMargin, 3 * kButtonWidth + 4 * kMargin);
    // From top to bottom: margin, tabs, gap, page, a margin above and below the buttons, and the
    // buttons. A page 200 high gives 7 + 24 + 4 + 200 + 14 + 23 = 272.
    int height = kMargin + tabHeight + 4 + page.cy + 2 * kMargin + kButtonHeight;
    if (!CWnd::CreateEx(0, "#32770", m_strCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(0, 0, width, height),
                        nullptr, 0))
        return FALSE;
    GetWidget()->setWindowFlag(Qt::Dialog, true);
    AfxSetTitleBarButtons(GetWidget(), WS_POPUP | WS_CAPTION | WS_SYSMENU);
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    UseGreyTextOnTheFace(GetWidget());
    CWnd* owner = AfxGetDialogOwner(pParentWnd);
    if (owner) {
        SetOwner(owner);
        AfxKeepInFrontOf(this, owner);
    }
    auto tabs = std::make_unique<CTabsWnd>();
    tabs->CreateEx(0, "SysTabControl32", nullptr, WS_CHILD | WS_VISIBLE, CRect(kMargin, kMargin, width - kMargin,
                                                                              kMargin + tabHeight),
                   this, kTabsId);
    auto* bar = static_cast<QTabBar*>(tabs->GetWidget());
    for (CPropertyPage* p : m_pages) bar->addTab(QString::fromUtf8(p->GetCaption().GetString()));
    // Set after the tabs are added, as Qt makes the first added tab current and signals it, which
    // would open a page too early.
    tabs->onChange = [this](int i) {
        // Qt signals -1 when no tab is left, and the index already active needs no switch.
        if (i >= 0 && i != m_nActive) SetActivePage(i);
    };
    m_pTabs = std::move(tabs);
    struct B
    {
        UINT id;
        const char* text;
    };
    const B buttons[] = {{UINT(IDOK), "OK"}, {UINT(IDCANCEL), "Cancel"}, {ID_APPLY_NOW, "&Apply"}};
    // Places the row against the right margin: for a width of 314 it starts at 70, and three
    // buttons with two gaps of 6 end at 307.
    int x = width - kMargin - 3 * kButtonWidth - 2 * 6;
    for (const B& b : buttons) {
        auto button = std::make_unique<CButton>();
        button->Create(b.text, WS_CHILD | WS_VISIBLE | (b.id == UINT(IDOK) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                       CRect(x, height - kMargin - kButtonHeight, x + kButtonWidth, height - kMargin), this, b.id);
        // Apply stays disabled until a page calls SetModified(TRUE).
        if (b.id == ID_APPLY_NOW) button->EnableWindow(FALSE);
        m_buttons.push_back(std::move(button));
        x += kButtonWidth + 6;
    }
    if (m_nActive < 0 || m_nActive >= GetPageCount()) m_nActive = 0;
    int first = m_nActive;
    // With no active page, SetActivePage has none to store or hide and goes straight to opening
    // the first.
    m_nActive = -1;
    if (!m_pages.empty()) SetActivePage(first);
    // As in a dialog, OnInitDialog may destroy the sheet, so the flag and the position are taken
    // before it runs.
    std::shared_ptr<bool> alive = m_alive;
    const QPoint placed = GetWidget()->pos();
    OnInitDialog();
    if (!*alive || !m_hWnd) return FALSE;
    // Over its owner unless it placed itself; the keyboard goes to the page.
    if (GetWidget()->pos() == placed) CenterWindow(owner);
    if (CPropertyPage* page = GetActivePage(); page && page->GetSafeHwnd())
        if (CWnd* stop = page->GetNextDlgTabItem(nullptr)) page->GotoDlgCtrl(stop);
    return TRUE;
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    // Handles Esc and Enter for the sheet and its pages; the commands come back to OnCommand as
    // button presses.
    if (AfxDialogKey(this, pMsg)) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CPropertySheet::SetPageTitle(int nPage, LPCTSTR lpszText)
{
    if (m_pTabs && m_pTabs->GetWidget() && nPage >= 0 && nPage < GetPageCount())
        static_cast<QTabBar*>(m_pTabs->GetWidget())->setTabText(nPage, QString::fromUtf8(lpszText ? lpszText : ""));
}

CString CPropertySheet::GetPageTitle(int nPage) const
{
    if (!m_pTabs || !m_pTabs->GetWidget() || nPage < 0 || nPage >= GetPageCount()) return CString();
    return CString(static_cast<QTabBar*>(m_pTabs->GetWidget())->tabText(nPage).toUtf8().constData());
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD)
{
    if (m_hWnd) return FALSE;
    if (!BuildWindow(pParentWnd, false)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

// Apply is enabled while at least one page is marked modified, so clearing one page's mark does
// not disable it for another.
void CPropertySheet::OnPageModified()
{
    bool any = false;
    for (CPropertyPage* p : m_pages) any = any || p->IsModified();
    for (auto& b : m_buttons)
        if (UINT(b->GetDlgCtrlID()) == ID_APPLY_NOW) b->EnableWindow(any);
}

// Carries out OK, Apply or Cancel. For the first two the active page stores its values, then the
// modified pages apply them; a refusal at either step leaves the sheet open, though pages applied
// before it stay applied.
void CPropertySheet::PressButton(int nButton)
{
    CPropertyPage* active = GetActivePage();
    switch (nButton) {
    case PSBTN_OK:
    case PSBTN_APPLYNOW:
        // Only the active page needs storing here, since the others were stored when the user left
        // them.
        if (active && active->GetSafeHwnd() && !active->OnKillActive()) return;
        for (CPropertyPage* p : m_pages)
            if (p->GetSafeHwnd() && p->IsModified() && !p->OnApply()) return;
        if (nButton == PSBTN_OK) {
            for (CPropertyPage* p : m_pages)
                if (p->GetSafeHwnd()) p->OnOK();
            EndDialog(IDOK);
        } else {
            // The pages have been applied, so the Apply button is set again from their marks.
            OnPageModified();
        }
        break;
    case PSBTN_CANCEL:
        // Pages without a window were never opened and have nothing to give up.
        for (CPropertyPage* p : m_pages)
            if (p->GetSafeHwnd()) p->OnCancel();
        EndDialog(IDCANCEL);
        break;
    default: break;
    }
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    // The sheet's three commands are handled before the base class sees them, whether they come
    // from a button or, with lParam 0, from a key.
    if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
        if (nID == UINT(IDOK)) return PressButton(PSBTN_OK), TRUE;
        if (nID == UINT(IDCANCEL)) return PressButton(PSBTN_CANCEL), TRUE;
        if (nID == ID_APPLY_NOW) return PressButton(PSBTN_APPLYNOW), TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CPropertySheet::OnClose() { PressButton(PSBTN_CANCEL); }

void CPropertySheet::EndDialog(int nEndID)
{
    m_nModalResult = nEndID;
    m_bEnded = true;
    if (m_pLoop) static_cast<QEventLoop*>(m_pLoop)->quit();
}

INT_PTR CPropertySheet::DoModal()
{
    // A sheet that already has a window cannot be run modally as well.
    if (m_hWnd || !BuildWindow(m_pParentWnd, true)) return -1;
    std::shared_ptr<bool> alive = m_alive;
    CModalLoopScope modal;
    if (CModalHook* hook = AfxGetModalHook()) {
        AfxRunScriptedAnswers(
            m_bEnded, alive, [&] { return hook->DoModalSheet(this); },
            [&](INT_PTR answer) {
                // Goes through the same path as the user's buttons, so a page that refuses keeps
                // the sheet open and the hook is asked again.
                if (answer == IDOK) PressButton(PSBTN_OK);
                else if (answer == IDCANCEL) PressButton(PSBTN_CANCEL);
                else EndDialog(int(answer));
            },
            [&] { EndDialog(IDCANCEL); });
    } else {
        AfxRunUserModalLoop(this, m_pLoop, alive);
    }
    if (!*alive) return -1;
    int result = m_nModalResult;
    // The page objects belong to the caller and stay; only their windows go, and they are created
    // afresh if the sheet runs again.
    for (CPropertyPage* p : m_pages)
        if (p->GetSafeHwnd()) p->DestroyWindow();
    // Buttons and tabs are released before the sheet's window that holds them, and the button list
    // starts empty for a next run.
    m_buttons.clear();
    m_pTabs.reset();
    DestroyWindow();
    return result;
}
