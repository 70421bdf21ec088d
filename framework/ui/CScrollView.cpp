/*
 * Scrolls a view in pixels while its callers speak logical units. SetScrollSizes converts the
 * sizes once into device units; from then on the scroll bars themselves hold the position, and no
 * field copies it. Bar messages go through OnScroll and the wheel straight to OnScrollBy, which
 * clamps and passes the target to ScrollToDevicePosition, where the bars and the window contents
 * move together. OnPrepareDC then shifts the drawing origin by the same position, so painting
 * matches what was scrolled.
 */
#include "framework/ui/CScrollView.h"

#include "framework/gdi/CDC.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CScrollView, CView)

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

// Logical sizes of a mapping mode in pixels of the screen.
CSize ToDevice(int nMapMode, SIZE size)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(nMapMode);
    CSize s(size);
    dc.LPtoDP(&s);
    // In mapping modes whose y axis points up, a positive logical height converts to a negative
    // one; only the extent counts here.
    return CSize(std::abs(s.cx), std::abs(s.cy));
}

} // namespace

int CScrollView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    ModifyStyle(0, WS_HSCROLL | WS_VSCROLL);
    return CView::OnCreate(lpCreateStruct);
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = std::max<LONG>(1, m_pageDev.cx / 10);
    if (m_lineDev.cy == 0) m_lineDev.cy = std::max<LONG>(1, m_pageDev.cy / 10);
    ModifyStyle(0, WS_HSCROLL | WS_VSCROLL);
    // The sizes may be set before the window exists; OnSize then brings the bars up to date.
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const { return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT)); }

CPoint CScrollView::GetScrollPosition() const
{
    // The bars count pixels downwards, so in a mode whose y axis points up a view scrolled down
    // reports a negative logical y. ScrollToPosition takes the same sign back.
    CPoint pt = GetDeviceScrollPosition();
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(m_nMapMode);
    dc.DPtoLP(&pt);
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(m_nMapMode);
    CPoint dev(pt);
    dc.LPtoDP(&dev);
    ScrollToDevicePosition(dev);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    CPoint now = GetDeviceScrollPosition();
    CPoint to(std::clamp<LONG>(ptDev.x, 0, std::max<LONG>(0, GetScrollLimit(SB_HORZ))),
              std::clamp<LONG>(ptDev.y, 0, std::max<LONG>(0, GetScrollLimit(SB_VERT))));
    // Without its bar a direction stays at the origin, whatever was asked for.
    if (!(GetStyle() & WS_HSCROLL)) to.x = 0;
    if (!(GetStyle() & WS_VSCROLL)) to.y = 0;
    SetScrollPos(SB_HORZ, to.x);
    SetScrollPos(SB_VERT, to.y);
    // Read back, because the bar may have settled on another value than the one set. The contents
    // must move by the distance really travelled: from 0 to 30 they shift by -30.
    to = GetDeviceScrollPosition();
    if (to != now) ScrollWindow(now.x - to.x, now.y - to.y);
}

void CScrollView::UpdateBars()
{
    if (!m_hWnd) return;
    // Twice: one bar appearing narrows the room for the other.
    for (int round = 0; round < 2; ++round)
    for (int bar : {SB_HORZ, SB_VERT}) {
        CRect client;
        GetClientRect(&client);
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE;
        si.nMin = 0;
        // The range includes its last value, hence the - 1: 500 pixels in a 200 pixel window give
        // nMax 499 and a last position of 499 - 199 = 300.
        si.nMax = std::max<LONG>(0, (bar == SB_HORZ ? m_totalDev.cx : m_totalDev.cy) - 1);
        si.nPage = UINT(std::max<LONG>(0, bar == SB_HORZ ? client.Width() : client.Height()));
        // A window that grows can lower the limit and pull the position back; the contents have to
        // follow it.
        CPoint before = GetDeviceScrollPosition();
        SetScrollInfo(bar, &si);
        CPoint after = GetDeviceScrollPosition();
        if (before != after) ScrollWindow(before.x - after.x, before.y - after.y);
    }
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    pDC->SetMapMode(m_nMapMode);
    // At position 30 the origin is -30, so the row 30 pixels down lands on the top edge. A printed
    // page does not depend on the scroll position.
    if (!pDC->IsPrinting()) pDC->SetViewportOrg(-GetDeviceScrollPosition());
    CView::OnPrepareDC(pDC, pInfo);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    CPoint pt = GetDeviceScrollPosition();
    CPoint original = pt;
    // Changes one coordinate by one scroll code. Codes without a case, among them the 0xFF filler
    // for the other direction, leave the value alone. Results may lie out of range here, as
    // OnScrollBy clamps them.
    auto step = [&](BYTE code, LONG& value, LONG line, LONG page, int bar) {
        switch (code) {
        case SB_TOP: value = 0; break;
        case SB_BOTTOM: value = LONG(GetScrollLimit(bar)); break;
        case SB_LINEUP: value -= line; break;
        case SB_LINEDOWN: value += line; break;
        case SB_PAGEUP: value -= page; break;
        case SB_PAGEDOWN: value += page; break;
        case SB_THUMBTRACK: {
            SCROLLINFO si;
            GetScrollInfo(bar, &si, SIF_TRACKPOS);
            // The tracked position comes from the bar in full width; the one in a scroll message
            // has only 16 bits.
            value = si.nTrackPos;
            (void)nPos;
            break;
        }
        default: break;
        }
    };
    step(LOBYTE(nScrollCode), pt.x, m_lineDev.cx, m_pageDev.cx, SB_HORZ);
    step(HIBYTE(nScrollCode), pt.y, m_lineDev.cy, m_pageDev.cy, SB_VERT);
    return OnScrollBy(CSize(pt.x - original.x, pt.y - original.y), bDoScroll);
}

// Returns whether the clamped target differs from the present position. With bDoScroll FALSE it
// answers that question and moves nothing.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    CPoint now = GetDeviceScrollPosition();
    CPoint to(std::clamp<LONG>(now.x + sizeScroll.cx, 0, std::max<LONG>(0, GetScrollLimit(SB_HORZ))),
              std::clamp<LONG>(now.y + sizeScroll.cy, 0, std::max<LONG>(0, GetScrollLimit(SB_VERT))));
    if (to == now) return FALSE;
    if (bDoScroll) ScrollToDevicePosition(to);
    return TRUE;
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    // The other byte 0xFF: no vertical move.
    OnScroll(MAKEWORD(BYTE(nSBCode), 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    OnScroll(MAKEWORD(0xFF, BYTE(nSBCode)), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // One notch forward is 120, which gives -3 lines: with 50 pixel lines the view goes up by 150.
    return OnScrollBy(CSize(0, -zDelta / 120 * 3 * m_lineDev.cy));
}
