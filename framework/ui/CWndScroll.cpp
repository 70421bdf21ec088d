// The window's own scroll bars (WS_HSCROLL, WS_VSCROLL) and ScrollWindow.
#include "framework/ui/CWnd.h"
#include "framework/ui/WndBridge.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

namespace {

QScrollBar* Bar(CWndNative* native, int nBar)
{
    return native ? static_cast<QScrollBar*>(native->scrollBars[nBar]) : nullptr;
}

} // namespace

// Brings the real bar in line with m_scroll[nBar], creating it the first time it has to show. Only
// the object that handles the handle's messages gets past the first check, so a wrapper that
// merely shares the handle touches no bar.
void CWnd::ApplyScrollBar(int nBar)
{
    CWnd* h = FromHandle(m_hWnd);
    if (h != this || !m_pNative) return;
    DWORD style = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    ScrollState& st = m_scroll[nBar];
    const SCROLLINFO& si = st.info;
    int page = int(si.nPage);
    // Both ends of the range count as positions: 0..99 holds 100 of them, so a page of 100 needs
    // no bar and a page of 99 does. Page 0 means no page was set, and then a range with more than
    // one position is enough.
    bool needed = si.nMax > si.nMin && (page == 0 || si.nMax - si.nMin + 1 > page);
    // The style bit is required even for a forced bar. A forced bar whose range fits its page
    // shows disabled, through setEnabled(needed) below.
    bool show = (m_dwStyle & style) && (needed || st.forced);
    QScrollBar* bar = Bar(m_pNative, nBar);
    // A bar made now counts as hidden until shown below, whatever Qt reports
    // for a new child of a visible window.
    bool wasShown = bar && !bar->isHidden();
    if (!bar && show) {
        bar = new QScrollBar(nBar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, m_pNative->Widget());
        m_pNative->scrollBars[nBar] = bar;
        // The window decides where the bar goes: actions become messages and
        // the bar keeps the position the window last set.
        QObject::connect(bar, &QAbstractSlider::actionTriggered, [bar, nBar](int action) {
            auto* native = static_cast<CWndNative*>(bar->parentWidget()->property("qlm_native").value<void*>());
            CWnd* w = native ? native->handler : nullptr;
            if (!w) return;
            // The window may go in its handler while the bar is inside its own signal.
            QlmBusyScope busy(bar->parentWidget());
            UINT code = SB_ENDSCROLL;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
            case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
            case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
            case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
            case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
            case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
            case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
            default: return;
            }
            // Qt has already moved sliderPosition for the action but not yet value, so this is the
            // position the action asks for. It must be read before the next line puts the slider
            // back.
            int track = bar->sliderPosition();
            if (code != SB_THUMBTRACK) bar->setSliderPosition(bar->value()); // the window moves it
            // The message has room for only the low 16 bits of the position; during a drag,
            // GetScrollInfo with SIF_TRACKPOS gives the full number.
            w->SendMessage(nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(WORD(code), WORD(track)), 0);
        });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, [bar, nBar] {
            auto* native = static_cast<CWndNative*>(bar->parentWidget()->property("qlm_native").value<void*>());
            CWnd* w = native ? native->handler : nullptr;
            if (!w) return;
            QlmBusyScope busy(bar->parentWidget());
            UINT msg = nBar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
            int track = bar->sliderPosition();
            w->SendMessage(msg, MAKEWPARAM(WORD(SB_THUMBPOSITION), WORD(track)), 0);
            // The handler of the first message may have ended or replaced the window object, so w
            // is used again only while it is still the handler. The same holds after the second
            // message.
            if (native->handler != w) return;
            w->SendMessage(msg, MAKEWPARAM(WORD(SB_ENDSCROLL), 0), 0);
            if (native->handler != w) return;
            // A position the window did not take springs back.
            bar->setSliderPosition(w->GetScrollPos(nBar));
        });
    }
    if (!bar) return;
    {
        QSignalBlocker block(bar);
        // Qt's maximum is the last position the thumb can reach, not the end of the content: range
        // 0..99 with page 10 gives 99 - 9 = 90. A page larger than the range would give less than
        // nMin, so nMin is the floor, which std::clamp below also relies on.
        int maxPos = std::max(si.nMin, si.nMax - std::max(page - 1, 0));
        bar->setRange(si.nMin, maxPos);
        bar->setPageStep(std::max(page, 1));
        bar->setSingleStep(1);
        bar->setValue(std::clamp(si.nPos, si.nMin, maxPos));
        bar->setEnabled(needed);
    }
    bar->setVisible(show);
    // Laying out only on a change of visibility matters because it can send WM_SIZE: a size
    // handler that sets the scroll range again comes back here, and goes no further while the bar
    // stays as it is.
    if (wasShown != show) LayoutScrollBars();
}

void CWnd::LayoutScrollBars()
{
    CWnd* h = FromHandle(m_hWnd);
    if (h != this || !m_pNative) return;
    QWidget* w = m_pNative->Widget();
    QScrollBar* v = Bar(m_pNative, SB_VERT);
    QScrollBar* hb = Bar(m_pNative, SB_HORZ);
    // isHidden, unlike isVisible, gives the right answer before the window itself is on screen, so
    // the bars are placed then too.
    bool showV = v && !v->isHidden(), showH = hb && !hb->isHidden();
    int extent = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // When both bars show, each leaves the corner free. In a 200 x 100 window with extent 16, the
    // vertical bar is 84 high at x 184 and the horizontal one 184 wide at y 84.
    if (showV) v->setGeometry(w->width() - extent, 0, extent, w->height() - (showH ? extent : 0));
    if (showH) hb->setGeometry(0, w->height() - extent, w->width() - (showV ? extent : 0), extent);
    // A size change the bars made is the client's too.
    CRect client;
    GetClientRect(&client);
    // While m_lastSize still has its starting value of (-1, -1), no size message is sent from
    // here.
    if (client.Size() != m_lastSize && m_lastSize != CSize(-1, -1))
        DispatchFromNative(WM_SIZE, SIZE_RESTORED, MAKELPARAM(WORD(client.Width()), WORD(client.Height())), nullptr,
                           false);
}

// Fields not named in fMask keep their stored values, so range, page and position can be set in
// separate calls. The state is kept even when there is no widget yet, as ApplyScrollBar then just
// returns.
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL)
{
    if ((nBar != SB_HORZ && nBar != SB_VERT) || !lpScrollInfo) return FALSE;
    ScrollState& st = m_scroll[nBar];
    SCROLLINFO& si = st.info;
    if (lpScrollInfo->fMask & SIF_RANGE) {
        si.nMin = lpScrollInfo->nMin;
        si.nMax = lpScrollInfo->nMax;
    }
    if (lpScrollInfo->fMask & SIF_PAGE) si.nPage = lpScrollInfo->nPage;
    if (lpScrollInfo->fMask & SIF_POS) si.nPos = lpScrollInfo->nPos;
    // Stays set for later calls without the flag, until ShowScrollBar with FALSE clears it.
    if (lpScrollInfo->fMask & SIF_DISABLENOSCROLL) st.forced = true;
    // The position stays within the range the page allows.
    int maxPos = std::max(si.nMin, si.nMax - std::max(int(si.nPage) - 1, 0));
    // Runs on every call, so a new range or page can also move the position: at 95 in 0..99,
    // setting a page of 10 brings it to 90.
    si.nPos = std::clamp(si.nPos, si.nMin, maxPos);
    ApplyScrollBar(nBar);
    return TRUE;
}

// nMask alone selects what is filled in; the caller's fMask is overwritten with it.
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) const
{
    if ((nBar != SB_HORZ && nBar != SB_VERT) || !lpScrollInfo) return FALSE;
    const SCROLLINFO& si = m_scroll[nBar].info;
    lpScrollInfo->fMask = nMask;
    if (nMask & SIF_RANGE) {
        lpScrollInfo->nMin = si.nMin;
        lpScrollInfo->nMax = si.nMax;
    }
    if (nMask & SIF_PAGE) lpScrollInfo->nPage = si.nPage;
    if (nMask & SIF_POS) lpScrollInfo->nPos = si.nPos;
    if (nMask & SIF_TRACKPOS) {
        // During a drag the slider can be ahead of the stored position, which changes only when
        // the window sets it. Without a bar the two are the same.
        QScrollBar* bar = m_pNative ? Bar(m_pNative, nBar) : nullptr;
        lpScrollInfo->nTrackPos = bar ? bar->sliderPosition() : si.nPos;
    }
    return TRUE;
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    int old = GetScrollPos(nBar);
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = nPos;
    // The position is clamped there, so a later GetScrollPos may differ from nPos. For a bar other
    // than the two, nothing is stored and the result is 0.
    SetScrollInfo(nBar, &si, bRedraw);
    return old;
}

int CWnd::GetScrollPos(int nBar) const
{
    return (nBar == SB_HORZ || nBar == SB_VERT) ? m_scroll[nBar].info.nPos : 0;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    for (int b : {SB_HORZ, SB_VERT})
        if (nBar == b || nBar == SB_BOTH) SetScrollInfo(b, &si, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const
{
    if (nBar != SB_HORZ && nBar != SB_VERT) return;
    if (lpMinPos) *lpMinPos = m_scroll[nBar].info.nMin;
    if (lpMaxPos) *lpMaxPos = m_scroll[nBar].info.nMax;
}

// The highest position SetScrollInfo will store, by the same sum.
int CWnd::GetScrollLimit(int nBar) const
{
    if (nBar != SB_HORZ && nBar != SB_VERT) return 0;
    const SCROLLINFO& si = m_scroll[nBar].info;
    return std::max(si.nMin, si.nMax - std::max(int(si.nPage) - 1, 0));
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    for (int b : {SB_HORZ, SB_VERT}) {
        if (int(nBar) != b && nBar != UINT(SB_BOTH)) continue;
        DWORD style = b == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        // Hiding takes the style bit away, so later range changes cannot bring the bar back until
        // it is shown here again.
        if (bShow) m_dwStyle |= style;
        else m_dwStyle &= ~style;
        m_scroll[b].forced = bShow != FALSE;
        ApplyScrollBar(b);
    }
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    CWnd* h = FromHandle(m_hWnd);
    CWndNative* native = h ? h->m_pNative : nullptr;
    if (!native) return;
    CRect client;
    GetClientRect(&client);
    CRect area = lpRect ? CRect(*lpRect) : client;
    if (lpClipRect) area &= CRect(*lpClipRect);
    if (native->OwnsPainting() && !native->backing.isNull()) {
        QRect r(area.left, area.top, area.Width(), area.Height());
        // Source and target overlap in the same image, so the pixels are copied out before being
        // drawn at their new place.
        QImage copy = native->backing.copy(r);
        QPainter p(&native->backing);
        p.setClipRect(r);
        p.drawImage(r.topLeft() + QPoint(xAmount, yAmount), copy);
        // What moved in from outside is painted anew.
        QRegion uncovered(r);
        // Scrolling a 100 x 100 area by yAmount -10 leaves rows 90 to 99 uncovered, and only those
        // join the dirty region. The widget update below covers the whole area, since its whole
        // picture has shifted.
        uncovered -= r.translated(xAmount, yAmount);
        native->dirty += uncovered;
        native->Widget()->update(r);
    } else {
        // There is no backing image to shift here, so the whole window is repainted.
        Invalidate();
    }
    // Child windows move with the content when the whole client scrolls.
    if (!lpRect && !lpClipRect)
        for (QObject* o : native->ClientWidget()->children())
            if (auto* cw = qobject_cast<QWidget*>(o); cw && QlmHandlerOf(cw)) cw->move(cw->pos() + QPoint(xAmount, yAmount));
}
