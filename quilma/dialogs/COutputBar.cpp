/*
 * Hosts the output page in a control bar whose free edge can be dragged. The layout methods derive
 * the bar's size from m_sizeDocked and the main window, and PlacePage leaves a border around the
 * page, which is where the mouse can grab the edge. A press there calls BeginResize, moves go
 * through TrackResize, and the release calls EndResize, which changes m_sizeDocked and has the
 * frame lay out again. m_bTracking links these steps, and m_rectDragLine remembers the inverted
 * band still on the screen.
 */
#include "quilma/dialogs/COutputBar.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/WindowDC.h"

IMPLEMENT_DYNAMIC(COutputBar, CControlBar)

COutputBar::COutputBar() = default;
COutputBar::~COutputBar() = default;

BOOL COutputBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwBarStyle = (dwStyle & CBRS_ALL) | CBRS_ALIGN_BOTTOM | CBRS_BORDER_LEFT | CBRS_TOOLTIPS;
    // Clears other alignment bits the caller may have passed. HitTestEdge and IsAccepted test the
    // bits in different orders, so with two of them set they could work on different edges.
    m_dwBarStyle &= ~(CBRS_ALIGN_ANY & ~CBRS_ALIGN_BOTTOM);
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    if (!CWnd::Create(nullptr, "Output", (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                      CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    if (!m_page.Create(this)) return FALSE;
    m_page.ShowWindow(SW_SHOW);
    return TRUE;
}

// A docked bar spans the main window less 4 pixels and takes its thickness from m_sizeDocked. With
// an 800 by 600 main window and the default {400, 100}, it is 796 by 100 when horizontal and 400
// by 596 when vertical.
CSize COutputBar::LayoutSize(BOOL bHorz) const
{
    if (IsFloating()) return m_sizeDocked;
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->GetSafeHwnd()) return CSize(0, 0);
    CRect mainRect;
    main->GetWindowRect(&mainRect);
    if (bHorz) return CSize(mainRect.Width() - 4, m_sizeDocked.cy);
    return CSize(m_sizeDocked.cx, mainRect.Height() - 4);
}

CSize COutputBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return LayoutSize(bHorz);
}

CSize COutputBar::CalcDynamicLayout(int, DWORD dwMode)
{
    if (IsFloating()) return m_sizeDocked;
    if (dwMode & LM_HORZDOCK) return LayoutSize(TRUE);
    if (dwMode & LM_VERTDOCK) return LayoutSize(FALSE);
    // A docked bar asked with neither docking flag gets an empty size.
    return CSize(0, 0);
}

void COutputBar::PlacePage()
{
    if (!m_page.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The lower bound keeps a very small bar from giving a negative size: a client 6 pixels wide
    // gives max(0, 6 - 8) = 0.
    m_page.MoveWindow(m_sizeBorder.cx, m_sizeBorder.cy, std::max<int>(0, client.Width() - 2 * m_sizeBorder.cx),
                      std::max<int>(0, client.Height() - 2 * m_sizeBorder.cy), TRUE);
}

void COutputBar::OnSize(UINT nType, int cx, int cy)
{
    CControlBar::OnSize(nType, cx, cy);
    PlacePage();
}

// Takes the place of command updating: an update pass makes the main frame lay out its bars again,
// and both parameters go unused.
void COutputBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) frame->RecalcLayout(FALSE);
}

// The free edge lies opposite the docked side, so a bar at the bottom is sized by its top. With
// the border of 4, client y 3 gives HTTOP there and y 4 gives HTCLIENT.
UINT COutputBar::HitTestEdge(CPoint point) const
{
    if (IsFloating()) return HTCLIENT;
    CRect client;
    GetClientRect(&client);
    const DWORD align = m_dwBarStyle & CBRS_ALIGN_ANY;
    if ((align & CBRS_ALIGN_BOTTOM) && point.y < client.top + m_sizeBorder.cy) return HTTOP;
    if ((align & CBRS_ALIGN_TOP) && point.y >= client.bottom - m_sizeBorder.cy) return HTBOTTOM;
    if ((align & CBRS_ALIGN_RIGHT) && point.x < client.left + m_sizeBorder.cx) return HTLEFT;
    if ((align & CBRS_ALIGN_LEFT) && point.x >= client.right - m_sizeBorder.cx) return HTRIGHT;
    return HTCLIENT;
}

BOOL COutputBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The border belongs to the client area, so nHitTest can't tell the edge; the pointer's
    // position is tested instead.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const UINT edge = HitTestEdge(point);
    if (edge == HTLEFT || edge == HTRIGHT) {
        ::SetCursor(AfxLoadStandardCursor(IDC_SIZEWE));
        return TRUE;
    }
    if (edge == HTTOP || edge == HTBOTTOM) {
        ::SetCursor(AfxLoadStandardCursor(IDC_SIZENS));
        return TRUE;
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void COutputBar::BeginResize(CPoint screenPoint)
{
    // Both points start equal, so a press and release without an accepted move changes the size by
    // 0.
    m_ptStart = m_ptLast = screenPoint;
    m_bTracking = TRUE;
    m_rectDragLine.SetRectEmpty();
    // With the capture, moves and the release still arrive here when the pointer leaves the narrow
    // border.
    SetCapture();
}

// The main frame's client area (its MDI client) in screen coordinates.
static CRect MainClientRect()
{
    CRect rect;
    CWnd* main = AfxGetMainWnd();
    if (!main) return rect;
    if (CWnd* client = main->GetDlgItem(0xE900))
        client->GetWindowRect(&rect);
    else {
        main->GetClientRect(&rect);
        main->ClientToScreen(&rect);
    }
    return rect;
}

BOOL COutputBar::IsAccepted(CPoint p) const
{
    const CRect client = MainClientRect();
    if (IsFloating()) return client.PtInRect(p);
    // For a docked bar both limits are strict, one measured from the bar's docked edge and one
    // from the far side of the frame's client area. At the bottom, with client.top 100 and
    // bar.bottom 700, y from 117 to 683 is accepted.
    CRect bar;
    GetWindowRect(&bar);
    const DWORD align = m_dwBarStyle & CBRS_ALIGN_ANY;
    if (align & CBRS_ALIGN_LEFT) return bar.left + kMinGap < p.x && p.x < client.right - kMinGap;
    if (align & CBRS_ALIGN_RIGHT) return client.left + kMinGap < p.x && p.x < bar.right - kMinGap;
    if (align & CBRS_ALIGN_TOP) return bar.top + kMinGap < p.y && p.y < client.bottom - kMinGap;
    if (align & CBRS_ALIGN_BOTTOM) return client.top + kMinGap < p.y && p.y < bar.bottom - kMinGap;
    return FALSE;
}

// A band 2 pixels thick across the bar at the point, inverted on the main
// frame, so that drawing it twice takes it away.
void COutputBar::DrawDragLine(CPoint screenPoint)
{
    auto* main = AfxGetMainWnd();
    if (!main) return;
    CRect bar;
    GetWindowRect(&bar);
    CRect line;
    if (m_dwBarStyle & CBRS_ORIENT_HORZ)
        line = CRect(bar.left + 4, screenPoint.y - 1, bar.right - 4, screenPoint.y + 1);
    else
        line = CRect(screenPoint.x - 1, bar.top + 4, screenPoint.x + 1, bar.bottom - 4);
    CClientDC dc(main);
    CRect old = m_rectDragLine;
    if (!old.IsRectEmpty()) {
        main->ScreenToClient(&old);
        dc.PatBlt(old.left, old.top, old.Width(), old.Height(), DSTINVERT);
    }
    // Stored before the conversion below, so m_rectDragLine stays in screen coordinates, as the
    // erasing code expects.
    m_rectDragLine = line;
    main->ScreenToClient(&line);
    dc.PatBlt(line.left, line.top, line.Width(), line.Height(), DSTINVERT);
}

BOOL COutputBar::TrackResize(CPoint screenPoint)
{
    // A refused point leaves the band and m_ptLast where they were, so the release uses the last
    // accepted position.
    if (!m_bTracking || !IsAccepted(screenPoint)) return FALSE;
    DrawDragLine(screenPoint);
    m_ptLast = screenPoint;
    return TRUE;
}

void COutputBar::EndResize()
{
    if (!m_bTracking) return;
    // The band has to go before the new layout: once the frame has repainted, the same inversion
    // would draw it instead of removing it.
    if (!m_rectDragLine.IsRectEmpty()) {
        if (CWnd* main = AfxGetMainWnd()) {
            CRect old = m_rectDragLine;
            main->ScreenToClient(&old);
            CClientDC dc(main);
            dc.PatBlt(old.left, old.top, old.Width(), old.Height(), DSTINVERT);
        }
        m_rectDragLine.SetRectEmpty();
    }
    m_bTracking = FALSE;
    // The signs make the bar grow when its free edge moves away from the docked side. At the
    // bottom, a drag from y 500 to y 460 with cy 100 gives 100 + 40 = 140. A floating bar keeps
    // its docked size unchanged.
    if (!IsFloating()) {
        const DWORD align = m_dwBarStyle & CBRS_ALIGN_ANY;
        if (align & CBRS_ALIGN_BOTTOM) m_sizeDocked.cy += m_ptStart.y - m_ptLast.y;
        else if (align & CBRS_ALIGN_TOP) m_sizeDocked.cy += m_ptLast.y - m_ptStart.y;
        else if (align & CBRS_ALIGN_RIGHT) m_sizeDocked.cx += m_ptStart.x - m_ptLast.x;
        else if (align & CBRS_ALIGN_LEFT) m_sizeDocked.cx += m_ptLast.x - m_ptStart.x;
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) {
        frame->RecalcLayout(TRUE);
        frame->Invalidate();
    }
    Invalidate();
    ::ReleaseCapture();
}

void COutputBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (HitTestEdge(point) != HTCLIENT) {
        // The drag works in screen coordinates, since the band is drawn on the main frame and not
        // on the bar. The return keeps this press from the base class.
        ClientToScreen(&point);
        BeginResize(point);
        return;
    }
    CControlBar::OnLButtonDown(nFlags, point);
}

void COutputBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bTracking) {
        ClientToScreen(&point);
        TrackResize(point);
        return;
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void COutputBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bTracking) {
        EndResize();
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}
