/*
 * Keeps one caret for the whole program, drawn as a small black widget inside the owner window's
 * client widget. The functions change a single shared state and then call Refresh, which alone
 * places the box and decides whether it shows; a timer flips the blink phase the same way. A caret
 * must be created before it can be moved or shown, and it starts hidden, so a ShowCaret has to
 * follow. The CWnd members pass their own handle to the global functions. System metrics, the beep
 * and the splitter width are answered here too, partly from the Qt style.
 */
#include "framework/ui/Caret.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/WndBridge.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>

namespace {

struct CaretState
{
    // These pointers turn null when Qt deletes their objects, so a caret whose window is destroyed
    // simply reads as no caret.
    QPointer<QWidget> owner;
    QPointer<QWidget> box;
    QPointer<QTimer> blink;
    QPoint pos;
    QSize size;
    int hideCount = 1; // created hidden
    UINT blinkTime = 530;
    bool on = true;
};

CaretState& Caret()
{
    static CaretState s;
    return s;
}

void Refresh()
{
    CaretState& c = Caret();
    if (!c.box) return;
    c.box->setGeometry(QRect(c.pos, c.size));
    c.box->setVisible(c.hideCount == 0 && c.on && !c.size.isEmpty());
}

QWidget* ClientOf(HWND hWnd)
{
    QWidget* w = CWnd::WidgetOf(hWnd);
    auto* native = w ? static_cast<CWndNative*>(w->property("qlm_native").value<void*>()) : nullptr;
    return native ? native->ClientWidget() : w;
}

} // namespace

BOOL CreateCaret(HWND hWnd, HANDLE, int nWidth, int nHeight)
{
    QWidget* client = ClientOf(hWnd);
    if (!client) return FALSE;
    // The client was checked first, so a call with a bad handle leaves the existing caret alone.
    DestroyCaret();
    CaretState& c = Caret();
    c.owner = CWnd::WidgetOf(hWnd);
    auto* box = new QWidget(client);
    // Clicks on the caret must reach the window beneath it.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, Qt::black);
    box->setPalette(p);
    c.box = box;
    c.size = QSize(std::max(nWidth, 0), std::max(nHeight, 0));
    c.pos = QPoint(0, 0);
    c.hideCount = 1;
    c.on = true;
    // As a child of the box the timer is deleted with it, so blinking cannot outlive the caret.
    c.blink = new QTimer(box);
    QObject::connect(c.blink, &QTimer::timeout, [] {
        Caret().on = !Caret().on;
        Refresh();
    });
    c.blink->start(int(c.blinkTime));
    Refresh();
    return TRUE;
}

BOOL DestroyCaret()
{
    CaretState& c = Caret();
    if (!c.box) return FALSE;
    delete c.box.data();
    c.box = nullptr;
    c.blink = nullptr;
    c.owner = nullptr;
    c.size = QSize();
    c.hideCount = 1;
    return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
    CaretState& c = Caret();
    if (!c.box || (hWnd && CWnd::WidgetOf(hWnd) != c.owner)) return FALSE;
    // Hides add up: after two HideCaret calls on a shown caret, two ShowCaret calls are needed.
    // Extra shows are not saved up, as the count stops at 0.
    if (c.hideCount > 0) --c.hideCount;
    c.on = true;
    Refresh();
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    CaretState& c = Caret();
    if (!c.box || (hWnd && CWnd::WidgetOf(hWnd) != c.owner)) return FALSE;
    ++c.hideCount;
    Refresh();
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    CaretState& c = Caret();
    if (!c.box) return FALSE;
    c.pos = QPoint(x, y);
    // Starts the lit phase at once, so a caret that keeps moving stays in view.
    c.on = true;
    Refresh();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT lpPoint)
{
    if (!lpPoint || !Caret().box) return FALSE;
    lpPoint->x = Caret().pos.x();
    lpPoint->y = Caret().pos.y();
    return TRUE;
}

UINT GetCaretBlinkTime() { return Caret().blinkTime; }

BOOL SetCaretBlinkTime(UINT uMSeconds)
{
    // Zero selects the default of 530. The value outlasts the caret and applies to the next one
    // made.
    Caret().blinkTime = uMSeconds ? uMSeconds : 530;
    if (Caret().blink) Caret().blink->start(int(Caret().blinkTime));
    return TRUE;
}

HWND AfxGetCaretOwner() { return reinterpret_cast<HWND>(Caret().owner.data()); }

SIZE AfxGetCaretSize() { return SIZE{Caret().size.width(), Caret().size.height()}; }

// Ignores the blink phase, so it is TRUE in the dark half as well.
BOOL AfxIsCaretShown() { return Caret().box && Caret().hideCount == 0; }

void MessageBeep(UINT) { QApplication::beep(); }

int AfxGetSplitterHandleWidth()
{
    QStyle* style = QApplication::instance() ? QApplication::style() : nullptr;
    return style ? style->pixelMetric(QStyle::PM_SplitterWidth) : 6;
}

// Bar and caption sizes follow the Qt style and the screen size the primary screen; the others,
// apart from the drag distance, are fixed. An index not listed gives 0.
int GetSystemMetrics(int nIndex)
{
    QStyle* style = QApplication::style();
    QScreen* screen = QGuiApplication::primaryScreen();
    switch (nIndex) {
    case SM_CXSCREEN: return screen ? screen->geometry().width() : 0;
    case SM_CYSCREEN: return screen ? screen->geometry().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
    case SM_CYCAPTION: return style ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return QApplication::startDragDistance();
    default: return 0;
    }
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight) { ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight); }

void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }

void CWnd::HideCaret() { ::HideCaret(m_hWnd); }

// Being static, it moves the current caret whichever window owns it.
void CWnd::SetCaretPos(POINT point) { ::SetCaretPos(point.x, point.y); }

CPoint CWnd::GetCaretPos()
{
    CPoint p;
    ::GetCaretPos(&p);
    return p;
}
