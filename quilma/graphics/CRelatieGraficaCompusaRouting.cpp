// The polyline's routing: the initial route and the self-loop, refitting the
// ends to the nodes (a node nested in the other included), simplifying, and
// dragging one segment or the whole line.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/GraphicsPorts.h"

#include <cstdlib>
#include <iterator>

// Replaces whatever route there was with three points: from (10, 10) to (50, 40) the line bends at
// (10, 40). The corner is added even when the ends share a coordinate, which leaves a leg of zero
// length.
void CRelatieGraficaCompusa::SetRoute(CPoint a, CPoint b)
{
    DeleteAllPoints();
    AddPoint(a.x, a.y);
    AddPoint(a.x, b.y);
    AddPoint(b.x, b.y);
}

void CRelatieGraficaCompusa::SetRouteAndBounds(CPoint a, CPoint b)
{
    SetRoute(a, b);
    m_bounds = CRect(a.x, a.y, b.x, b.y);
    // b may lie left of or above a, while the bounds need left <= right and top <= bottom.
    m_bounds.NormalizeRect();
}

void CRelatieGraficaCompusa::BuildInitialRoute()
{
    if (m_source == nullptr || m_source != m_target)
    {
        SetRoute(GetAttachPoint(m_source), GetAttachPoint(m_target));
        return;
    }
    // A node related to itself: the loop leaves the middle of the right side, runs 20 units
    // outside the node and comes back into the middle of the top. A node (0, 0, 100, 60) with
    // centre (50, 30) gives (100, 30), (120, 30), (120, -20), (50, -20), (50, 0).
    const CRect r = m_source->GetRect();
    const CPoint c = m_source->GetCenter();
    DeleteAllPoints();
    AddPoint(r.right, c.y);
    AddPoint(r.right + 20, c.y);
    AddPoint(r.right + 20, r.top - 20);
    AddPoint(c.x, r.top - 20);
    AddPoint(c.x, r.top);
    // r.top - 20 lies above the centre, so the rectangle starts upside down: (50, 30, 120, -20)
    // becomes (50, -20, 120, 30).
    m_bounds = CRect(c.x, c.y, r.right + 20, r.top - 20);
    m_bounds.NormalizeRect();
}

// A missing node contains no point, so callers may pass an end that is not set.
BOOL CRelatieGraficaCompusa::IsInsideNode(CNod* node, int x, int y)
{
    return node != nullptr && node->HitTest(x, y);
}

BOOL CRelatieGraficaCompusa::TargetNestedInSource()
{
    return m_source != nullptr && m_target != nullptr && m_target->IsInside(m_source);
}

BOOL CRelatieGraficaCompusa::SourceNestedInTarget()
{
    return m_source != nullptr && m_target != nullptr && m_source->IsInside(m_target);
}

// Updating comes first because it brings the ends to where the nodes are now; normalizing then
// drops covered points and puts the ends on the borders. The nested branches of the two updates
// return without normalizing, so they depend on the last two calls.
void CRelatieGraficaCompusa::RecomputeEnds()
{
    UpdateSourceEnd();
    UpdateTargetEnd();
    NormalizeSourceEnd();
    NormalizeTargetEnd();
}

void CRelatieGraficaCompusa::UpdateSourceEnd()
{
    if (m_points.empty() || m_source == nullptr)
        return;
    if (TargetNestedInSource())
    {
        // The target lies within the source, so the line starts on the source's border and runs
        // inward: a first leg going up starts at the bottom edge, one going right at the left
        // edge.
        const CRect r = m_source->GetRect();
        if (m_points.size() == 1)
            SetRoute(CPoint((r.left + r.right) / 2, r.top), GetAttachPoint(m_target));
        CPunct* p0 = m_points.front();
        const CPunct* p1 = *std::next(m_points.begin());
        if (p0->x == p1->x)
            p0->y = p1->y < p0->y ? r.bottom : r.top;
        else
            p0->x = p1->x < p0->x ? r.right : r.left;
        return;
    }
    const CPoint a = GetAttachPoint(m_source);
    if (m_points.size() == 1)
    {
        SetRoute(a, GetAttachPoint(m_target));
    }
    else
    {
        // The old first point becomes a corner. With attach point (50, 50), first point (70, 100)
        // and second (70, 200), the first moves to (70, 50) and (50, 50) goes in front, so both
        // legs stay orthogonal. If the node reaches down to y = 100 at x = 70, NormalizeSourceEnd
        // then drops (50, 50) and starts the line at (70, 100).
        CPunct* p0 = m_points.front();
        const CPunct* p1 = *std::next(m_points.begin());
        if (p0->x == p1->x)
            p0->y = a.y;
        else
            p0->x = a.x;
        m_points.push_front(new CPunct(a.x, a.y));
    }
    NormalizeSourceEnd();
}

// Mirrors UpdateSourceEnd from the back of the list: the last point turns into a corner and the
// target's attach point is appended after it.
void CRelatieGraficaCompusa::UpdateTargetEnd()
{
    if (m_points.empty() || m_target == nullptr)
        return;
    if (SourceNestedInTarget())
    {
        const CRect r = m_target->GetRect();
        if (m_points.size() == 1)
            SetRoute(GetAttachPoint(m_source), CPoint((r.left + r.right) / 2, r.top));
        CPunct* pn = m_points.back();
        const CPunct* before = *std::prev(m_points.end(), 2);
        // Seen from inside the target, a last leg going down ends on the bottom edge.
        if (pn->x == before->x)
            pn->y = pn->y > before->y ? r.bottom : r.top;
        else
            pn->x = pn->x > before->x ? r.right : r.left;
        return;
    }
    const CPoint a = GetAttachPoint(m_target);
    if (m_points.size() == 1)
    {
        SetRoute(GetAttachPoint(m_source), a);
    }
    else
    {
        CPunct* pn = m_points.back();
        const CPunct* before = *std::prev(m_points.end(), 2);
        if (pn->x == before->x)
            pn->y = a.y;
        else
            pn->x = a.x;
        AddPoint(a.x, a.y);
    }
    NormalizeTargetEnd();
}

void CRelatieGraficaCompusa::NormalizeSourceEnd()
{
    if (m_points.size() < 2)
        return;
    if (m_source != nullptr)
    {
        const BOOL nested = TargetNestedInSource();
        // Without nesting, the first point goes while the second is still inside the source, as
        // that leg is covered by the node. With the target nested in the source the test is
        // reversed, because the line belongs inside. The loop stops at the first leg that needs no
        // trimming, or with one point left.
        while (m_points.size() >= 2)
        {
            CPunct* p0 = m_points.front();
            const CPunct* p1 = *std::next(m_points.begin());
            const BOOL inside = IsInsideNode(m_source, p1->x, p1->y);
            if (nested ? !inside : inside)
            {
                RemovePoint(m_points.begin());
                continue;
            }
            const bool vertical = p0->x == p1->x;
            // y grows downwards, so p0->y > p1->y is a leg going up, which leaves through the
            // node's top; inside a containing node the same leg starts at the bottom. Just the
            // coordinate along the leg changes, so it stays orthogonal.
            if (!nested)
            {
                if (vertical)
                    p0->y = p0->y > p1->y ? GetNodeTop(m_source, p0->x) : GetNodeBottom(m_source, p0->x);
                else
                    p0->x = p0->x > p1->x ? GetNodeLeft(m_source, p0->y) : GetNodeRight(m_source, p0->y);
            }
            else
            {
                if (vertical)
                    p0->y = p0->y > p1->y ? GetNodeBottom(m_source, p0->x) : GetNodeTop(m_source, p0->x);
                else
                    p0->x = p0->x > p1->x ? GetNodeRight(m_source, p0->y) : GetNodeLeft(m_source, p0->y);
            }
            break;
        }
    }
    // Trimming can use up the route, for instance when the nodes overlap. The remaining point is
    // doubled, because other methods read a second point without looking further than an empty or
    // one-point list.
    if (m_points.size() == 1)
        AddPoint(m_points.front()->x, m_points.front()->y);
    BoundAllPoints();
}

// Trims from the back by the rules of NormalizeSourceEnd, with the point before the last deciding
// whether the last one goes.
void CRelatieGraficaCompusa::NormalizeTargetEnd()
{
    if (m_points.size() < 2)
        return;
    if (m_target != nullptr)
    {
        const BOOL nested = SourceNestedInTarget();
        while (m_points.size() >= 2)
        {
            CPunct* pn = m_points.back();
            const CPunct* before = *std::prev(m_points.end(), 2);
            const BOOL inside = IsInsideNode(m_target, before->x, before->y);
            if (nested ? !inside : inside)
            {
                RemovePoint(std::prev(m_points.end()));
                continue;
            }
            const bool vertical = pn->x == before->x;
            if (!nested)
            {
                if (vertical)
                    pn->y = before->y < pn->y ? GetNodeTop(m_target, pn->x) : GetNodeBottom(m_target, pn->x);
                else
                    pn->x = before->x < pn->x ? GetNodeLeft(m_target, pn->y) : GetNodeRight(m_target, pn->y);
            }
            else
            {
                if (vertical)
                    pn->y = before->y < pn->y ? GetNodeBottom(m_target, pn->x) : GetNodeTop(m_target, pn->x);
                else
                    pn->x = before->x < pn->x ? GetNodeRight(m_target, pn->y) : GetNodeLeft(m_target, pn->y);
            }
            break;
        }
    }
    if (m_points.size() == 1)
        AddPoint(m_points.front()->x, m_points.front()->y);
    BoundAllPoints();
}

// Moves a vertical segment sideways. Its horizontal neighbours get longer or shorter and stay
// orthogonal.
void CRelatieGraficaCompusa::ShiftSegmentX(int dx)
{
    if (!DraggedSegmentValid())
        return;
    (*m_segmentStart)->x += dx;
    (*m_segmentEnd)->x += dx;
    // A first segment pulled off the source needs a new leg back to the node, which
    // UpdateSourceEnd inserts.
    if (m_segmentStart == m_points.begin() &&
        !IsInsideNode(m_source, (*m_segmentStart)->x, (*m_segmentStart)->y))
        UpdateSourceEnd();
    // The flag is tested again because UpdateSourceEnd can remove the segment's end through
    // RemovePoint, and m_segmentEnd must not be read after that.
    if (m_segmentEndValid && m_segmentEnd == std::prev(m_points.end()) &&
        !IsInsideNode(m_target, (*m_segmentEnd)->x, (*m_segmentEnd)->y))
        UpdateTargetEnd();
}

// The counterpart of ShiftSegmentX for a horizontal segment, with the same reconnection at the
// nodes.
void CRelatieGraficaCompusa::ShiftSegmentY(int dy)
{
    if (!DraggedSegmentValid())
        return;
    (*m_segmentStart)->y += dy;
    (*m_segmentEnd)->y += dy;
    if (m_segmentStart == m_points.begin() &&
        !IsInsideNode(m_source, (*m_segmentStart)->x, (*m_segmentStart)->y))
        UpdateSourceEnd();
    if (m_segmentEndValid && m_segmentEnd == std::prev(m_points.end()) &&
        !IsInsideNode(m_target, (*m_segmentEnd)->x, (*m_segmentEnd)->y))
        UpdateTargetEnd();
}

// A zero-length segment counts as vertical. Without a valid segment the answer is FALSE, and
// ShiftSegmentY then returns on its own check.
BOOL CRelatieGraficaCompusa::DraggedSegmentVertical()
{
    return DraggedSegmentValid() && (*m_segmentStart)->x == (*m_segmentEnd)->x;
}

void CRelatieGraficaCompusa::SimplifyRoute()
{
    // Each pass joins the two segments around the last tiny inner segment.
    while (m_points.size() >= 3)
    {
        Position found = m_points.end();
        for (auto prev = m_points.begin(), cur = std::next(prev); cur != m_points.end(); ++prev, ++cur)
        {
            // Tiny means at most 3 units in both directions; a later match replaces an earlier
            // one.
            if (std::labs(long((*prev)->x) - (*cur)->x) <= 3 && std::labs(long((*prev)->y) - (*cur)->y) <= 3)
                found = prev;
        }
        // A match on the first or last segment ends the passes: the join needs a point before the
        // pair and one after it.
        if (found == m_points.end() || found == m_points.begin() ||
            std::next(found, 2) == m_points.end())
            break;
        const Position second = std::next(found);
        // The offset is read before the two points go, and carries the next point back into line.
        // In (0, 0), (0, 50), (2, 50), (2, 100), (80, 100) the middle pair goes and (2, 100) moves
        // by -2 to (0, 100), which leaves (0, 0), (0, 100), (80, 100).
        const int dx = (*found)->x - (*second)->x;
        const int dy = (*found)->y - (*second)->y;
        const Position following = std::next(second);
        RemovePoint(found);
        RemovePoint(second);
        (*following)->x += dx;
        (*following)->y += dy;
        // The shift has moved the route's last point, so the target end is fitted again.
        if (following == std::prev(m_points.end()))
        {
            UpdateTargetEnd();
            break;
        }
    }
    // Two points cannot form a loop around a node's corner, so a collapsed self-relation starts
    // afresh.
    if (m_source != nullptr && m_source == m_target && m_points.size() <= 2)
        BuildInitialRoute();
    RecomputeEnds();
    PlaceControlVertex();
}

// Shifts the segment at the moved node, then lets the simplifying and refitting settle the rest.
// It borrows the drag fields, so a segment remembered by HitTest is replaced. A node other than
// the source is taken as the target.
void CRelatieGraficaCompusa::NodeMoved(CNod* node, int dx, int dy)
{
    if (m_points.size() >= 2)
    {
        if (node == m_source)
        {
            m_segmentStart = m_points.begin();
            m_segmentEnd = std::next(m_segmentStart);
        }
        else
        {
            m_segmentEnd = std::prev(m_points.end());
            m_segmentStart = std::prev(m_segmentEnd);
        }
        m_segmentStartValid = TRUE;
        m_segmentEndValid = TRUE;
        // The offset is applied negated, and just across the segment: dx = 5 changes a vertical
        // segment's x by -5.
        if (DraggedSegmentVertical())
            ShiftSegmentX(-dx);
        else
            ShiftSegmentY(-dy);
    }
    SimplifyRoute();
    RecomputeEnds();
    PlaceControlVertex();
}

void CRelatieGraficaCompusa::Invalidate(IGraficView* view, CDC* dc, CRect rect, int inflate)
{
    if (view == nullptr)
        return;
    CRect device = ToDevice(dc, rect);
    // Inflating after the conversion makes the margin a number of device pixels, whatever the
    // zoom.
    device.InflateRect(inflate, inflate);
    view->InvalidateRect(device);
}

void CRelatieGraficaCompusa::OnButtonDown(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    IDiagramShell* shell = GetDiagramShell();
    const BOOL live = shell != nullptr && shell->IsLiveDrag();
    m_segmentArmed = HitTest(x, y);
    if (BothEndsSelected())
    {
        // The starting bounds are kept for the repaint on release; the cleared flag tells the
        // first move that there is no outline to erase.
        m_dragRectangle = GetBoundingRect();
        m_outlineDrawn = FALSE;
    }
    else
    {
        if (!m_segmentArmed)
            return;
        if (!live)
        {
            // The flag is set before the forced repaint, so code asking IsSegmentDragging() during
            // that paint sees the drag.
            m_segmentDragging = TRUE;
            CRect area = GetRect();
            area.InflateRect(4, 4);
            if (view != nullptr)
            {
                view->InvalidateRect(ToDevice(dc, area));
                view->UpdateWindow();
            }
            // R2_NOT inverts the screen, so drawing the same outline a second time restores it.
            // The mouse moves rely on this first drawing being there.
            dc->SetROP2(R2_NOT);
            dc->SelectStockObject(NULL_BRUSH);
            DrawOutline(dc);
            dc->SetROP2(R2_COPYPEN);
            DrawHandles(dc);
        }
    }
    if (m_label != nullptr && m_label->IsVisible())
        m_label->DrawSelection(dc);
    m_lastMousePoint = CPoint(x, y);
}

void CRelatieGraficaCompusa::OnMouseMove(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    IDiagramShell* shell = GetDiagramShell();
    const BOOL live = shell != nullptr && shell->IsLiveDrag();
    if (BothEndsSelected())
    {
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        if (m_outlineDrawn)
            Draw(dc, FALSE);
        else
            m_outlineDrawn = TRUE;
        MoveBy(x - m_lastMousePoint.x, y - m_lastMousePoint.y);
        Draw(dc, FALSE);
        dc->SetROP2(R2_COPYPEN);
        m_lastMousePoint = CPoint(x, y);
        return;
    }
    // Refitting during an earlier move may have removed an end of the segment, which stops the
    // drag here.
    if (m_points.empty() || !m_segmentArmed || !DraggedSegmentValid())
        return;
    const CRect before = GetBoundingRect();
    const int dx = x - m_lastMousePoint.x;
    const int dy = y - m_lastMousePoint.y;
    auto drawFeedback = [&]
    {
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        DrawOutline(dc);
        dc->SetROP2(R2_COPYPEN);
    };
    if (!live)
    {
        // The old feedback has to be erased before the points change, or its inverted pixels would
        // stay.
        DrawHandles(dc);
        drawFeedback();
    }
    // A segment moves just across its own direction: a mouse step of (3, 7) shifts a vertical one
    // by 3 in x.
    if (DraggedSegmentVertical())
        ShiftSegmentX(dx);
    else
        ShiftSegmentY(dy);
    RecomputeEnds();
    if (!live)
    {
        drawFeedback();
        DrawHandles(dc);
    }
    if (m_controlVertex != nullptr)
    {
        const std::vector<CRelatieGrafica*>& lines = m_controlVertex->GetLines();
        CRelatieGrafica* first = lines.empty() ? nullptr : lines.front();
        // The rectangle is taken before the vertex moves, so that the repaint covers both the old
        // and the new place of its first line.
        const CRect old = first != nullptr ? first->GetRect() : CRect();
        PlaceControlVertex();
        if (!live && first != nullptr)
        {
            CRect united;
            const CRect now = first->GetRect();
            united.UnionRect(&old, &now);
            Invalidate(view, dc, united, 5);
        }
    }
    if (live)
    {
        CRect united;
        const CRect now = GetBoundingRect();
        united.UnionRect(&before, &now);
        Invalidate(view, dc, united, 5);
    }
    m_lastMousePoint = CPoint(x, y);
}

void CRelatieGraficaCompusa::OnButtonUp(IGraficView* view, CDC* dc, UINT, int, int)
{
    IDiagramShell* shell = GetDiagramShell();
    const BOOL live = shell != nullptr && shell->IsLiveDrag();
    if (BothEndsSelected())
    {
        // Erases the last inverted outline, then repaints the area from the starting bounds to the
        // final ones.
        if (m_outlineDrawn && !live)
        {
            dc->SetROP2(R2_NOT);
            Draw(dc, FALSE);
            dc->SetROP2(R2_COPYPEN);
            CRect united;
            const CRect now = GetBoundingRect();
            united.UnionRect(&m_dragRectangle, &now);
            united.InflateRect(4, 4);
            Invalidate(view, dc, united, 0);
        }
        m_outlineDrawn = FALSE;
    }
    else
    {
        if (!m_segmentArmed)
            return;
        m_segmentDragging = FALSE;
        const CRect before = GetRect();
        // Tiny segments are joined on release, not during the moves, so the dragged segment is not
        // simplified away under the mouse.
        SimplifyRoute();
        if (!live)
        {
            CRect united;
            const CRect now = GetRect();
            united.UnionRect(&before, &now);
            united.InflateRect(4, 4);
            Invalidate(view, dc, united, 0);
        }
    }
    m_segmentArmed = FALSE;
    if (m_label != nullptr)
    {
        if (!live)
        {
            CRect united;
            const CRect label = m_label->GetRect();
            const CRect line = GetRect();
            united.UnionRect(&label, &line);
            united.InflateRect(4, 4);
            Invalidate(view, dc, united, 0);
        }
        else
        {
            PlaceLabelAfterDrag();
        }
    }
    RecomputeEnds();
}
