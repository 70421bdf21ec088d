/*
 * Ends the drag of a bar by docking it under the pointer or floating it, and leaves starting and
 * moving the drag to the framework class.
 */
#include "vexalor/ui/CEDockContext.h"

#include "framework/ui/CDockBar.h"
#include "framework/ui/CFrameWnd.h"
#include "vexalor/ui/IEDockSite.h"

void CEDockContext::StartDrag(CPoint pt) { CDockContext::StartDrag(pt); }

void CEDockContext::Move(CPoint pt) { CDockContext::Move(pt); }

void CEDockContext::EndDrag(CPoint pt, BOOL bNoDocking)
{
    if (!m_bDragging) return;
    Move(pt);
    CancelDrag();
    if (!m_pDockSite || !m_pBar->GetSafeHwnd()) return;
    UINT id = 0;
    CRect rect;
    if (!bNoDocking) {
        // Horizontal docking is tried first, and the rectangle of the orientation that fits goes
        // on to the dock bar.
        if ((id = CanDock(m_rectDragHorz, CBRS_ORIENT_HORZ))) rect = m_rectDragHorz;
        else if ((id = CanDock(m_rectDragVert, CBRS_ORIENT_VERT))) rect = m_rectDragVert;
    }
    auto* dock = id ? dynamic_cast<CDockBar*>(m_pDockSite->GetControlBar(id)) : nullptr;
    // Reached with docking forbidden, no place found, or an ID that names no dock bar; the bar
    // then floats.
    if (!dock) {
        m_ptMRUFloatPos = m_rectDragNow.TopLeft();
        m_pDockSite->FloatControlBar(m_pBar, m_rectDragNow.TopLeft(),
                                     m_dwMRUFloatStyle ? m_dwMRUFloatStyle : CBRS_ALIGN_TOP);
        return;
    }
    if (id >= AFX_IDW_DOCKBAR_TOP && id <= AFX_IDW_DOCKBAR_BOTTOM) {
        m_uMRUDockID = id;
        m_rectMRUDockPos = rect;
    }
    if (auto* site = dynamic_cast<IEDockSite*>(m_pDockSite)) site->DockControlBar(m_pBar, dock, &rect);
    else m_pDockSite->DockControlBar(m_pBar, dock, &rect);
    m_pDockSite->RecalcLayout();
}
