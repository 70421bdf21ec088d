/*
 * Tracks the dragging of a control bar and decides whether it docks or floats. StartDrag records
 * the starting point and the bar's size in each orientation, Move derives three candidate
 * rectangles from the pointer, and ShowFeedback outlines one of them while the bar itself stays
 * put. EndDrag tests the same rectangles through CanDock and hands the bar to the frame.
 * ToggleDocking switches between docked and floating without a drag, using the remembered places.
 */
#include "framework/ui/CDockContext.h"

#include "framework/ui/CDockBar.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMiniDockFrameWnd.h"

#include <QRubberBand>

#include <algorithm>

namespace {

// The edges in the order a bar tries them.
constexpr std::pair<UINT, DWORD> kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

// How far into the frame an empty dock bar catches a dragged bar.
constexpr int kCatch = 8;

} // namespace

CDockContext::CDockContext(CControlBar* pBar) : m_pBar(pBar), m_pDockSite(pBar ? pBar->GetDockingFrame() : nullptr)
{
    // Zero when the bar is not aligned to the top; EndDrag and ToggleDocking then fall back to
    // CBRS_ALIGN_TOP.
    m_dwMRUFloatStyle = pBar ? (pBar->GetBarStyle() & CBRS_ALIGN_TOP) : 0;
}

// The rubber band is created without a Qt parent, so it has to be deleted here.
CDockContext::~CDockContext() { delete m_pFeedback; }

void CDockContext::ShowFeedback()
{
    if (!m_pFeedback) m_pFeedback = new QRubberBand(QRubberBand::Rectangle);
    CRect r = m_rectDragNow;
    // Tests in the same order as EndDrag, so the outline shows the edge a docking release would
    // choose.
    if (CanDock(m_rectDragHorz, CBRS_ORIENT_HORZ)) r = m_rectDragHorz;
    else if (CanDock(m_rectDragVert, CBRS_ORIENT_VERT)) r = m_rectDragVert;
    m_pFeedback->setGeometry(r.left, r.top, r.Width(), r.Height());
    m_pFeedback->show();
}

void CDockContext::StartDrag(CPoint pt)
{
    if (!m_pBar || !m_pBar->GetSafeHwnd()) return;
    if (!m_pDockSite) m_pDockSite = m_pBar->GetDockingFrame();
    m_bDragging = TRUE;
    m_ptStart = pt;
    m_pBar->GetWindowRect(&m_rectStart);
    m_rectDragNow = m_rectStart;
    // Asked without LM_COMMIT, so these are size queries for the drag and not a change of layout.
    m_sizeHorz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    m_sizeVert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
    Move(pt);
    m_pBar->SetCapture();
}

void CDockContext::Move(CPoint pt)
{
    if (!m_bDragging) return;
    m_rectDragNow = m_rectStart;
    m_rectDragNow.OffsetRect(pt.x - m_ptStart.x, pt.y - m_ptStart.y);
    // The pointer keeps its place on the bar, within each orientation's size.
    CPoint grab(m_ptStart.x - m_rectStart.left, m_ptStart.y - m_rectStart.top);
    // Limits the grab offset to the size, so the pointer stays inside the rectangle. A bar grabbed
    // 300 from its left that is 30 wide when vertical uses offset 29: with the pointer at 500, its
    // left is 471.
    auto at = [&](CSize size) {
        CPoint offset(std::min<int>(grab.x, std::max<int>(size.cx - 1, 0)), std::min<int>(grab.y, std::max<int>(size.cy - 1, 0)));
        return CRect(CPoint(pt.x - offset.x, pt.y - offset.y), size);
    };
    m_rectDragHorz = at(m_sizeHorz);
    m_rectDragVert = at(m_sizeVert);
    if (pt != m_ptStart || m_pFeedback) ShowFeedback();
}

void CDockContext::CancelDrag()
{
    if (!m_bDragging) return;
    // Cleared before the capture is released, so a repeated call returns at once. The drag
    // rectangles are kept, and EndDrag still reads them.
    m_bDragging = FALSE;
    if (m_pFeedback) m_pFeedback->hide();
    if (m_pBar && CWnd::GetCapture() == m_pBar) ReleaseCapture();
}

UINT CDockContext::CanDock(const CRect& rect, DWORD dwOrient) const
{
    if (!m_pDockSite) return 0;
    for (const auto& [id, align] : kDockBars) {
        // An edge counts only if the bar may dock there and it has the orientation asked for. The
        // first overlap in table order wins, not the largest.
        if (!(m_dwDockStyle & align & dwOrient)) continue;
        auto* dock = dynamic_cast<CDockBar*>(m_pDockSite->GetControlBar(id));
        if (!dock || !dock->GetSafeHwnd()) continue;
        CRect area;
        dock->GetWindowRect(&area);
        // An empty or thin dock bar still catches a bar near its edge.
        if (align == CBRS_ALIGN_TOP) area.bottom = std::max<int>(area.bottom, area.top + kCatch);
        // Bottom and right edges grow back into the frame: a bottom dock bar of no height at y 600
        // catches from 592.
        if (align == CBRS_ALIGN_BOTTOM) area.top = std::min<int>(area.top, area.bottom - kCatch);
        if (align == CBRS_ALIGN_LEFT) area.right = std::max<int>(area.right, area.left + kCatch);
        if (align == CBRS_ALIGN_RIGHT) area.left = std::min<int>(area.left, area.right - kCatch);
        CRect meet;
        if (meet.IntersectRect(&area, &rect)) return id;
    }
    return 0;
}

void CDockContext::EndDrag(CPoint pt, BOOL bNoDocking)
{
    if (!m_bDragging) return;
    // Brings the rectangles to the release point; it must precede CancelDrag, because Move does
    // nothing once the drag flag is down.
    Move(pt);
    CancelDrag();
    if (!m_pDockSite || !m_pBar->GetSafeHwnd()) return;
    // Along a top or bottom edge first, then up a side, each with the size the bar takes there.
    UINT id = 0;
    CRect* rect = nullptr;
    if (!bNoDocking) {
        if ((id = CanDock(m_rectDragHorz, CBRS_ORIENT_HORZ))) rect = &m_rectDragHorz;
        else if ((id = CanDock(m_rectDragVert, CBRS_ORIENT_VERT))) rect = &m_rectDragVert;
    }
    if (id) {
        m_pDockSite->DockControlBar(m_pBar, id, rect);
    } else {
        // Remembered so that ToggleDocking can float the bar here again.
        m_ptMRUFloatPos = m_rectDragNow.TopLeft();
        m_pDockSite->FloatControlBar(m_pBar, m_rectDragNow.TopLeft(), m_dwMRUFloatStyle ? m_dwMRUFloatStyle
                                                                                       : CBRS_ALIGN_TOP);
    }
}

void CDockContext::ToggleDocking()
{
    if (!m_pBar || !m_pBar->GetSafeHwnd()) return;
    if (!m_pDockSite) m_pDockSite = m_pBar->GetDockingFrame();
    if (!m_pDockSite) return;
    if (m_pBar->IsFloating()) {
        // Back to where it was docked last (the first side it may use when never docked).
        UINT id = m_uMRUDockID;
        if (!id)
            for (const auto& [dockId, align] : kDockBars)
                if (m_dwDockStyle & align) {
                    id = dockId;
                    break;
                }
        if (!id) return;
        m_pDockSite->DockControlBar(m_pBar, id, m_rectMRUDockPos.IsRectEmpty() ? nullptr : &m_rectMRUDockPos);
    } else {
        CRect now;
        m_pBar->GetWindowRect(&now);
        // The docked place and dock bar id are stored before floating, which moves the bar to
        // another dock bar.
        m_rectMRUDockPos = now;
        if (m_pBar->m_pDockBar) m_uMRUDockID = UINT(m_pBar->m_pDockBar->GetDlgCtrlID());
        // A negative x counts as no remembered position: a bar at 100,80 then floats at 116,96.
        CPoint at = m_ptMRUFloatPos.x < 0 ? now.TopLeft() + CPoint(16, 16) : m_ptMRUFloatPos;
        m_ptMRUFloatPos = at;
        m_pDockSite->FloatControlBar(m_pBar, at, m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP);
    }
}
