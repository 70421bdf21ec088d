/*
 * Keeps a relation as two end points and fits them to the nodes it joins. Fitting sets an end to
 * its node's attach point, then halves the segment against each node's region until the end sits
 * on the border. The bounds are derived from the ends, so they are taken after the clipping.
 * Dragging moves the real ends on each mouse move and uses inverted drawing, which a second
 * identical draw removes.
 */
#include "quilma/graphics/CRelatieGraficaSimpla.h"

#include "framework/core/CArchive.h"
#include "quilma/graphics/Coordinates.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/GraphicsPorts.h"

#include <memory>

IMPLEMENT_SERIAL(CRelatieGraficaSimpla, CRelatieGrafica, VERSIONABLE_SCHEMA | 37)

CRelatieGraficaSimpla::CRelatieGraficaSimpla(CNod* source, CNod* target) : CRelatieGrafica(source, target)
{
    m_start = GetAttachPoint(m_source);
    m_end = GetAttachPoint(m_target);
    ClipToNodes();
    m_bounds = GetRect();
}

void CRelatieGraficaSimpla::Serialize(CArchive& ar)
{
    CRelatieGrafica::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_start.x) << LONG(m_start.y) << LONG(m_end.x) << LONG(m_end.y);
        return;
    }
    // Reading goes through plain LONGs so that each value is clamped before it becomes an end:
    // 20,000,000 is stored as 16,777,216.
    LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ar >> x1 >> y1 >> x2 >> y2;
    m_start = CPoint(ClampCoordinate(x1), ClampCoordinate(y1));
    m_end = CPoint(ClampCoordinate(x2), ClampCoordinate(y2));
}

BOOL CRelatieGraficaSimpla::CopyGeometry(const CObiectGrafic* from)
{
    // The kind test must come before the static cast; null or another kind of object leaves this
    // line unchanged.
    if (from == nullptr || !from->IsKindOf(RUNTIME_CLASS(CRelatieGraficaSimpla)))
        return FALSE;
    const auto* other = static_cast<const CRelatieGraficaSimpla*>(from);
    m_start = other->m_start;
    m_end = other->m_end;
    return CRelatieGrafica::CopyGeometry(from);
}

void CRelatieGraficaSimpla::SetEndPoints(int x1, int y1, int x2, int y2)
{
    m_start = CPoint(x1, y1);
    m_end = CPoint(x2, y2);
    m_bounds = GetRect();
}

CRect CRelatieGraficaSimpla::GetRect()
{
    CRect rect(m_start.x, m_start.y, m_end.x, m_end.y);
    // A line may run leftwards or upwards, so the corners are put in order here; the ends
    // themselves keep their direction.
    rect.NormalizeRect();
    return rect;
}

namespace
{
// Halves the segment from a point inside the region to one outside it until
// the two meet; the last midpoint is where the segment crosses the border.
// Answers false when the two points start equal (nothing to halve).
bool BisectToBorder(CRgn& region, CPoint inside, CPoint outside, CPoint& border)
{
    // The sum is formed in 64 bits, so two large coordinates of the same sign cannot overflow
    // before the division.
    auto middle = [](CPoint a, CPoint b) { return CPoint(int((LONGLONG(a.x) + b.x) / 2), int((LONGLONG(a.y) + b.y) / 2)); };
    auto same = [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; };
    bool computed = false;
    while (!same(inside, outside))
    {
        const CPoint m = middle(inside, outside);
        border = m;
        computed = true;
        // Integer midpoints end up on one of the two points, which ends the loop. From x = 0
        // towards 100, with a region holding x below 30, the midpoints are 50, 25, 37, 31, 28, 29,
        // 30 and 29, so the border is 29.
        if (same(m, inside) || same(m, outside))
            break;
        if (region.PtInRegion(m))
            inside = m;
        else
            outside = m;
    }
    return computed;
}
}

void CRelatieGraficaSimpla::ClipToNodes()
{
    // CreateRegion hands over ownership, so the pointers free the regions on return. An end
    // without a node has no region and is not clipped.
    std::unique_ptr<CRgn> sourceRegion(m_source != nullptr ? m_source->CreateRegion() : nullptr);
    std::unique_ptr<CRgn> targetRegion(m_target != nullptr ? m_target->CreateRegion() : nullptr);
    CPoint border;
    // The source is clipped first, and the target is then halved towards the start already moved.
    // Equal points answer false and leave the end alone.
    if (sourceRegion && BisectToBorder(*sourceRegion, m_start, m_end, border))
        m_start = border;
    if (targetRegion && BisectToBorder(*targetRegion, m_end, m_start, border))
        m_end = border;
}

void CRelatieGraficaSimpla::UpdateSourceEnd()
{
    // Only this end returns to its attach point, but both are clipped again; the bounds are left
    // for the caller to refresh.
    m_start = GetAttachPoint(m_source);
    ClipToNodes();
}

void CRelatieGraficaSimpla::UpdateTargetEnd()
{
    m_end = GetAttachPoint(m_target);
    ClipToNodes();
}

void CRelatieGraficaSimpla::NodeMoved(CNod*, int, int)
{
    // The offset is ignored because the ends are read from the nodes, which must already be in
    // their new position.
    UpdateSourceEnd();
    UpdateTargetEnd();
    PlaceControlVertex();
    m_bounds = GetRect();
}

void CRelatieGraficaSimpla::MoveBy(int dx, int dy)
{
    CRelatieGrafica::MoveBy(dx, dy);
    m_start.Offset(dx, dy);
    m_end.Offset(dx, dy);
}

namespace
{
// The winding number of the closed polygon around the point (a point on a
// lower edge counts as inside, on an upper one as outside).
int WindingNumber(const POINT* points, int count, int x, int y)
{
    const double px = x;
    const double py = y;
    int winding = 0;
    for (int i = 0; i + 1 < count; ++i)
    {
        const double x0 = points[i].x, y0 = points[i].y;
        const double x1 = points[i + 1].x, y1 = points[i + 1].y;
        // The sign tells on which side of the edge the point lies. Doubles are used because
        // products of large coordinate differences do not fit in 32 bits.
        const double side = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0);
        if (y0 <= py && y1 > py && side > 0)
            ++winding;
        else if (y1 <= py && y0 > py && side < 0)
            --winding;
    }
    return winding;
}
} // namespace

BOOL CRelatieGraficaSimpla::HitTest(int x, int y)
{
    // The first corner is repeated to close the outline. A line from (10, 0) to (10, -100) gives x
    // 7 to 13 and y -103 to 3: (12, -50) winds -1 and hits, (14, -50) winds 0. The sign depends on
    // the line's direction, hence the test for nonzero.
    const POINT band[] = {{m_start.x - 3, m_start.y + 3}, {m_start.x + 3, m_start.y + 3},
                          {m_end.x + 3, m_end.y - 3},     {m_end.x - 3, m_end.y - 3},
                          {m_start.x - 3, m_start.y + 3}};
    return WindingNumber(band, 5, x, y) != 0;
}

void CRelatieGraficaSimpla::Draw(CDC* dc, BOOL)
{
    if (!m_visible)
        return;
    dc->MoveTo(m_start);
    dc->LineTo(m_end);
}

void CRelatieGraficaSimpla::DrawHandles(CDC* dc)
{
    dc->PatBlt(m_start.x - 2, m_start.y - 2, 5, 5, DSTINVERT);
    dc->PatBlt(m_end.x - 2, m_end.y - 2, 5, 5, DSTINVERT);
}

void CRelatieGraficaSimpla::OnButtonDown(IGraficView*, CDC*, UINT, int x, int y)
{
    if (BothEndsSelected())
    {
        // Remembers where the line started, so that the button-up can repaint the old place as
        // well as the new one.
        m_dragRectangle = GetRect();
        m_outlineDrawn = FALSE;
    }
    m_lastMousePoint = CPoint(x, y);
}

void CRelatieGraficaSimpla::OnMouseMove(IGraficView*, CDC* dc, UINT, int x, int y)
{
    if (BothEndsSelected())
    {
        const CPoint delta(x - m_lastMousePoint.x, y - m_lastMousePoint.y);
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        // The old outline must be inverted away before MoveBy changes the ends; the first move has
        // none to remove.
        if (m_outlineDrawn)
            Draw(dc, FALSE);
        else
            m_outlineDrawn = TRUE;
        MoveBy(delta.x, delta.y);
        Draw(dc, FALSE);
        dc->SetROP2(R2_COPYPEN);
    }
    m_lastMousePoint = CPoint(x, y);
}

void CRelatieGraficaSimpla::OnButtonUp(IGraficView* view, CDC* dc, UINT, int, int)
{
    if (!BothEndsSelected() || !m_outlineDrawn)
        return;
    dc->SetROP2(R2_NOT);
    Draw(dc, FALSE);
    dc->SetROP2(R2_COPYPEN);
    m_outlineDrawn = FALSE;
    CRect area;
    const CRect now = GetRect();
    area.UnionRect(&m_dragRectangle, &now);
    area.InflateRect(4, 4);
    if (view != nullptr)
        view->InvalidateRect(ToDevice(dc, area));
}

void CRelatieGraficaSimpla::DrawStereotype(CDC* dc)
{
    const CPoint anchor((m_start.x + m_end.x) / 2, (m_start.y + m_end.y) / 2);
    DrawStereotypeCaption(dc, anchor, m_start.y == m_end.y);
}
