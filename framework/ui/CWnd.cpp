/*
 * Gives a Qt widget the life of a platform window: Qt events become messages, and messages reach
 * message-map entries or virtual handlers. An event goes through QlmTranslateEvent to
 * DispatchFromNative, which stacks it as the current message and calls WindowProc; OnWndMsg picks
 * the handler, and Default or DefWindowProc hands the event back to the widget's own code. The
 * widget and its CWnd are linked both ways, by m_hWnd and m_pNative on one side and the native's
 * handler on the other, and either may go first. Since a handler can destroy its own window, code
 * that goes on after a message checks the shared alive flag or the native's handler, and widgets
 * still inside an event are deleted later.
 */
#include "framework/ui/CWnd.h"

#include "framework/ui/COleDropTarget.h"
#include "framework/ui/CrossThreadSend.h"
#include "framework/ui/LockKeys.h"
#include "framework/ui/MouseLeave.h"

#include "framework/ui/CMenu.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/DropFiles.h"
#include "framework/ui/HelpWindow.h"
#include "framework/ui/IconImage.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"
#include "framework/ui/WndBridge.h"
#include "framework/gdi/QtBridge.h"

#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

// ---- the message-map search ---------------------------------------------------------

BOOL AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Searches the target's own class first and then each base class, so a derived entry wins over
    // an inherited one. An entry matches on WM_COMMAND, the code and an id inside its range; FALSE
    // tells the caller to try another target.
    if (!pTarget) return FALSE;
    for (const AFX_MSGMAP* map = pTarget->GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != WM_COMMAND || e->nCode != UINT(nCode) || nID < e->nID || nID > e->nLastID) continue;
            // With pHandlerInfo the caller only asks who would handle the command: the first match
            // is reported and nothing runs.
            if (pHandlerInfo) {
                pHandlerInfo->pTarget = pTarget;
                pHandlerInfo->pmf = e->pfn;
                return TRUE;
            }
            // Handlers are stored under one common member-pointer type. nSig says which signature
            // the entry was made with, and the pointer must be cast back to exactly that one
            // before the call.
            switch (e->nSig) {
            case AfxSig_vv: (pTarget->*e->pfn)(); return TRUE;
            case AfxSig_bv: return (pTarget->*AfxPmsgAs<BOOL (CCmdTarget::*)()>(e->pfn))();
            case AfxSig_vw: (pTarget->*AfxPmsgAs<void (CCmdTarget::*)(UINT)>(e->pfn))(nID); return TRUE;
            case AfxSig_bw:
                // A handler that declines leaves the command to the next target.
                if ((pTarget->*AfxPmsgAs<BOOL (CCmdTarget::*)(UINT)>(e->pfn))(nID)) return TRUE;
                // Goes on with the entry loop, not just the switch: later entries of this map and
                // then the base maps are still tried before the search answers FALSE.
                continue;
            case AfxSig_cmdui:
            case AfxSig_cmduiw: {
                auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
                if (!pCmdUI) return FALSE;
                // Cleared before the call, so a handler that does nothing special ends the search.
                // One that sets it again makes the answer FALSE, and the command's state is then
                // asked of the next target.
                pCmdUI->m_bContinueRouting = FALSE;
                if (e->nSig == AfxSig_cmdui)
                    (pTarget->*AfxPmsgAs<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(pCmdUI);
                else
                    (pTarget->*AfxPmsgAs<void (CCmdTarget::*)(CCmdUI*, UINT)>(e->pfn))(pCmdUI, nID);
                return !pCmdUI->m_bContinueRouting;
            }
            default: return FALSE;
            }
        }
    }
    return FALSE;
}

// The first match from the derived class down to the bases, or null. Ordinary messages are looked
// up with code 0 and id 0, reflected notifications with their own code and id 0.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID)
{
    for (const AFX_MSGMAP* map = pMap; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e)
            if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID) return e;
    return nullptr;
}

namespace {

// Its constructor runs with the other globals, so command routing is in place before any window
// exists. The hooks are read, changed in one field and written back, which keeps what others have
// set in the rest.
struct InstallRouting
{
    InstallRouting()
    {
        CCmdTargetHooks hooks = AfxGetCmdTargetHooks();
        hooks.pfnOnCmdMsg = &AfxDispatchCmdMsg;
        AfxSetCmdTargetHooks(hooks);
    }
} s_installRouting;

// The fallback for the time when there is no application object to hold the shared value.
Qt::KeyboardModifiers g_modifiers;

// The modifier keys of the last input event. A control library holds its
// own copy of this layer; its events reach the host's windows too (the
// host's accelerators run for a key typed in a hosted control), so the keys
// are kept where every copy sees them: on the application object.
constexpr const char* kModifiersProperty = "qlm_keyboard_modifiers";

void SetInputModifiers(Qt::KeyboardModifiers modifiers)
{
    g_modifiers = modifiers;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QVariant shared = app->property(kModifiersProperty);
        // Written only when the value differs, so a run of mouse moves with the same keys down
        // costs a read and no write.
        if (!shared.isValid() || shared.toInt() != int(modifiers)) app->setProperty(kModifiersProperty, int(modifiers));
    }
}

Qt::KeyboardModifiers InputModifiers()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        const QVariant shared = app->property(kModifiersProperty);
        // The shared value comes first: an event may have been seen by another copy of this layer,
        // which leaves this copy's g_modifiers out of date.
        if (shared.isValid()) return Qt::KeyboardModifiers(shared.toInt());
    }
    return g_modifiers;
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// "&Code generation options" as a title shows "Code generation options";
// "&&" stands for one "&".
QString AfxTextWithoutMnemonic(const QString& text)
{
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the marker and takes the next character as it is: "A && B" becomes "A & B", and
        // "&Open" becomes "Open". A lone "&" at the very end has nothing after it and stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// Each coordinate is cut to 16 bits with its sign kept in the bit pattern: -5 is stored as 0xFFFB
// and must be read back through SHORT. That matters for screens left of or above the main one.
LPARAM PackPoint(const QPoint& p) { return MAKELPARAM(WORD(SHORT(p.x())), WORD(SHORT(p.y()))); }

struct KeyMap
{
    int qt;
    UINT vk;
};
// Searched from the top in both directions, so order counts where two rows share a code: Return
// and Enter both become VK_RETURN, and VK_RETURN turns back into Key_Return.
const KeyMap kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP}, {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Menu, VK_APPS},
};

// Answers 0 for a key without a code here, such as most punctuation; TranslateEvent then leaves
// the press to the widget and sends just the character. Digits and letters need no table, since Qt
// and the platform both use their ASCII codes.
UINT VirtualKey(int qtKey)
{
    for (const KeyMap& k : kKeys)
        if (k.qt == qtKey) return k.vk;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + UINT(qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return UINT(qtKey);
    return 0;
}

int QtKey(UINT vk)
{
    for (const KeyMap& k : kKeys)
        if (k.vk == vk) return k.qt;
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + int(vk - VK_F1);
    // A code that is in neither the table nor the F1 to F12 range is passed on unchanged, which is
    // right for digits and letters because their numbers agree.
    return int(vk);
}

Qt::KeyboardModifiers ModifiersFromFlags(UINT flags)
{
    Qt::KeyboardModifiers m;
    if (flags & MK_SHIFT) m |= Qt::ShiftModifier;
    if (flags & MK_CONTROL) m |= Qt::ControlModifier;
    return m;
}

// The widget whose area counts as the client area; for a widget that carries no native link it is
// the widget itself. Coordinates, children and repainting go through this one, not through the
// outer widget.
QWidget* ClientWidgetOf(HWND h)
{
    QWidget* w = CWnd::WidgetOf(h);
    if (!w) return nullptr;
    auto* native = static_cast<CWndNative*>(w->property("qlm_native").value<void*>());
    return native ? native->ClientWidget() : w;
}

// Sizes are in force at once, shown or not, as the platform's windows have
// them (a hidden widget would otherwise lay out its parts only when shown).
void SetWidgetGeometry(QWidget* w, const QRect& g)
{
    // Read before the geometry changes, because the resize event sent by hand below has to carry
    // the previous size.
    QSize old = w->size();
    // A window the user may not resize (see AfxSetTitleBarButtons) takes the size its program gives it.
    if (w->isWindow() && w->property("qlm_fixed_size").toBool()) w->setFixedSize(g.size());
    w->setGeometry(g);
    if (!w->isVisible() && w->testAttribute(Qt::WA_PendingResizeEvent)) {
        // Qt puts off the resize event of a hidden widget and marks it with this attribute.
        // Clearing the mark before sending the event now keeps Qt from sending it again at the
        // first show.
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent e(w->size(), old);
        QCoreApplication::sendEvent(w, &e);
    }
}

// The widget that places and shows a window: an MDI child's sub-window frame,
// else the window's own widget.
QWidget* OuterWidget(QWidget* w)
{
    // An MDI child sits inside a frame widget that has no handler of its own. Moving, showing or
    // stacking the inner widget alone would leave that frame where it was.
    QWidget* p = w ? w->parentWidget() : nullptr;
    return p && p->inherits("QMdiSubWindow") ? p : w;
}

} // namespace

// Null has three causes: no widget, a widget without a native link, or a window already finished
// whose widget still waits to be deleted. Callers treat them alike, as no window.
CWnd* QlmHandlerOf(QWidget* widget)
{
    if (!widget) return nullptr;
    auto* native = static_cast<CWndNative*>(widget->property("qlm_native").value<void*>());
    return native ? native->handler : nullptr;
}

void QlmSetHandler(QWidget* widget, CWndNative* native)
{
    widget->setProperty("qlm_native", QVariant::fromValue<void*>(native));
}

// ---- events into messages ---------------------------------------------------------------

namespace {

// The widgets whose events are being handled now (innermost last). A window
// destroyed from inside one of them (or an ancestor of one) lets Qt finish
// with the widget before it is deleted. One list for the process, kept on the
// application object: a component library carries its own copy of this layer,
// and a host window may go inside an event of a control's widget.
using BusyList = std::vector<QPointer<QWidget>>;

BusyList& BusyWidgets()
{
    static BusyList local;
    static QCoreApplication* cachedApp = nullptr;
    static BusyList* cached = &local;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return local;
    // The property is looked up once per application object and the pointer kept, since the list
    // is used for each event. A different application object makes the lookup run again; without
    // one, the local list serves.
    if (app != cachedApp) {
        void* shared = app->property("qlm_busy_widgets").value<void*>();
        if (!shared) {
            shared = new BusyList; // lives as long as the process
            app->setProperty("qlm_busy_widgets", QVariant::fromValue(shared));
        }
        cachedApp = app;
        cached = static_cast<BusyList*>(shared);
    }
    return *cached;
}

bool Busy(QWidget* w)
{
    // A widget is busy if it, or a widget anywhere below it, is inside an event. Entries whose
    // widget has gone meanwhile read as null and are passed over.
    for (const QPointer<QWidget>& b : BusyWidgets())
        if (b && (b == w || w->isAncestorOf(b))) return true;
    return false;
}

bool TranslateEvent(CWndNative* native, QEvent* e, bool viewport);

} // namespace

bool QlmIsBusy(QWidget* widget) { return widget && Busy(widget); }

UINT QlmVirtualKey(int qtKey) { return VirtualKey(qtKey); }

void QlmSetInputModifiers(Qt::KeyboardModifiers modifiers) { SetInputModifiers(modifiers); }

// Scopes must end in the reverse order of their start, as locals do: the destructor takes off the
// last entry without looking whose it is.
QlmBusyScope::QlmBusyScope(QWidget* widget) { BusyWidgets().emplace_back(widget); }
QlmBusyScope::~QlmBusyScope() { BusyWidgets().pop_back(); }

bool QlmTranslateEvent(CWndNative* native, QEvent* e, bool viewport)
{
    // Held until the whole event is translated. A DestroyWindow from inside any handler then finds
    // the widget busy and puts off its deletion, so native stays readable after the message
    // returns.
    QlmBusyScope scope(native->Widget());
    return TranslateEvent(native, e, viewport);
}

namespace {

// Answers true when the event has been dealt with here and false when it is left to the caller.
// The viewport flag tells whether a scroll area's inner widget or the window's own widget received
// it; each case takes the event from one of the two, so it is not reported twice.
bool TranslateEvent(CWndNative* native, QEvent* e, bool viewport)
{
    CWnd* w = native->handler;
    const bool scrollArea = native->IsScrollArea();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        // A scroll area is reported through its viewport, so that points count from the corner of
        // the scrolled contents and not from the frame.
        if (scrollArea && !viewport) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        SetInputModifiers(me->modifiers());
        QPoint p = me->position().toPoint();
        UINT msg = 0;
        bool right = me->button() == Qt::RightButton;
        // Which part of the window is under the pointer, unless the window holds the mouse.
        UINT hit = HTCLIENT;
        // The hit test is asked for moves and for left presses and double clicks. Releases and the
        // right button go on as client messages without it.
        const bool asks = e->type() == QEvent::MouseMove ||
                          (me->button() == Qt::LeftButton && e->type() != QEvent::MouseButtonRelease);
        if (asks && !scrollArea && QWidget::mouseGrabber() != native->Widget()) {
            std::shared_ptr<bool> alive = w->AliveFlag();
            const QPoint global = me->globalPosition().toPoint();
            hit = UINT(w->DispatchFromNative(WM_NCHITTEST, 0, PackPoint(global), nullptr, viewport));
            // The hit-test handler may have destroyed the window or given its widget to another
            // CWnd. Either way the rest of this event no longer belongs to w.
            if (!*alive || native->handler != w) return true;
            // A press outside the client part, on a border an override reports for example,
            // becomes WM_NCLBUTTONDOWN with the screen point. It ends here, so no WM_LBUTTONDOWN
            // follows for the same press.
            if (hit != HTCLIENT && e->type() != QEvent::MouseMove) {
                w->DispatchFromNative(WM_NCLBUTTONDOWN, hit, PackPoint(global), nullptr, viewport);
                e->accept();
                return true;
            }
        }
        if (e->type() == QEvent::MouseMove) {
            // The cursor first, as the platform asks before each move.
            w->DispatchFromNative(WM_SETCURSOR, WPARAM(w->m_hWnd), MAKELPARAM(WORD(hit), WM_MOUSEMOVE), nullptr,
                                  viewport);
            if (native->handler != w) return true;
            msg = WM_MOUSEMOVE;
        } else if (me->button() == Qt::LeftButton || right) {
            if (e->type() == QEvent::MouseButtonPress) msg = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
            else if (e->type() == QEvent::MouseButtonRelease) msg = right ? WM_RBUTTONUP : WM_LBUTTONUP;
            else msg = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
        } else {
            // The middle and the extra buttons have no message here and stay with the widget.
            return false;
        }
        // The flags come from the buttons still down after the event: WM_LBUTTONUP arrives without
        // MK_LBUTTON, WM_LBUTTONDOWN with it. The event goes along so that Default() can run the
        // widget's own handling.
        w->DispatchFromNative(msg, MouseFlags(me->buttons(), me->modifiers()), PackPoint(p), e, viewport);
        e->accept();
        return true;
    }
    case QEvent::Wheel: {
        if (scrollArea && !viewport) return false;
        auto* we = static_cast<QWheelEvent*>(e);
        QPoint global = we->globalPosition().toPoint();
        // The high word is the signed turn of the wheel: one notch towards the user is -120,
        // stored as 0xFF88 and read back through SHORT. Unlike the button messages, the point is
        // in screen coordinates.
        w->DispatchFromNative(WM_MOUSEWHEEL,
                              MAKEWPARAM(WORD(MouseFlags(we->buttons(), we->modifiers())),
                                         WORD(SHORT(we->angleDelta().y()))),
                              PackPoint(global), e, viewport);
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (viewport) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        SetInputModifiers(ke->modifiers());
        UINT vk = VirtualKey(ke->key());
        // Ctrl+Shift+Tab arrives as a back tab: the Tab key with Shift down.
        if (ke->key() == Qt::Key_Backtab && (ke->modifiers() & Qt::ControlModifier)) vk = VK_TAB;
        bool press = e->type() == QEvent::KeyPress;
        // The low bits hold a repeat count of 1. Auto-repeat adds bit 30, the platform's mark for
        // a key that was down already.
        LPARAM lp = LPARAM(ke->isAutoRepeat() ? 0x40000001 : 1);
        // Plain F1 goes to the help of the focused window before accelerators see it. If that has
        // nothing to show, the key continues below like any other.
        if (vk == VK_F1 && press && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
            AfxHelpForFocus()) {
            e->accept();
            return true;
        }
        if (vk && press) {
            // The frame's accelerators and the dialog's keys come first.
            MSG msg;
            msg.hwnd = w->m_hWnd;
            msg.message = WM_KEYDOWN;
            msg.wParam = vk;
            msg.lParam = lp;
            // The message is offered from the focused window up through its parents and last to
            // the application. A taker uses up the whole key press: neither WM_KEYDOWN nor WM_CHAR
            // follows.
            if (AfxPreTranslateMessage(&msg)) {
                e->accept();
                return true;
            }
            if (native->handler != w) return true;
            // Shift+F10 and the context-menu key ask for the menu of what has
            // the keyboard: the point (-1, -1) lets the window place it there.
            if (vk == VK_APPS || (vk == VK_F10 && (ke->modifiers() & Qt::ShiftModifier) &&
                                  !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))) {
                // Both 16-bit halves are 0xFFFF, which reads as -1 for x and y.
                w->DispatchFromNative(WM_CONTEXTMENU, WPARAM(w->m_hWnd), LPARAM(DWORD(0xFFFFFFFF)), nullptr, false);
                e->accept();
                return true;
            }
        }
        if (vk) {
            w->DispatchFromNative(press ? WM_KEYDOWN : WM_KEYUP, vk, lp, e, false);
        } else if (press) {
            // No key code of the platform: give the widget its own handling.
            native->CallBase(e, false);
        }
        // The character follows the key, and only if the window outlived WM_KEYDOWN with the same
        // handler. With Ctrl or Alt held there is no character, so a shortcut does not also type a
        // letter.
        if (press && native->handler == w && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // "a" is one byte and gives one WM_CHAR; "é" is 0xC3 0xA9 and gives two. Control
            // characters fail the 0x20 test and come through the key codes in the last branch,
            // where Return, Escape, Backspace and Tab have the same numbers as their ASCII
            // characters.
            QByteArray text = ke->text().toUtf8();
            if (text.size() == 1 && (unsigned char)text[0] >= 0x20 && text[0] != 0x7F) {
                w->DispatchFromNative(WM_CHAR, WPARAM((unsigned char)text[0]), lp, nullptr, false);
            } else if (text.size() > 1 && (unsigned char)text[0] >= 0x80) {
                // A character past ASCII arrives as one message per UTF-8
                // byte, as a double-byte character reaches an ANSI window.
                for (char byte : text) {
                    if (native->handler != w) break;
                    w->DispatchFromNative(WM_CHAR, WPARAM((unsigned char)byte), lp, nullptr, false);
                }
            } else if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) {
                w->DispatchFromNative(WM_CHAR, vk, lp, nullptr, false);
            }
        }
        e->accept();
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (viewport) return false;
        // wParam is 0, so the handlers are not told which window loses or gains the focus in
        // exchange. The event goes along: without Default() the widget skips its own focus work.
        w->DispatchFromNative(e->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0, e, false);
        return true;
    }
    case QEvent::Resize: {
        if (viewport) return false;
        // The widget's own layout runs first, then the scroll bars are placed, and only then is
        // the client area measured. WM_SIZE carries no event because the base handling is already
        // done and Default() must not repeat it.
        native->CallBase(e, false);
        w->LayoutScrollBars();
        // The client area's size, as the platform reports it.
        CRect client;
        w->GetClientRect(&client);
        QSize s(client.Width(), client.Height());
        w->DispatchFromNative(WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(s.width()), WORD(s.height())), nullptr, false);
        return true;
    }
    case QEvent::Timer: {
        UINT_PTR id = w->TimerIdFromQt(static_cast<QTimerEvent*>(e)->timerId());
        // Not a timer of SetTimer but one the widget started for itself, so it is left to the
        // widget.
        if (id == UINT_PTR(-1)) return false;
        w->DispatchFromNative(WM_TIMER, id, 0, nullptr, false);
        return true;
    }
    case QEvent::DragLeave:
        return QlmDispatchDropTarget(native, e, viewport);
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A registered drop target first (COleDropTarget.h).
        if (QlmDispatchDropTarget(native, e, viewport)) return true;
        // Local files only, for windows that accept them.
        auto* de = static_cast<QDropEvent*>(e);
        const QMimeData* data = de->mimeData();
        // One address that is not a local file refuses the whole drag: two files and a web link
        // together are not accepted.
        bool files = data && data->hasUrls();
        if (files)
            for (const QUrl& u : data->urls()) files = files && u.isLocalFile();
        if (files && native->Widget()->acceptDrops()) de->acceptProposedAction();
        else de->ignore();
        return true;
    }
    case QEvent::Drop: {
        if (QlmDispatchDropTarget(native, e, viewport)) return true;
        auto* de = static_cast<QDropEvent*>(e);
        // Entries that are not local files are dropped here, and the rest travel as UTF-8 paths in
        // one WM_DROPFILES message with the point of the drop.
        std::vector<std::string> paths;
        if (de->mimeData())
            for (const QUrl& u : de->mimeData()->urls())
                if (u.isLocalFile()) paths.push_back(u.toLocalFile().toStdString());
        QPoint at = de->position().toPoint();
        de->acceptProposedAction();
        AfxSendDropFiles(w->m_hWnd, paths, POINT{at.x(), at.y()});
        return true;
    }
    case QEvent::Leave:
        // The client area: a scroll area's viewport (its bars are not client area).
        if (scrollArea != viewport) return false;
        QlmMouseLeft(native);
        return false;
    case QEvent::ContextMenu:
        // Generated from the right button's release instead.
        e->accept();
        return true;
    case QEvent::Close:
        // WM_CLOSE runs from the queue: a window may be destroyed by it, which
        // must not happen inside Qt's own close handling.
        if (viewport) return false;
        // Refusing the event keeps Qt from hiding the window by itself: what happens is up to the
        // WM_CLOSE handler once the posted message arrives.
        e->ignore();
        QCoreApplication::postEvent(native->Widget(), new QlmPostedMessage(WM_CLOSE, 0, 0));
        return true;
    default:
        // Messages from PostMessage come back here in the order they were posted. They are
        // dispatched without an event, so DefWindowProc has no widget handling to run for them
        // from the event itself.
        if (e->type() == QEvent::Type(kPostedMessageEvent) && !viewport) {
            auto* pm = static_cast<QlmPostedMessage*>(e);
            w->DispatchFromNative(pm->msg, pm->wp, pm->lp, nullptr, false);
            return true;
        }
        return false;
    }
}

} // namespace

namespace {

void EnsureBacking(CWndNative* native)
{
    QSize size = native->Widget()->size();
    if (native->backing.size() == size) return;
    // An empty window still gets an image of one pixel, because a painter cannot work on a null
    // image.
    QImage fresh(size.isEmpty() ? QSize(1, 1) : size, QImage::Format_RGB32);
    fresh.fill(Qt::white);
    if (!native->backing.isNull()) {
        QPainter copy(&fresh);
        // The old picture is kept at the top left and new area starts white. All of it is marked
        // for painting, even when the window only shrank, since a layout may depend on the size.
        copy.drawImage(0, 0, native->backing);
    }
    native->backing = fresh;
    native->dirty = QRegion(fresh.rect());
}

} // namespace

void QlmPaintBacking(CWndNative* native, const QRect& area)
{
    // Runs one erase and paint pass for the area on the backing image; nothing reaches the screen
    // from here. QlmPaintWindow and UpdateWindow bring the result to the widget.
    EnsureBacking(native);
    CWnd* w = native->handler;
    if (!w || area.isEmpty()) return;
    // A window may be destroyed inside its own painting: its widget stays until Qt is done.
    QlmBusyScope scope(native->Widget());
    // Taken off before the handlers run, so that an Invalidate from inside OnPaint is kept for the
    // next pass and not wiped out afterwards.
    native->dirty -= area;
    // While this is set, GetUpdateRect reports the area and the default erase fills just that
    // part. Resetting it at the end makes GetUpdateRect answer FALSE outside a paint.
    native->pendingUpdate = area;
    // wParam is 0, so OnEraseBkgnd gets a null CDC from this path. An override that draws must not
    // rely on the pointer.
    w->DispatchFromNative(WM_ERASEBKGND, 0, 0, nullptr, false);
    if (native->handler == w) w->DispatchFromNative(WM_PAINT, 0, 0, nullptr, false);
    native->pendingUpdate = QRect();
}

void QlmPaintWindow(CWndNative* native, QWidget* widget, const QRect& area)
{
    EnsureBacking(native);
    // Only the marked part of the exposed area is painted anew; the rest comes from the backing
    // image, so uncovering a window need not cause a WM_PAINT. The bounding rectangle may take in
    // some clean area between two marked pieces.
    QRegion todo = native->dirty.intersected(area);
    if (!todo.isEmpty()) QlmPaintBacking(native, todo.boundingRect());
    QPainter p(widget);
    p.drawImage(area, native->backing, area);
}

// ---- CWnd ------------------------------------------------------------------------------------------

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    *m_alive = false;
    // A hosted control is closed while this object still has its window. The alive flag is already
    // false by then, which tells callers further up the stack not to touch the object again.
    AfxCloseControlSite(this);
    // An attached handle is not owned, so its widget stays.
    if (m_hWnd && !m_bAttached) {
        m_bDestroying = true;
        QWidget* w = GetWidget();
        // The links are cut before the widget is deleted; otherwise its end would call back into
        // an object already half taken down. The handlers of this object therefore get no
        // WM_DESTROY from here: DestroyWindow is the way to have that sent.
        if (m_pNative) m_pNative->handler = nullptr;
        m_pNative = nullptr;
        m_hWnd = nullptr;
        if (w && Busy(w)) {
            // The object goes inside its window's own events: the widget goes later.
            QlmSetHandler(w, nullptr);
            w->hide();
            w->deleteLater();
        } else {
            delete w;
        }
    }
}

namespace {

// A plain window.
class CPlainNative : public QlmWidget<QWidget>
{
public:
    using QlmWidget<QWidget>::QlmWidget;
};

} // namespace

CWndNative* CWnd::CreateNative(QWidget* pParent) { return new CPlainNative(pParent); }

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext*)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // One object holds one window at a time. A second Create fails and leaves the first window as
    // it is.
    if (m_hWnd) return FALSE;
    // The class may change what it is made with.
    CREATESTRUCT pre;
    pre.lpCreateParams = lpParam;
    pre.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    CRect asked(rect);
    pre.x = asked.left;
    pre.y = asked.top;
    pre.cx = asked.Width();
    pre.cy = asked.Height();
    pre.style = LONG(dwStyle);
    pre.dwExStyle = dwExStyle;
    pre.lpszName = lpszWindowName;
    pre.lpszClass = lpszClassName;
    // Everything an override may alter is read back from pre: styles, name, class and rectangle.
    // Refusing here, or asking for a child without a parent below, ends the call before anything
    // was made.
    if (!PreCreateWindow(pre)) return FALSE;
    dwStyle = DWORD(pre.style);
    dwExStyle = pre.dwExStyle;
    lpszWindowName = pre.lpszName;
    lpszClassName = pre.lpszClass;
    const CRect adjusted(pre.x, pre.y, pre.x + pre.cx, pre.y + pre.cy);
    QWidget* parent = pParentWnd ? ClientWidgetOf(pParentWnd->m_hWnd) : nullptr;
    if ((dwStyle & WS_CHILD) && !parent) return FALSE;
    // Set before CreateNative as well, so that a class which chooses its widget by style can read
    // them there.
    m_dwStyle = dwStyle;
    m_dwExStyle = dwExStyle;
    m_pNative = CreateNative(parent);
    if (!m_pNative) return FALSE;
    QWidget* w = m_pNative->Widget();
    m_hWnd = reinterpret_cast<HWND>(w);
    m_dwStyle = dwStyle;
    m_dwExStyle = dwExStyle;
    m_nID = nID;
    m_bAttached = false;
    m_bDestroying = false;
    if (lpszWindowName) w->setWindowTitle(QString::fromUtf8(lpszWindowName));
    // Moves arrive without a button pressed too, as on the platform.
    m_pNative->ClientWidget()->setMouseTracking(true);
    CRect r(adjusted);
    // A rectangle with its edges swapped is put right: left 100 and right 40 become 40 and 100, a
    // width of 60.
    r.NormalizeRect();
    SetWidgetGeometry(w, QRect(r.left, r.top, r.Width(), r.Height()));
    // Messages start with WM_CREATE: the handler joins after the widget has its size.
    m_pNative->handler = this;
    if (dwStyle & WS_DISABLED) w->setEnabled(false);
    // The window has its handle, size and handler by now, but WM_CREATE has not been sent.
    PreSubclassWindow();

    CREATESTRUCT cs;
    cs.lpCreateParams = lpParam;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    cs.x = r.left;
    cs.y = r.top;
    cs.cx = r.Width();
    cs.cy = r.Height();
    cs.style = LONG(dwStyle);
    cs.dwExStyle = dwExStyle;
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    // The copy on the stack outlives the object. WM_CREATE may end in delete this, and m_alive
    // itself could no longer be read then.
    std::shared_ptr<bool> alive = m_alive;
    // An answer of -1 refuses the window. It is destroyed in the regular way, so WM_DESTROY still
    // runs for whatever OnCreate had set up.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (*alive) DestroyWindow();
        return FALSE;
    }
    if (!*alive || !m_hWnd) return FALSE;
    // Standard scroll bars start with the range 0 to 100. A control that
    // scrolls its own contents (a list, a tree, a multi-line edit) shows
    // its own bars where the scroll styles ask for them.
    for (int bar : {SB_HORZ, SB_VERT})
        if ((dwStyle & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) && !m_pNative->IsScrollArea()) {
            m_scroll[bar].info.nMax = 100;
            ApplyScrollBar(bar);
        }
    CRect client;
    GetClientRect(&client);
    // No size matches (-1, -1), so the WM_SIZE below is sure to pass the test in
    // DispatchFromNative that drops a repeated size.
    m_lastSize = CSize(-1, -1);
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.Width()), WORD(client.Height())));
    // Shown last, so that the handlers of WM_CREATE and WM_SIZE have arranged the contents before
    // the first paint.
    if (*alive && m_hWnd && (dwStyle & WS_VISIBLE)) GetWidget()->show();
    return *alive && m_hWnd ? TRUE : FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

// Sends WM_DESTROY while the window still works, then stops timers and capture, then removes the
// widget. NativeDestroyed finishes the object, and PostNcDestroy may delete it there, so callers
// must not use the object afterwards without knowing who owns it.
BOOL CWnd::DestroyWindow()
{
    if (m_pCtrlSite) {
        // A hosted control: its window goes with the control.
        AfxCloseControlSite(this);
        return TRUE;
    }
    if (!m_hWnd) return FALSE;
    if (m_bAttached) {
        // Lets go of a window that belongs to another object without ending it.
        Detach();
        return TRUE;
    }
    // A WM_DESTROY handler that calls DestroyWindow again comes out here, without a second round
    // of messages.
    if (m_bDestroying) return TRUE;
    m_bDestroying = true;
    std::shared_ptr<bool> alive = m_alive;
    SendMessage(WM_DESTROY);
    if (!*alive) return TRUE;
    QWidget* w = GetWidget();
    // Stopped by hand because a busy widget lives on until Qt deletes it, and its timers would go
    // on firing until then.
    for (auto& [id, qtId] : m_timers)
        if (w) w->killTimer(qtId);
    m_timers.clear();
    if (GetCapture() == this) ReleaseCapture();
    if (w && Busy(w)) {
        // Destroyed from inside its own events (or a child's): every window of
        // the tree is finished now, the widgets go when Qt is done with them.
        // Finishing one window may delete widgets further down the list (a
        // hosted control takes its own widgets with it): those are skipped.
        std::vector<QPointer<QWidget>> tree;
        for (QWidget* child : w->findChildren<QWidget*>()) tree.emplace_back(child);
        for (const QPointer<QWidget>& child : tree) {
            if (!child) continue;
            auto* native = static_cast<CWndNative*>(child->property("qlm_native").value<void*>());
            if (!native || !native->handler) continue;
            CWnd* h = native->handler;
            // Unlinked before the child is told, so that its widget's later deletion does not
            // report the same end a second time.
            native->handler = nullptr;
            QlmSetHandler(child, nullptr);
            h->NativeDestroyed();
        }
        CWndNative* native = m_pNative;
        if (native) native->handler = nullptr;
        QlmSetHandler(w, nullptr);
        w->hide();
        w->deleteLater();
        // The last step, since PostNcDestroy may delete this object; the widget has been hidden
        // and handed to Qt already.
        NativeDestroyed();
        return TRUE;
    }
    delete w; // ends in NativeDestroyed
    return TRUE;
}

void CWnd::NativeDestroyed()
{
    std::shared_ptr<bool> alive = m_alive;
    // True here means the widget went without DestroyWindow, for example with its parent.
    // WM_DESTROY is still owed in that case; after DestroyWindow it has been sent already.
    if (!m_bDestroying) {
        m_bDestroying = true;
        // A message of its own, so that a handler's Default() does not run the
        // default of a message the window is still in the middle of.
        DispatchFromNative(WM_DESTROY, 0, 0, nullptr, false);
        if (!*alive) return;
    }
    m_timers.clear();
    m_pNative = nullptr;
    m_hWnd = nullptr;
    // Calls of DispatchFromNative may still be on the stack above this. They test for an empty
    // list before taking their entry off.
    m_messages.clear();
    PostNcDestroy();
}

CWnd* CWnd::FromHandle(HWND hWnd) { return QlmHandlerOf(WidgetOf(hWnd)); }

BOOL CWnd::Attach(HWND hWnd)
{
    if (m_hWnd || !hWnd) return FALSE;
    // Takes the handle and nothing else: the widget's handler stays the object that made it, and
    // messages sent through this one reach that object by FromHandle.
    m_hWnd = hWnd;
    m_bAttached = true;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    // A window of the object's own is not let go: its handle is returned but the object keeps it.
    if (m_bAttached) {
        m_hWnd = nullptr;
        m_bAttached = false;
    }
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    CWnd* old = FromHandle(hWnd);
    // The window must have a CWnd behind it, because there is a native link to take over. This
    // object must have no window yet.
    if (m_hWnd || !old || old == this || !old->m_pNative) return FALSE;
    m_pNative = old->m_pNative;
    m_hWnd = hWnd;
    m_nID = old->m_nID;
    m_dwStyle = old->m_dwStyle;
    m_dwExStyle = old->m_dwExStyle;
    m_pOwner = old->m_pOwner;
    // The Qt timers belong to the widget and keep running, so their ids move along; WM_TIMER then
    // reaches the new object under the same numbers.
    m_timers = old->m_timers;
    m_bAttached = false;
    m_bDestroying = false;
    m_pNative->handler = this;
    // With its handle gone, the old object's destructor leaves the widget alone. From here on the
    // old object behaves like one that was never created.
    old->m_pNative = nullptr;
    old->m_hWnd = nullptr;
    old->m_timers.clear();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    CWnd* item = pParent ? pParent->GetDlgItem(int(nID)) : nullptr;
    return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

CWnd* CWnd::GetParent() const
{
    QWidget* w = GetWidget();
    // Widgets without a handler, such as a scroll area's viewport or an MDI frame, are stepped
    // over: the parent is the nearest ancestor that has a CWnd.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (CWnd* h = QlmHandlerOf(p)) return h;
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    CWnd* top = const_cast<CWnd*>(this);
    while (CWnd* p = top->GetParent()) top = p;
    return top;
}

BOOL CWnd::IsTopParentActive() const
{
    // A child of the MDI client has no parent window of its own: the widgets know its top.
    QWidget* w = GetWidget();
    QWidget* top = w ? w->window() : nullptr;
    return top && top->isActiveWindow();
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    QWidget* client = ClientWidgetOf(m_hWnd);
    if (!client) return nullptr;
    // Looks at direct children of the client widget only; GetDescendantWindow goes deeper. With
    // two children of the same id, the first one in the list is found.
    for (QObject* o : client->children()) {
        auto* cw = qobject_cast<QWidget*>(o);
        CWnd* h = cw ? QlmHandlerOf(cw) : nullptr;
        if (h && h->GetDlgCtrlID() == nID) return h;
    }
    return nullptr;
}

int CWnd::SetDlgCtrlID(int nID)
{
    int old = int(m_nID);
    m_nID = UINT(nID);
    return old;
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    QWidget* c = ClientWidgetOf(m_hWnd);
    *lpRect = c ? CRect(0, 0, c->width(), c->height()) : CRect();
    // The window's own scroll bars are outside its client area.
    CWnd* h = FromHandle(m_hWnd);
    // The handler is found by the handle, because an attached object has no m_pNative of its own.
    // isHidden is asked, not isVisible, so a bar counts even while the whole window is not shown
    // yet: 200 wide with a bar of 16 leaves 184.
    if (c && h && h->m_pNative) {
        if (QWidget* v = h->m_pNative->scrollBars[SB_VERT]; v && !v->isHidden())
            lpRect->right = std::max<LONG>(0, lpRect->right - v->width());
        if (QWidget* hb = h->m_pNative->scrollBars[SB_HORZ]; hb && !hb->isHidden())
            lpRect->bottom = std::max<LONG>(0, lpRect->bottom - hb->height());
    }
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    QWidget* w = GetWidget();
    if (!w) {
        *lpRect = CRect();
        return;
    }
    // The widget's own area in screen coordinates; a title bar or border drawn by the window
    // system is not part of it.
    QPoint tl = w->mapToGlobal(QPoint(0, 0));
    *lpRect = CRect(tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height());
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    QWidget* c = ClientWidgetOf(m_hWnd);
    if (!c) return;
    QPoint p = c->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = p.x();
    lpPoint->y = p.y();
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    // Treats the rectangle as two points, which relies on left, top, right and bottom lying in
    // this order in memory.
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    QWidget* c = ClientWidgetOf(m_hWnd);
    if (!c) return;
    QPoint p = c->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = p.x();
    lpPoint->y = p.y();
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    SetWindowPos(nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | (bRepaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    QWidget* w = OuterWidget(GetWidget());
    if (!w) return FALSE;
    // Starts from the present geometry, so SWP_NOMOVE and SWP_NOSIZE each keep their half. A
    // negative width or height becomes 0.
    QRect g = w->geometry();
    if (!(nFlags & SWP_NOMOVE)) g.moveTo(x, y);
    if (!(nFlags & SWP_NOSIZE)) g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
    SetWidgetGeometry(w, g);
    // The special positions are told apart by the address of the static objects, not by a handle,
    // as those objects have no window. Null counts as the top; any other window puts this one
    // directly beneath it.
    if (!(nFlags & SWP_NOZORDER)) {
        if (pWndInsertAfter == &wndBottom) w->lower();
        else if (pWndInsertAfter == nullptr || pWndInsertAfter == &wndTop || pWndInsertAfter == &wndTopMost) w->raise();
        else if (QWidget* after = OuterWidget(pWndInsertAfter->GetWidget())) w->stackUnder(after);
    }
    if (nFlags & SWP_SHOWWINDOW) w->show();
    if (nFlags & SWP_HIDEWINDOW) w->hide();
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    QWidget* inner = GetWidget();
    QWidget* w = OuterWidget(inner);
    if (!w) return FALSE;
    BOOL was = w->isVisible();
    // Inside an MDI frame the inner widget can be hidden on its own, and showing the frame alone
    // would then bring up an empty one.
    if (w != inner && nCmdShow != SW_HIDE) inner->show();
    if (nCmdShow == SW_HIDE) {
        w->hide();
        m_dwStyle &= ~WS_VISIBLE;
    } else {
        w->show();
        m_dwStyle |= WS_VISIBLE;
    }
    // The state before the call, not a success flag: showing a hidden window answers FALSE.
    return was;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* w = GetWidget();
    return w && w->isVisible();
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    BOOL wasDisabled = !w->isEnabled();
    w->setEnabled(bEnable != FALSE);
    if (bEnable) m_dwStyle &= ~WS_DISABLED;
    else m_dwStyle |= WS_DISABLED;
    // Answers whether the window was disabled before, so a caller can put the old state back. A
    // window below a disabled parent counts as disabled too, since Qt reports it so.
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    QWidget* w = GetWidget();
    return w && w->isEnabled();
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    // Goes through a message so that a class can keep its text elsewhere by handling WM_SETTEXT.
    // The text is UTF-8, and null sets an empty one.
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

void CWnd::GetWindowText(CString& rString) const
{
    std::string text;
    // lParam points to a std::string here, not to a character buffer with a length in wParam. A
    // class that handles WM_GETTEXT has to fill that string.
    const_cast<CWnd*>(this)->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&text));
    rString = text.c_str();
}

int CWnd::GetWindowTextLength() const
{
    CString s;
    GetWindowText(s);
    return s.GetLength();
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    DWORD old = m_dwStyle;
    // Removal comes first, so a bit named in both arguments ends up set. Only the recorded style
    // changes: the widget is not touched here. The answer tells whether anything differs.
    m_dwStyle = (m_dwStyle & ~dwRemove) | dwAdd;
    return old != m_dwStyle;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    DWORD old = m_dwExStyle;
    m_dwExStyle = (m_dwExStyle & ~dwRemove) | dwAdd;
    return old != m_dwExStyle;
}

void CWnd::Invalidate(BOOL) { InvalidateRect(nullptr, TRUE); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL)
{
    QWidget* c = ClientWidgetOf(m_hWnd);
    if (!c) return;
    QRect area = c->rect();
    if (lpRect) {
        CRect r(*lpRect);
        r.NormalizeRect();
        // Clipped to the client area, so a rectangle lying wholly outside marks nothing.
        area = QRect(r.left, r.top, r.Width(), r.Height()).intersected(c->rect());
    }
    // Windows with a backing image collect their own region, because Qt's update alone would just
    // copy the old picture again. The region grows until a paint pass takes it off.
    if (CWnd* h = FromHandle(m_hWnd); h && h->m_pNative && h->m_pNative->OwnsPainting()) h->m_pNative->dirty += area;
    c->update(area);
    if (QWidget* w = GetWidget(); w != c) w->update();
}

void CWnd::ValidateRect(LPCRECT) {}

void CWnd::UpdateWindow()
{
    // Painting happens now, on the backing image; the widget shows it when Qt paints.
    CWnd* h = FromHandle(m_hWnd);
    CWndNative* native = h ? h->m_pNative : nullptr;
    if (!native) return;
    if (native->OwnsPainting()) {
        // Nothing marked means no WM_PAINT, as callers of UpdateWindow expect after a window is
        // already up to date.
        if (native->dirty.isEmpty()) return;
        QRect area = native->dirty.boundingRect();
        QlmPaintBacking(native, area);
        native->Widget()->update(area);
    } else if (native->Widget()->isVisible()) {
        native->Widget()->repaint();
    }
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags)
{
    if (flags & RDW_INVALIDATE) InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    if (flags & RDW_UPDATENOW) UpdateWindow();
    return TRUE;
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL) const
{
    // The area is known only during a paint pass; outside one the answer is FALSE with an empty
    // rectangle.
    if (!m_pNative || m_pNative->pendingUpdate.isNull()) {
        if (lpRect) *lpRect = CRect();
        return FALSE;
    }
    QRect r = m_pNative->pendingUpdate;
    // QRect's right and bottom are the last pixels inside, a RECT's edges lie one past them: left
    // 10 and width 10 give right() 19 and an edge of 20.
    if (lpRect) *lpRect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

CWnd* CWnd::SetFocus()
{
    CWnd* old = GetFocus();
    if (QWidget* w = GetWidget()) {
        // Qt gives the keyboard only to a widget of the active window, so the top window is
        // activated before the focus is asked for.
        if (QWidget* top = w->window(); top && !top->isActiveWindow()) top->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

CWnd* CWnd::GetFocus()
{
    // The focus may be in an inner widget without a CWnd; the nearest ancestor that has one is the
    // answer. GetActiveWindow and GetCapture search in the same way.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (CWnd* h = QlmHandlerOf(w)) return h;
    return nullptr;
}

CWnd* CWnd::SetCapture()
{
    CWnd* old = GetCapture();
    // A hidden widget does not take the mouse, and the old holder keeps it in that case.
    if (QWidget* w = GetWidget(); w && w->isVisible()) w->grabMouse();
    // The old holder is told only if the capture really moved, which is why it is asked for again
    // after the grab. lParam names the new holder.
    if (old && old != this && GetCapture() == this) old->SendMessage(WM_CAPTURECHANGED, 0, LPARAM(m_hWnd));
    return old;
}

CWnd* CWnd::GetActiveWindow()
{
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (CWnd* h = QlmHandlerOf(w)) return h;
    return nullptr;
}

CWnd* CWnd::GetCapture()
{
    for (QWidget* w = QWidget::mouseGrabber(); w; w = w->parentWidget())
        if (CWnd* h = QlmHandlerOf(w)) return h;
    return nullptr;
}

BOOL ReleaseCapture()
{
    // Asked before the release, because afterwards nobody holds the mouse and there would be no
    // window to tell.
    CWnd* holder = CWnd::GetCapture();
    if (QWidget* w = QWidget::mouseGrabber()) w->releaseMouse();
    if (holder) holder->SendMessage(WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

SHORT GetKeyState(int nVirtKey)
{
    // Shift, Ctrl and Alt are as they were at the last input event, not at this instant, so a
    // handler sees the keys that belong to its message.
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT: down = InputModifiers() & Qt::ShiftModifier; break;
    case VK_CONTROL: down = InputModifiers() & Qt::ControlModifier; break;
    case VK_MENU: down = InputModifiers() & Qt::AltModifier; break;
    case VK_LBUTTON: down = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
    case VK_RBUTTON: down = QGuiApplication::mouseButtons() & Qt::RightButton; break;
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL: return AfxIsLockKeyOn(UINT(nVirtKey)) ? SHORT(1) : SHORT(0); // toggled, not held
    default: break;
    }
    // A key held down sets the top bit, which makes the SHORT negative: callers test for < 0. The
    // lock keys answer 1 when on, which is not negative.
    return down ? SHORT(0x8000) : SHORT(0);
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    QPoint p = QCursor::pos();
    lpPoint->x = p.x();
    lpPoint->y = p.y();
    return TRUE;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*)(HWND, UINT, UINT_PTR, DWORD))
{
    QWidget* w = GetWidget();
    if (!w) return 0;
    // Starting an id again replaces the running timer; the old Qt timer would otherwise go on
    // firing with no id to its name.
    KillTimer(nIDEvent);
    // Longer periods are held to the longest one, as the platform does.
    int qtId = w->startTimer(int(std::min<UINT>(nElapse, 0x7FFFFFFF)));
    if (!qtId) return 0;
    m_timers[nIDEvent] = qtId;
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    auto it = m_timers.find(nIDEvent);
    if (it == m_timers.end()) return FALSE;
    if (QWidget* w = GetWidget()) w->killTimer(it->second);
    m_timers.erase(it);
    return TRUE;
}

// Turns Qt's timer number back into the caller's. The value -1 means that SetTimer did not start
// it.
UINT_PTR CWnd::TimerIdFromQt(int qtId) const
{
    for (const auto& [id, q] : m_timers)
        if (q == qtId) return id;
    return UINT_PTR(-1);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // From another thread the message runs on the window's thread (see CrossThreadSend.h).
    if (!AfxIsUiThread()) return AfxSendMessageFromThread(m_hWnd, message, wParam, lParam);
    // The handler is looked up by the handle, so a message sent through an attached object runs on
    // the object that owns the window. Without a window the answer is 0, the same as an unhandled
    // message.
    CWnd* h = FromHandle(m_hWnd);
    if (!h) return 0;
    return h->DispatchFromNative(message, wParam, lParam, nullptr, false);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    // Qt owns the event from here and drops it if the widget goes first. It is handled after the
    // present code has returned to the event loop, or when posted events are pumped.
    QCoreApplication::postEvent(w, new QlmPostedMessage(message, wParam, lParam));
    return TRUE;
}

void CWnd::SendNotifyToParent(UINT nCode)
{
    // The id goes in the low word and the code in the high word; lParam names the control, which
    // is how OnCommand tells a notification from a menu command.
    if (CWnd* p = GetParent())
        p->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(m_nID), WORD(nCode)), reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CWnd::SendNotify(NMHDR* pNMHDR)
{
    // Fills in the sender; the caller sets the code and whatever follows the header. The answer
    // comes from the parent's handler and is 0 without a parent.
    pNMHDR->hwndFrom = m_hWnd;
    pNMHDR->idFrom = m_nID;
    CWnd* p = GetParent();
    return p ? p->SendMessage(WM_NOTIFY, m_nID, reinterpret_cast<LPARAM>(pNMHDR)) : 0;
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    extern int AfxShowMessageBox(CWnd * pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);
    return AfxShowMessageBox(this, lpszText, lpszCaption, nType);
}

LRESULT CWnd::DispatchFromNative(UINT message, WPARAM wParam, LPARAM lParam, QEvent* pEvent, bool viewport)
{
    if (message == WM_SIZE) {
        CSize s(LOWORD(lParam), HIWORD(lParam));
        // Layout and an explicit WM_SIZE can report the same size twice. The repeat is dropped, so
        // OnSize runs once per change.
        if (s == m_lastSize) return 0;
        m_lastSize = s;
    }
    std::shared_ptr<bool> alive = m_alive;
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // Messages nest, as when OnSize moves a child that notifies back. Each keeps its own entry
    // with its event, and GetCurrentMessage and Default() read the innermost one.
    m_messages.push_back({msg, pEvent, viewport, false});
    LRESULT r = WindowProc(message, wParam, lParam);
    // The object may be gone, or NativeDestroyed may have emptied the list, so both are tested
    // before the entry comes off.
    if (*alive && !m_messages.empty()) m_messages.pop_back();
    return r;
}

const MSG* CWnd::GetCurrentMessage() const { return m_messages.empty() ? nullptr : &m_messages.back().msg; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The order is the rule for overrides: OnWndMsg answers TRUE when a handler took the message,
    // and the default runs only otherwise. A virtual handler that wants the default as well calls
    // Default().
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT dummy = 0;
    if (!pResult) pResult = &dummy;
    *pResult = 0;
    // Looks first for map entries that take the raw wParam and lParam, and for reflected colour
    // messages. An entry of another signature falls through to the virtual handlers in the switch.
    // Commands and notifications have their own search by id.
    if (message != WM_COMMAND && message != WM_NOTIFY)
        if (const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message, 0, 0)) {
            if (e->nSig == AfxSig_lwl) {
                *pResult = (this->*AfxPmsgAs<LRESULT (CCmdTarget::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
                return TRUE;
            }
            if (e->nSig == AfxSig_ctlcolor) {
                // Undoes the sum made in OnCtlColor: what is left after taking off both bases is
                // the kind, 0 for a message box up to 6 for a static control.
                UINT kind = message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX;
                *pResult = LRESULT(
                    (this->*AfxPmsgAs<HBRUSH (CCmdTarget::*)(CDC*, UINT)>(e->pfn))(reinterpret_cast<CDC*>(wParam), kind));
                return TRUE;
            }
        }
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        *pResult = LRESULT(OnCtlColor(reinterpret_cast<CDC*>(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                                      message - WM_CTLCOLORMSGBOX));
        return TRUE;
    }
    CPoint pt(lParam);
    switch (message) {
    case WM_COMMAND: return OnCommand(wParam, lParam);
    case WM_NOTIFY: return OnNotify(wParam, lParam, pResult);
    case WM_CREATE: *pResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_MOUSELEAVE: OnMouseLeave(); return TRUE;
    case WM_SIZE: OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    // Positions may be negative and are read through SHORT; the sizes of WM_SIZE above are read as
    // unsigned.
    case WM_MOVE: OnMove(SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))); return TRUE;
    case WM_PAINT: OnPaint(); return TRUE;
    case WM_ERASEBKGND: *pResult = OnEraseBkgnd(reinterpret_cast<CDC*>(wParam)); return TRUE;
    case WM_LBUTTONDOWN: OnLButtonDown(UINT(wParam), pt); return TRUE;
    case WM_LBUTTONUP: OnLButtonUp(UINT(wParam), pt); return TRUE;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(UINT(wParam), pt); return TRUE;
    case WM_RBUTTONDOWN: OnRButtonDown(UINT(wParam), pt); return TRUE;
    case WM_RBUTTONUP: OnRButtonUp(UINT(wParam), pt); return TRUE;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(UINT(wParam), pt); return TRUE;
    case WM_MOUSEMOVE: OnMouseMove(UINT(wParam), pt); return TRUE;
    case WM_MOUSEWHEEL: *pResult = OnMouseWheel(LOWORD(wParam), SHORT(HIWORD(wParam)), pt); return TRUE;
    case WM_KEYDOWN: OnKeyDown(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_KEYUP: OnKeyUp(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_CHAR: OnChar(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return TRUE;
    case WM_TIMER: OnTimer(UINT_PTR(wParam)); return TRUE;
    case WM_SETCURSOR: {
        AfxSetCursorTarget(this);
        *pResult = OnSetCursor(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam), HIWORD(lParam));
        AfxSetCursorTarget(nullptr);
        return TRUE;
    }
    case WM_NCHITTEST: *pResult = OnNcHitTest(pt); return TRUE;
    case WM_NCLBUTTONDOWN: OnNcLButtonDown(UINT(wParam), pt); return TRUE;
    case WM_CANCELMODE: OnCancelMode(); return TRUE;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); return TRUE;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return TRUE;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_ACTIVATEAPP: OnActivateApp(BOOL(wParam), DWORD(lParam)); return TRUE;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); return TRUE;
    case WM_CONTEXTMENU: OnContextMenu(FromHandle(reinterpret_cast<HWND>(wParam)), pt); return TRUE;
    case WM_GETDLGCODE: *pResult = OnGetDlgCode(); return TRUE;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_MENUSELECT: OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam)); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_DROPFILES: OnDropFiles(reinterpret_cast<HDROP>(wParam)); return TRUE;
    case WM_SHOWWINDOW: OnShowWindow(BOOL(wParam), UINT(lParam)); return TRUE;
    case WM_HSCROLL: OnHScroll(LOWORD(wParam), HIWORD(wParam), nullptr); return TRUE;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), HIWORD(wParam), nullptr); return TRUE;
    default: return FALSE;
    }
}

LRESULT CWnd::Default()
{
    if (m_messages.empty()) return 0;
    // A copy, because running the default may send further messages, and the list that holds the
    // original can move or be emptied. The message's own arguments are used, whatever the handler
    // has done to its parameters.
    const MSG m = m_messages.back().msg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_pNative) return 0;
    CWndNative* native = m_pNative;
    const bool scrollArea = native->IsScrollArea();
    // The widget's own handling of the event being handled, once.
    if (!m_messages.empty()) {
        CurrentMessage& c = m_messages.back();
        // The widget gets its original event only if the message comes through unchanged. A
        // handler that passes other arguments reaches the switch below, where a matching event is
        // made up.
        if (c.msg.message == message && c.msg.wParam == wParam && c.msg.lParam == lParam && c.pEvent &&
            !c.defaultDone) {
            // Set before the call: it stops a second Default() from running the event twice, and c
            // may no longer be valid after CallBase, since nested messages can move the list.
            c.defaultDone = true;
            std::shared_ptr<bool> alive = m_alive;
            native->CallBase(c.pEvent, c.viewport);
            // A right release that was left to the default asks for a context menu at the same
            // point, in screen coordinates. A handler that takes WM_RBUTTONUP without Default()
            // gets no WM_CONTEXTMENU.
            if (*alive && message == WM_RBUTTONUP && m_hWnd) {
                CPoint screen(lParam);
                ClientToScreen(&screen);
                SendMessage(WM_CONTEXTMENU, WPARAM(m_hWnd), PackPoint(QPoint(screen.x, screen.y)));
            }
            return 0;
        }
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MOUSEMOVE: {
        // A message the caller made up (a right press handled as a left press):
        // the widget sees the matching mouse event.
        CPoint pt(lParam);
        QPoint local(pt.x, pt.y);
        QWidget* c = native->ClientWidget();
        QEvent::Type type = message == WM_MOUSEMOVE ? QEvent::MouseMove
                            : (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) ? QEvent::MouseButtonPress
                            : (message == WM_LBUTTONUP || message == WM_RBUTTONUP) ? QEvent::MouseButtonRelease
                                                                                   : QEvent::MouseButtonDblClick;
        // The three right-button messages have consecutive numbers, so one range test tells them
        // from the left ones.
        Qt::MouseButton button = message == WM_MOUSEMOVE ? Qt::NoButton
                                 : (message >= WM_RBUTTONDOWN && message <= WM_RBUTTONDBLCLK) ? Qt::RightButton
                                                                                                : Qt::LeftButton;
        Qt::MouseButtons buttons;
        if (wParam & MK_LBUTTON) buttons |= Qt::LeftButton;
        if (wParam & MK_RBUTTON) buttons |= Qt::RightButton;
        // Qt lists the pressed button among those down during a press, even if the caller left it
        // out of wParam: WM_LBUTTONDOWN with 0 still gives the left button. On a release it is not
        // added.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) buttons |= button;
        QMouseEvent synth(type, QPointF(local), QPointF(c->mapToGlobal(local)), button, buttons,
                          ModifiersFromFlags(UINT(wParam)));
        // The made-up event goes where a real one would have arrived: to the viewport for a scroll
        // area, else to the widget itself.
        native->CallBase(&synth, scrollArea);
        if (message == WM_RBUTTONUP && m_hWnd) {
            CPoint screen(pt);
            ClientToScreen(&screen);
            SendMessage(WM_CONTEXTMENU, WPARAM(m_hWnd), PackPoint(QPoint(screen.x, screen.y)));
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
        // Made with the key code and the last known modifiers but without text, so it serves keys
        // a widget knows by code, such as the arrows, and not typing.
        QKeyEvent synth(message == WM_KEYDOWN ? QEvent::KeyPress : QEvent::KeyRelease, QtKey(UINT(wParam)),
                        InputModifiers());
        native->CallBase(&synth, false);
        return 0;
    }
    case WM_CONTEXTMENU:
        // Unhandled: the parent may offer a menu.
        if (CWnd* p = GetParent()) return p->SendMessage(WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_SETMESSAGESTRING:
        if (CWnd* p = GetParent()) return p->SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
        return 0;
    case WM_SETTEXT: {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(lParam));
        QWidget* w = native->Widget();
        // A dialog's caption from its template may carry a mnemonic: the
        // window keeps its text, the title bar shows it without the "&".
        if (w->isWindow() && w->property("qlm_caption_mnemonic").toBool()) {
            // The property keeps the text with its "&", and WM_GETTEXT prefers it to the title, so
            // a caller reads back exactly what was set.
            w->setProperty("qlm_caption", text);
            w->setWindowTitle(AfxTextWithoutMnemonic(text));
        } else {
            w->setWindowTitle(text);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        QWidget* w = native->Widget();
        const QVariant kept = w->property("qlm_caption");
        *reinterpret_cast<std::string*>(lParam) =
            (kept.isValid() ? kept.toString() : w->windowTitle()).toStdString();
        return 0;
    }
    case WM_SETICON: {
        // The title bar shows the large and the small icon, each at its size.
        QWidget* w = native->Widget();
        const char* key = wParam == ICON_BIG ? "qlm_icon_big" : "qlm_icon_small";
        const LRESULT previous = LRESULT(w->property(key).toULongLong());
        w->setProperty(key, qulonglong(lParam));
        QIcon icon;
        // A QIcon is replaced as a whole, so both sizes are gathered again whichever one changed.
        // A handle without an icon resource adds nothing.
        for (const char* k : {"qlm_icon_big", "qlm_icon_small"}) {
            const auto handle = reinterpret_cast<HICON>(UINT_PTR(w->property(k).toULongLong()));
            if (const BitmapResource* r = AfxFindIconResource(AfxIconIdOfHandle(handle)))
                icon.addPixmap(QPixmap::fromImage(QlmIconImage(*r)));
        }
        w->setWindowIcon(icon);
        return previous;
    }
    case WM_GETICON: {
        const char* key = wParam == ICON_BIG ? "qlm_icon_big" : "qlm_icon_small";
        return LRESULT(native->Widget()->property(key).toULongLong());
    }
    case WM_ERASEBKGND:
        // Fills only the part being painted, or the whole image when this runs outside a paint
        // pass. Windows that Qt paints itself are left alone, and the answer is TRUE in both
        // cases.
        if (native->OwnsPainting()) {
            QPainter p(&native->backing);
            QRect area = native->pendingUpdate.isNull() ? native->backing.rect() : native->pendingUpdate;
            p.fillRect(area, QColor(GetRValue(m_background), GetGValue(m_background), GetBValue(m_background)));
        }
        return TRUE;
    // Closing means destroying unless a class handles WM_CLOSE: an OnClose that returns without
    // Default() keeps the window.
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_SETCURSOR:
        // Nobody set a cursor: the arrow (the parent may still choose one).
        if (CWnd* p = GetParent(); p && p->SendMessage(WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (QWidget* w = native->ClientWidget()) w->unsetCursor();
        return FALSE;
    default: return 0;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT code = message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code : UINT(HIWORD(wParam));
    // A control handles its own notification under the message number raised by WM_REFLECT_BASE,
    // so its entry cannot be confused with one for its children. The id is 0 because the control
    // is the sender itself.
    const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(GetMessageMap(), message + WM_REFLECT_BASE, code, 0);
    // FALSE hands the notification on to the parent's own handlers; so does an entry of the
    // extended kind that answers FALSE.
    if (!e) return FALSE;
    LRESULT dummy = 0;
    if (!pResult) pResult = &dummy;
    switch (e->nSig) {
    case AfxSig_notify:
        (this->*AfxPmsgAs<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(reinterpret_cast<NMHDR*>(lParam), pResult);
        return TRUE;
    case AfxSig_notifyEx:
        return (this->*AfxPmsgAs<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(reinterpret_cast<NMHDR*>(lParam),
                                                                                 pResult);
    case AfxSig_vv: (this->*e->pfn)(); return TRUE;
    default: return FALSE;
    }
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if (lParam) // a control's notification: the control may take it itself
        if (CWnd* child = FromHandle(reinterpret_cast<HWND>(lParam)); child && child != this)
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
    if (lParam == 0) {
        // A menu or accelerator command: refused while its update handler disables it.
        nCode = CN_COMMAND;
        CCmdUIState state;
        state.m_nID = nID;
        // Runs the update handler first, even if no menu showed the command lately: an accelerator
        // can arrive at any time. An accelerator's high word of 1 has been replaced by CN_COMMAND,
        // so both sources reach the same entries.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE although nothing ran: the disabled command counts as handled and is not offered to
        // anyone else.
        if (!state.m_bEnabled) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) return FALSE;
    // The control that sent it is asked first, then this window's map by code and id range. The
    // sender is compared with this to keep a window from reflecting its own notification onto
    // itself.
    if (CWnd* child = FromHandle(hdr->hwndFrom); child && child != this)
        if (child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    LRESULT dummy = 0;
    if (!pResult) pResult = &dummy;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != WM_NOTIFY || e->nCode != hdr->code || hdr->idFrom < e->nID || hdr->idFrom > e->nLastID)
                continue;
            UINT id = UINT(hdr->idFrom);
            switch (e->nSig) {
            case AfxSig_notify:
                (this->*AfxPmsgAs<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(e->pfn))(hdr, pResult);
                return TRUE;
            case AfxSig_notifyw:
                (this->*AfxPmsgAs<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(e->pfn))(id, hdr, pResult);
                return TRUE;
            case AfxSig_notifywEx:
                // FALSE lets the search go on (a later entry or the base class).
                if ((this->*AfxPmsgAs<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(e->pfn))(id, hdr, pResult))
                    return TRUE;
                // Leaves the switch only, and the loop goes on to the next entry.
                break;
            default: break;
            }
        }
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return AfxDispatchCmdMsg(this, nID, nCode, pExtra, pHandlerInfo);
}

void CWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pPopupMenu) return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    // Index and count live in the state object, so an update handler that adds or removes items,
    // as the recent-file entries do, can correct them and the loop follows.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        UINT id = pPopupMenu->GetMenuItemID(int(state.m_nIndex));
        if (id == 0 || id == UINT(-1)) continue; // separators and pop-ups
        state.m_nID = id;
        state.m_pSubMenu = nullptr;
        // The command route starts at this window; TRUE asks that an item nobody handles be
        // disabled.
        state.DoUpdate(this, TRUE);
    }
}

void CWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // This pair is the platform's sign that the menu has closed; the status text then returns to
    // its idle message.
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        return;
    }
    if (nFlags & (MF_SEPARATOR | MF_POPUP)) return;
    SendMessage(WM_SETMESSAGESTRING, nItemID);
}

void CWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage.Empty();
    CString text;
    if (!AfxLoadResourceString(nID, text)) return;
    // The part before the line break is the message: "Open a file\nOpen" gives "Open a file". An
    // id without a string leaves the result empty.
    int nl = text.Find('\n');
    rMessage = nl >= 0 ? text.Left(nl) : text;
}

// The handlers from here on run the default for the message being handled. An override that leaves
// out the base call also leaves out the widget's own reaction, such as the caret moving on a
// click.
int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
// The whole widget counts as client area. An override that answers another part turns left presses
// there into WM_NCLBUTTONDOWN.
LRESULT CWnd::OnNcHitTest(CPoint) { return HTCLIENT; }
void CWnd::OnNcLButtonDown(UINT, CPoint) {}
void CWnd::OnCancelMode() {}
void CWnd::OnCaptureChanged(CWnd*) {}
void CWnd::OnSysColorChange() {}
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) {}
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
UINT CWnd::OnGetDlgCode() { return UINT(Default()); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (pWnd && pWnd != this) {
        // The control may choose its own colours through a reflected message. A brush from it ends
        // the search; null leaves the control with its normal look.
        LRESULT r = pWnd->SendMessage(WM_REFLECT_BASE + WM_CTLCOLORMSGBOX + nCtlColor, reinterpret_cast<WPARAM>(pDC),
                                      reinterpret_cast<LPARAM>(pWnd->GetSafeHwnd()));
        if (r) return reinterpret_cast<HBRUSH>(r);
    }
    return nullptr;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    QWidget* client = ClientWidgetOf(m_hWnd);
    if (!client || !pTarget) return;
    CCmdUI state;
    for (QObject* o : client->children()) {
        auto* cw = qobject_cast<QWidget*>(o);
        CWnd* child = cw ? QlmHandlerOf(cw) : nullptr;
        // Ids outside 1 to 0xFFFE name no command, as with labels that share -1, so those children
        // are skipped.
        if (!child || child->GetDlgCtrlID() <= 0 || child->GetDlgCtrlID() >= 0xFFFF) continue;
        state.m_pOther = child;
        state.m_nID = UINT(child->GetDlgCtrlID());
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    if (QWidget* w = GetWidget()) w->setAcceptDrops(bAccept != FALSE);
}

// The receiver of a drop has to release it; an override that does not call this one must do so
// itself.
void CWnd::OnDropFiles(HDROP hDropInfo) { DragFinish(hDropInfo); }

// The colours a Qt control asks its parent for before it paints.
void QlmApplyCtlColor(CWndNative* native)
{
    CWnd* w = native ? native->handler : nullptr;
    CWnd* parent = w ? w->GetParent() : nullptr;
    if (!parent) return;
    QWidget* widget = native->Widget();
    UINT message = WM_CTLCOLORSTATIC;
    // Picks the message by the kind of widget, as text fields, lists and labels are asked about
    // separately. Any other widget keeps its palette.
    if (widget->inherits("QLineEdit") || widget->inherits("QPlainTextEdit")) message = WM_CTLCOLOREDIT;
    else if (widget->inherits("QListWidget")) message = WM_CTLCOLORLISTBOX;
    else if (!widget->inherits("QLabel")) return;
    // Nothing is drawn with this device context: it carries the text colour to the parent's
    // handler and back, starting with the system colours in case the handler sets none.
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc.SetBkColor(GetSysColor(COLOR_WINDOW));
    auto brush = reinterpret_cast<HBRUSH>(
        parent->SendMessage(message, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(w->GetSafeHwnd())));
    QPalette p = widget->palette();
    // Starts from the application's palette and not the widget's present one, so that a parent
    // which stops answering a brush gets the normal colours back. The text colour counts only
    // together with a brush.
    QPalette wanted = QApplication::palette(widget);
    if (brush) {
        LOGBRUSH lb{};
        if (CBrush* b = CBrush::FromHandle(brush); b && b->GetLogBrush(&lb)) {
            QColor back(GetRValue(lb.lbColor), GetGValue(lb.lbColor), GetBValue(lb.lbColor));
            wanted.setColor(QPalette::Base, back);
            wanted.setColor(QPalette::Window, back);
        }
        COLORREF text = dc.GetTextColor();
        QColor fore(GetRValue(text), GetGValue(text), GetBValue(text));
        wanted.setColor(QPalette::Text, fore);
        wanted.setColor(QPalette::WindowText, fore);
    }
    // Only a change repaints: setting the same palette again would loop.
    if (wanted != p) {
        widget->setPalette(wanted);
        widget->setAutoFillBackground(brush != nullptr);
    }
}

void AfxPumpMessages()
{
    // Posted messages may post others; a bounded number of rounds keeps a
    // message that always posts itself from hanging the caller.
    for (int round = 0; round < 64; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The application object may have gone during the round, and there is nothing left to pump
        // then.
        if (!QCoreApplication::instance()) return;
    }
}

// ---- accelerators ----------------------------------------------------------------------------------

HACCEL LoadAccelerators(UINT nIDResource)
{
    const AcceleratorResource* table = AfxGetResourceHandle()->FindAccelerators(nIDResource);
    // The handle is the address of the resource table itself, so AfxAcceleratorCommand can cast it
    // back. An id without a table gives null, which that function answers with 0.
    return reinterpret_cast<HACCEL>(const_cast<AcceleratorResource*>(table));
}

UINT AfxAcceleratorCommand(HACCEL hAccTable, const MSG* lpMsg)
{
    if (!hAccTable || !lpMsg) return 0;
    const auto* table = reinterpret_cast<const AcceleratorResource*>(hAccTable);
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
    for (const ACCEL& a : table->entries) {
        bool match = false;
        if (a.fVirt & FVIRTKEY) {
            // The modifiers must agree exactly, held and not held: an entry for Ctrl+S does not
            // fire on Ctrl+Shift+S. Entries without FVIRTKEY compare the character of a WM_CHAR
            // and ignore the modifiers.
            match = lpMsg->message == WM_KEYDOWN && lpMsg->wParam == a.key && shift == bool(a.fVirt & FSHIFT) &&
                    control == bool(a.fVirt & FCONTROL) && alt == bool(a.fVirt & FALT);
        } else {
            match = lpMsg->message == WM_CHAR && lpMsg->wParam == a.key;
        }
        // The first match decides. As 0 means no match, an entry with command 0 has no effect.
        if (match) return a.cmd;
    }
    return 0;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg)
{
    if (!hWnd) return 0;
    const UINT cmd = AfxAcceleratorCommand(hAccTable, lpMsg);
    if (!cmd) return 0;
    if (CWnd* target = CWnd::FromHandle(hWnd)) target->SendMessage(WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
    // The key is used up once an entry matches, even if OnCommand finds the command disabled, so
    // it is not typed into a control instead.
    return 1;
}

BOOL AfxPreTranslateMessage(MSG* pMsg)
{
    // The innermost window has the first say, so a dialog can claim a key before its frame's
    // accelerators; the application object comes last.
    for (CWnd* w = CWnd::FromHandle(pMsg->hwnd); w; w = w->GetParent())
        if (w->PreTranslateMessage(pMsg)) return TRUE;
    extern BOOL AfxAppPreTranslateMessage(MSG * pMsg);
    return AfxAppPreTranslateMessage(pMsg);
}

// ---- fonts, device contexts, placement -------------------------------------------------------------

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // Only the pointer is kept, so the font object must live as long as anyone reads m_pFont.
    m_pFont = pFont;
    QWidget* w = GetWidget();
    LOGFONT lf{};
    if (w && pFont && pFont->GetLogFont(&lf)) {
        // A negative height gives the character size directly: -12 means 12 pixels. A positive one
        // is used as it stands, and 0 takes 13.
        int pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight ? lf.lfHeight : 13;
        w->setFont(GdiQFont(lf, pixels));
    }
    if (bRedraw) Invalidate();
}

CDC* CWnd::GetDC()
{
    // The window owns the device context until ReleaseDC gets the same pointer. One that is not
    // released stays in the list and goes with the window object.
    m_dcs.push_back(std::make_unique<CClientDC>(this));
    return m_dcs.back().get();
}

int CWnd::ReleaseDC(CDC* pDC)
{
    for (auto it = m_dcs.begin(); it != m_dcs.end(); ++it)
        if (it->get() == pDC) {
            m_dcs.erase(it);
            return 1;
        }
    return 0;
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    if (QWidget* w = GetWidget()) w->setUpdatesEnabled(bRedraw != FALSE);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    QWidget* w = OuterWidget(GetWidget());
    if (!w) return;
    // The given owner comes first, then the parent, then the owner set for the window.
    CWnd* owner = pAlternateOwner ? pAlternateOwner : GetParent() ? GetParent() : GetOwner();
    QWidget* o = owner ? owner->GetWidget() : nullptr;
    QRect area;
    if (!w->isWindow()) {
        // A child is centred in the coordinates of its parent, so the area starts at 0, 0.
        if (o) area = o->rect();
    } else {
        // Over the owner while it can be seen, else over the screen; a window
        // stays on the screen's free area where it fits.
        QScreen* screen = o && o->window()->isVisible() && !o->window()->isMinimized() ? o->screen() : w->screen();
        if (o && o->window()->isVisible() && !o->window()->isMinimized())
            area = QRect(o->mapToGlobal(QPoint(0, 0)), o->size());
        else if (screen)
            area = screen->availableGeometry();
        // A 200 by 100 window over an area at 100, 100 of 800 by 600 has the centre 499, 399 and
        // so lands at 399, 349.
        QRect target(area.center() - QPoint(w->width() / 2, w->height() / 2), w->size());
        if (screen && !area.isEmpty()) {
            const QRect free = screen->availableGeometry();
            // Pulls the window back from the right edge first and the left edge last: on a screen
            // from 0 to 1919, a 300 wide window at 1700 moves to 1620. One wider than the screen
            // keeps its left edge in view.
            target.moveLeft(std::max(free.left(), std::min(target.left(), free.right() + 1 - target.width())));
            target.moveTop(std::max(free.top(), std::min(target.top(), free.bottom() + 1 - target.height())));
        }
        // The client area is placed, as the owner's is measured, whatever frame
        // the window system adds around both.
        if (!area.isEmpty()) SetWidgetGeometry(w, target);
        return;
    }
    if (area.isEmpty()) return;
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

void CWnd::BringWindowToTop()
{
    if (QWidget* w = OuterWidget(GetWidget())) w->raise();
}

BOOL CWnd::SetForegroundWindow()
{
    QWidget* w = GetWidget();
    if (!w) return FALSE;
    w->window()->raise();
    w->window()->activateWindow();
    return TRUE;
}

BOOL CWnd::IsIconic() const
{
    QWidget* w = OuterWidget(GetWidget());
    return w && w->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* w = OuterWidget(GetWidget());
    return w && w->isMaximized();
}

// ---- relations ------------------------------------------------------------------------------------------

namespace {

std::vector<CWnd*> Siblings(const CWnd* w)
{
    std::vector<CWnd*> out;
    QWidget* me = OuterWidget(w->GetWidget());
    QWidget* parent = me ? me->parentWidget() : nullptr;
    if (!parent) return out;
    // In the order of the parent's child list, with the window itself included. An MDI frame
    // stands for the window inside it, since the frame has no handler.
    for (QObject* o : parent->children())
        if (auto* cw = qobject_cast<QWidget*>(o))
            if (CWnd* h = QlmHandlerOf(cw->inherits("QMdiSubWindow") ? static_cast<QMdiSubWindow*>(cw)->widget() : cw))
                out.push_back(h);
    return out;
}

} // namespace

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    switch (nCmd) {
    case GW_CHILD: {
        QWidget* client = ClientWidgetOf(m_hWnd);
        if (!client) return nullptr;
        for (QObject* o : client->children())
            if (auto* cw = qobject_cast<QWidget*>(o))
                if (CWnd* h = QlmHandlerOf(cw)) return h;
        return nullptr;
    }
    case GW_OWNER: return m_pOwner;
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        std::vector<CWnd*> s = Siblings(this);
        if (s.empty()) return nullptr;
        if (nCmd == GW_HWNDFIRST) return s.front();
        if (nCmd == GW_HWNDLAST) return s.back();
        // Compared by handle, so an attached object finds its place through the owner of the
        // window. Past either end the answer is null, without wrapping round.
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i]->GetSafeHwnd() == m_hWnd) {
                if (nCmd == GW_HWNDNEXT) return i + 1 < s.size() ? s[i + 1] : nullptr;
                return i > 0 ? s[i - 1] : nullptr;
            }
        return nullptr;
    }
    default: return nullptr;
    }
}

BOOL CWnd::IsChild(const CWnd* pWnd) const
{
    QWidget* me = GetWidget();
    QWidget* other = pWnd ? pWnd->GetWidget() : nullptr;
    return me && other && other != me && me->isAncestorOf(other);
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL) const
{
    QWidget* me = GetWidget();
    if (!me) return nullptr;
    // Searches all levels, unlike GetDlgItem, and never answers the window itself.
    for (QWidget* w : me->findChildren<QWidget*>())
        if (CWnd* h = QlmHandlerOf(w); h && h->GetDlgCtrlID() == nID && h != this) return h;
    return nullptr;
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    QWidget* client = ClientWidgetOf(m_hWnd);
    if (!client) return nullptr;
    std::vector<CWnd*> stops;
    for (QObject* o : client->children())
        if (auto* cw = qobject_cast<QWidget*>(o))
            if (CWnd* h = QlmHandlerOf(cw); h && (h->GetStyle() & WS_TABSTOP) && cw->isEnabled() && !cw->isHidden())
                stops.push_back(h);
    if (stops.empty()) return nullptr;
    std::size_t at = stops.size();
    for (std::size_t i = 0; i < stops.size(); ++i)
        if (pWndCtl && stops[i]->GetSafeHwnd() == pWndCtl->GetSafeHwnd()) at = i;
    // With no starting control, or one that is not a tab stop, the search begins at the end it
    // would come from: the first going forward, the last going back.
    if (at == stops.size()) return bPrevious ? stops.back() : stops.front();
    // Wraps round at both ends: with three stops, the one before index 0 is (0 + 2) % 3 = 2.
    // Adding the count first keeps the unsigned number from going below zero.
    std::size_t next = bPrevious ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    return stops[next];
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    QWidget* w = OuterWidget(GetWidget());
    if (!w || !lpwndpl) return FALSE;
    QRect normal = w->isMaximized() || w->isMinimized() ? w->normalGeometry() : w->geometry();
    // Qt may know no normal geometry for a window that was never shown at its normal size; the
    // present one serves then.
    if (normal.isEmpty()) normal = w->geometry();
    lpwndpl->showCmd = UINT(w->isMinimized() ? SW_SHOWMINIMIZED : w->isMaximized() ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    lpwndpl->rcNormalPosition = CRect(normal.left(), normal.top(), normal.right() + 1, normal.bottom() + 1);
    return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    QWidget* w = OuterWidget(GetWidget());
    if (!w || !lpwndpl) return FALSE;
    CRect r(lpwndpl->rcNormalPosition);
    // The normal rectangle is set before the state, so a maximized window has a size to go back
    // to. An empty rectangle leaves the present one.
    if (!r.IsRectEmpty()) SetWidgetGeometry(w, QRect(r.left, r.top, r.Width(), r.Height()));
    switch (int(lpwndpl->showCmd)) {
    case SW_SHOWMAXIMIZED: w->showMaximized(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: w->showMinimized(); break;
    case SW_HIDE: w->hide(); break;
    default:
        // Restores a maximized or minimized window and otherwise does nothing: a hidden window is
        // not shown by this branch.
        if (w->isMaximized() || w->isMinimized()) w->showNormal();
        break;
    }
    return TRUE;
}
