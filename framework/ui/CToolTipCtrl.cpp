/*
 * Turns relayed mouse messages into a delayed QToolTip. RelayEvent finds the tool under the
 * pointer, keeps its index in m_pending and the screen position in m_at, and starts a single-shot
 * timer whose timeout calls Show; Pop stops the timer and hides the tip. Create has to come first,
 * since AddTool and RelayEvent do nothing without a parent. AfxSetWindowTip stands apart: it works
 * on a widget's own Qt tip and uses no control.
 */
#include "framework/ui/CToolTipCtrl.h"

#include "framework/ui/CMenu.h"

#include <algorithm>

#include <QCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl() { Pop(); }

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD)
{
    // A second call fails once a parent is set, so the timer and its connection are made once.
    if (!pParentWnd || m_pParent) return FALSE;
    m_pParent = pParentWnd;
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    // Capturing this is sound because the control owns the timer: the connection ends with it.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Show(); });
    return TRUE;
}

int CToolTipCtrl::FindTool(CWnd* pWnd, UINT_PTR nIDTool) const
{
    for (std::size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].wnd == pWnd && m_tools[i].id == nIDTool) return int(i);
    return -1;
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool)
{
    if (!m_pParent || !pWnd) return FALSE;
    // A null rectangle is stored empty, which ToolAt reads as the whole client area; a null text
    // becomes an empty one, which Show does not display.
    Tool tool{pWnd, nIDTool, lpRectTool ? CRect(*lpRectTool) : CRect(), lpszText ? lpszText : ""};
    const int found = FindTool(pWnd, nIDTool);
    // Window and id together are the key. Replacing in place keeps the other indices, m_pending
    // among them, valid.
    if (found >= 0) m_tools[std::size_t(found)] = tool;
    else m_tools.push_back(tool);
    return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool)
{
    const int found = FindTool(pWnd, nIDTool);
    if (found < 0) return;
    // Erasing shifts the later indices, so the tip and m_pending are dropped first; the next mouse
    // move finds its tool anew.
    Pop();
    m_pending = -1;
    m_tools.erase(m_tools.begin() + found);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool)
{
    const int found = FindTool(pWnd, nIDTool);
    if (found < 0) return;
    const CString text = lpszText ? lpszText : "";
    if (m_tools[std::size_t(found)].text == text) return;
    m_tools[std::size_t(found)].text = text;
    if (m_showing && m_pending == found) {
        // The tip follows its text: replaced, or gone when empty.
        if (text.IsEmpty()) Pop();
        else Show();
    }
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const
{
    str.Empty();
    for (const Tool& t : m_tools)
        if (t.wnd == pWnd && t.id == nIDTool) str = t.text;
}

void CToolTipCtrl::Activate(BOOL bActivate)
{
    m_bActive = bActivate;
    if (!bActivate) Pop();
}

void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime)
{
    if (dwDuration == TTDT_AUTOMATIC || dwDuration == TTDT_INITIAL) m_delay = std::max(iTime, 0);
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth)
{
    const int old = m_maxWidth;
    m_maxWidth = iWidth;
    return old;
}

int CToolTipCtrl::ToolAt(HWND hwnd, CPoint point) const
{
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& t = m_tools[i];
        // Several tools may share a window; where their areas overlap, the one added first wins.
        if (!t.wnd || t.wnd->GetSafeHwnd() != hwnd) continue;
        CRect area = t.rect;
        if (area.IsRectEmpty()) t.wnd->GetClientRect(&area);
        if (area.PtInRect(point)) return int(i);
    }
    return -1;
}

void CToolTipCtrl::RelayEvent(MSG* lpMsg)
{
    if (!lpMsg || !m_pParent) return;
    switch (lpMsg->message) {
    case WM_MOUSEMOVE: {
        // The halves are signed: 0xFFFB is -5, a point left of or above the client area.
        const CPoint point(short(LOWORD(lpMsg->lParam)), short(HIWORD(lpMsg->lParam)));
        const int tool = ToolAt(lpMsg->hwnd, point);
        CPoint screen = point;
        if (tool >= 0) m_tools[std::size_t(tool)].wnd->ClientToScreen(&screen);
        if (tool != m_pending) {
            Pop();
            m_pending = tool;
        }
        m_at = screen;
        // While the tip shows, moves inside the same tool neither restart the delay nor shift the
        // tip.
        if (m_pending < 0 || !m_bActive || m_showing) return;
        if (m_delay == 0) Show();
        else m_timer->start(m_delay);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        Pop();
        // Forgetting the tool makes the next move over it count as an entry, with a fresh delay.
        m_pending = -1;
        return;
    default: return;
    }
}

void CToolTipCtrl::Show()
{
    // Checked again here because a menu may have opened while the timer ran.
    if (m_pending < 0 || !m_bActive || AfxIsMenuOpen()) return;
    const Tool& tool = m_tools[std::size_t(m_pending)];
    QWidget* widget = tool.wnd ? tool.wnd->GetWidget() : nullptr;
    if (tool.text.IsEmpty() || !widget) return;
    // Plain text (a stereotype's "<<...>>" is no markup); its line breaks break the tip's lines.
    const QString plain = QString::fromUtf8(tool.text.GetString());
    const QString text = Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpacePre) : plain;
    // Below and right of the pointer, as tips sit.
    QToolTip::showText(QPoint(m_at.x, m_at.y) + QPoint(2, 16), text, widget, QRect(), 60 * 60 * 1000);
    m_showing = true;
}

void CToolTipCtrl::Pop()
{
    // The timer is null until Create, and the destructor calls this too. m_pending stays, so
    // callers that need it cleared do so themselves.
    if (m_timer) m_timer->stop();
    if (m_showing) QToolTip::hideText();
    m_showing = false;
}

BOOL CToolTipCtrl::IsShowing() const { return m_showing; }

void AfxSetWindowTip(CWnd* pWnd, const CString& tip)
{
    QWidget* widget = pWnd ? pWnd->GetWidget() : nullptr;
    if (!widget) return;
    const QString text = QString::fromUtf8(tip.GetString());
    if (widget->toolTip() == text) return;
    widget->setToolTip(text);
    // A tip showing, or still fading in, belongs to the part the pointer left.
    if (!QToolTip::isVisible() && QToolTip::text().isEmpty()) return;
    if (text.isEmpty() || AfxIsMenuOpen()) QToolTip::hideText();
    else QToolTip::showText(QCursor::pos(), text, widget);
}
