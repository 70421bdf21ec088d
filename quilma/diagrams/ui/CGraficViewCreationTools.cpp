// The creation tools of the kind views: picking them, their buttons and
// cursors, and the press, drag and release every tool goes through; the kind
// view adds its own gestures and what a release makes.
#include "quilma/diagrams/ui/CGraficView.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/CGraficDoc.h"

// The tools are held as a span, not copied, so the array behind them has to outlive the view.
void CGraficView::SetCreationTools(std::span<const CreationTool> tools, bool focusOnRelease)
{
    m_creationTools = tools;
    m_focusOnRelease = focusOnRelease;
}

const CreationTool* CGraficView::CurrentCreationTool() const
{
    return ToolOfCode(m_creationTools, m_tool);
}

BOOL CGraficView::IsToolEnabled(const CreationTool& tool)
{
    (void)tool;
    return TRUE;
}

void CGraficView::StartOwnGesture(CDC* pDC, CPoint logical)
{
    (void)pDC;
    (void)logical;
}

void CGraficView::DragOwnGesture(CDC* pDC, CPoint logical)
{
    (void)pDC;
    (void)logical;
}

void CGraficView::XorOwnGesture(CDC* pDC)
{
    (void)pDC;
}

void CGraficView::CreateAtRelease(CPoint logical)
{
    (void)logical;
}

// Drawn in XOR, so calling it a second time with the same line takes the line off again; the
// press, drag and erase code relies on strict pairs of calls.
void CGraficView::XorRubberLine(CDC* pDC)
{
    XorOutline(pDC, &m_rubberLine, TRUE);
}

void CGraficView::EraseToolFeedback()
{
    const CreationTool* tool = CurrentCreationTool();
    // A place tool draws nothing before the release, so there is nothing to erase.
    if (tool == nullptr || tool->gesture == ToolGesture::place)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    if (tool->gesture == ToolGesture::line)
        XorRubberLine(&dc);
    else
        XorOwnGesture(&dc);
}

// ---- tool commands --------------------------------------------------------------------------------

void CGraficView::OnToolCommand(UINT nID)
{
    const CreationTool* tool = ToolOfCommand(m_creationTools, nID);
    if (tool == nullptr)
        return;
    m_tool = tool->tool;
    OnToolPicked();
}

void CGraficView::OnUpdateToolCommand(CCmdUI* pCmdUI)
{
    const CreationTool* tool = ToolOfCommand(m_creationTools, pCmdUI->m_nID);
    pCmdUI->Enable(tool != nullptr && IsToolEnabled(*tool));
    pCmdUI->SetCheck(tool != nullptr && m_tool == tool->tool);
}

// ---- press, drag, release -------------------------------------------------------------------------

void CGraficView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc != nullptr)
        doc->GetDiagramSize();
    // Selecting and commenting get the press first; the tool is read afterwards, so a change they
    // make to m_tool counts.
    PressSelectOrComment(nFlags, point);
    const CreationTool* tool = CurrentCreationTool();
    if (doc == nullptr || tool == nullptr)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    switch (tool->gesture)
    {
    case ToolGesture::place: SetCapture(); break;
    case ToolGesture::line:
        m_last = logical;
        // A line of zero length is drawn at the press so that the first move has something to
        // erase.
        m_rubberLine.SetRouteAndBounds(logical, logical);
        SetCapture();
        XorRubberLine(&dc);
        break;
    // No capture is taken here for an own gesture. StartOwnGesture has to take it, since drags and
    // the release are ignored without it.
    case ToolGesture::own: StartOwnGesture(&dc, logical); break;
    }
}

void CGraficView::OnMouseMove(UINT nFlags, CPoint point)
{
    TrackSelectOrComment(nFlags, point);
    const CreationTool* tool = CurrentCreationTool();
    // m_drawing is set while OnDraw runs; an XOR line drawn then would fall out of step with the
    // repaint.
    if (tool == nullptr || GetCapture() != this || m_drawing != 0)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPoint logical = point;
    dc.DPtoLP(&logical);
    if (tool->gesture == ToolGesture::line)
    {
        // Erase at the old end point, move, draw at the new one: changing the line first would
        // leave the old one on the screen.
        XorRubberLine(&dc);
        m_rubberLine.SetRouteAndBounds(m_last, logical);
        XorRubberLine(&dc);
    }
    else if (tool->gesture == ToolGesture::own)
    {
        DragOwnGesture(&dc, logical);
    }
}

void CGraficView::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (GetCapture() != this)
        return;
    ReleaseSelectOrComment(nFlags, point);
    // A view without creation tools keeps the capture to its own handlers.
    if (m_creationTools.empty())
        return;
    CGraficDoc* doc = GetGraficDoc();
    CPoint logical = point;
    ClientToLogical(logical);
    if (doc != nullptr)
    {
        if (doc->IsReadOnly())
        {
            EraseToolFeedback();
            if (m_tool != 0)
                Message("Read only diagram");
        }
        else
        {
            // Runs before m_tool is reset below, so the kind view can still see which tool made
            // the gesture.
            CreateAtRelease(logical);
        }
    }
    // Holding Shift keeps the tool for another symbol.
    if ((nFlags & MK_SHIFT) == 0)
    {
        m_tool = 0;
        ShowCursor(900);
    }
    // After this the repaint asked for below draws no rubber band, since PaintDiagram draws one
    // only while the view has the capture.
    ReleaseCapture();
    if (doc != nullptr)
        doc->GetDiagramSize();
    UpdateScrollSizes();
    m_rubberLine.SetRouteAndBounds(logical, logical);
    Invalidate(FALSE);
    if (m_focusOnRelease)
        SetFocus();
}
