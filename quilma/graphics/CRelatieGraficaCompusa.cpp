/*
 * Keeps a line as a chain of points joined by horizontal and vertical segments, and derives
 * everything else from that chain: bounds, hit tests, handles, the middle and the places for
 * labels. The line owns its points, so they enter through AddPoint or reading and leave through
 * RemovePoint, which also keeps the remembered segment from naming a removed point. Drawing refits
 * the ends to the nodes first. Methods that walk segments step two neighbouring positions together
 * and need at least one point before they start.
 */
#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/PartOwnership.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <vector>

IMPLEMENT_SERIAL(CRelatieGraficaCompusa, CRelatieGrafica, VERSIONABLE_SCHEMA | 37)

CRelatieGraficaCompusa::CRelatieGraficaCompusa(CNod* source, CNod* target) : CRelatieGrafica(source, target)
{
    BuildInitialRoute();
}

CRelatieGraficaCompusa::~CRelatieGraficaCompusa()
{
    DeleteAllPoints();
}

void CRelatieGraficaCompusa::Serialize(CArchive& ar)
{
    CRelatieGrafica::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount(m_points.size());
        for (CPunct* point : m_points)
            ar.WriteObject(point);
        return;
    }
    // Reading replaces the route, so points the line already had are freed first and cannot mix
    // with those from the file.
    DeleteAllPoints();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
    {
        // A damaged file can name one point twice: within the line it is
        // kept once; a point another line holds already is refused.
        auto* point = static_cast<CPunct*>(ar.ReadObject(RUNTIME_CLASS(CPunct)));
        if (point != nullptr && std::find(m_points.begin(), m_points.end(), point) == m_points.end())
            m_points.push_back(TakePart(point, &ar));
    }
}

BOOL CRelatieGraficaCompusa::CopyGeometry(const CObiectGrafic* from)
{
    if (from == nullptr || !from->IsKindOf(RUNTIME_CLASS(CRelatieGraficaCompusa)))
        return FALSE;
    const auto* other = static_cast<const CRelatieGraficaCompusa*>(from);
    // An empty source is refused before anything is deleted, so this line keeps its own route.
    if (other->m_points.empty())
        return FALSE;
    DeleteAllPoints();
    for (const CPunct* point : other->m_points)
        AddPoint(point->x, point->y);
    return CRelatieGrafica::CopyGeometry(from);
}

void CRelatieGraficaCompusa::RemovePoint(Position position)
{
    // An iterator to an erased point must not be used again, so the flag that declares it valid is
    // cleared before the erase.
    if (m_segmentStartValid && m_segmentStart == position)
        m_segmentStartValid = FALSE;
    if (m_segmentEndValid && m_segmentEnd == position)
        m_segmentEndValid = FALSE;
    // The pointer is taken out first, because position can no longer be read after the erase.
    CPunct* point = *position;
    m_points.erase(position);
    FreePart(point);
}

void CRelatieGraficaCompusa::DeleteAllPoints()
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    while (!m_points.empty())
    {
        // The second point is the one the next pass removes, so its collector entry is requested
        // ahead of time.
        if (m_points.size() > 1)
            collector->PrefetchEntry(*std::next(m_points.begin()));
        RemovePoint(m_points.begin());
    }
}

void CRelatieGraficaCompusa::AddPoint(int x, int y)
{
    m_points.push_back(new CPunct(x, y));
}

CPoint CRelatieGraficaCompusa::GetFirstPoint()
{
    return m_points.empty() ? CPoint() : CPoint(m_points.front()->x, m_points.front()->y);
}

void CRelatieGraficaCompusa::DrawOutline(CDC* dc)
{
    // With a node missing there is nothing to fit to, and the stored points are drawn as they are.
    if (m_source != nullptr && m_target != nullptr)
    {
        RecomputeEnds();
        KeepControlVertexInTheMiddle();
    }
    if (m_points.empty())
        return;
    dc->MoveTo(m_points.front()->x, m_points.front()->y);
    for (auto it = std::next(m_points.begin()); it != m_points.end(); ++it)
        dc->LineTo((*it)->x, (*it)->y);
}

void CRelatieGraficaCompusa::Draw(CDC* dc, BOOL normal)
{
    // While a segment is being dragged the normal picture is suppressed; only calls with normal
    // FALSE still draw.
    if (!m_visible || (m_segmentDragging && normal))
        return;
    if (!normal)
        dc->SelectStockObject(NULL_BRUSH);
    DrawOutline(dc);
}

void CRelatieGraficaCompusa::DrawAlternate(CDC* dc, BOOL normal)
{
    if (!m_visible || (m_segmentDragging && normal))
        return;
    if (!normal)
    {
        dc->SelectStockObject(NULL_BRUSH);
        DrawOutline(dc);
        return;
    }
    CPen black, white, grey;
    // All three pens must exist before one is selected, so a failure leaves the device context
    // unchanged.
    if (!black.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)) || !white.CreatePen(PS_SOLID, 1, RGB(255, 255, 255)) ||
        !grey.CreatePen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80)))
        return;
    CPen* oldPen = dc->SelectObject(&black);
    if (!m_points.empty())
    {
        const CPunct* prev = m_points.front();
        for (const CPunct* cur : m_points)
        {
            // Equal x means a vertical segment, whose black and white strokes lie one unit to
            // either side in x. Other segments get them one unit to either side in y.
            const bool vertical = prev->x == cur->x;
            dc->SelectObject(&black);
            if (vertical)
            {
                dc->MoveTo(prev->x + 1, prev->y + 1);
                dc->LineTo(cur->x + 1, cur->y - 1);
            }
            else
            {
                dc->MoveTo(prev->x - 1, prev->y - 1);
                dc->LineTo(cur->x + 1, cur->y - 1);
            }
            dc->SelectObject(&white);
            if (vertical)
            {
                dc->MoveTo(prev->x - 1, prev->y + 1);
                dc->LineTo(cur->x - 1, cur->y - 1);
            }
            else
            {
                dc->MoveTo(prev->x - 1, prev->y + 1);
                dc->LineTo(cur->x + 1, cur->y + 1);
            }
            prev = cur;
        }
    }
    // The grey line is drawn last, along the points themselves, between the two strokes.
    dc->SelectObject(&grey);
    DrawOutline(dc);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

namespace
{
// The 5 x 5 handle square at the middle of the segment from prev to cur.
CPoint SegmentHandleCorner(const CPunct* prev, const CPunct* cur)
{
    // The corner lies 2 before the middle in both directions, so the middle is the centre of the
    // square. From (10, 20) to (10, 60) it is (8, 38), and the square covers 8 to 12 and 38 to 42.
    if (prev->x == cur->x)
        return CPoint(cur->x - 2, prev->y + (cur->y - prev->y) / 2 - 2);
    return CPoint(prev->x + (cur->x - prev->x) / 2 - 2, cur->y - 2);
}
} // namespace

void CRelatieGraficaCompusa::DrawHandles(CDC* dc)
{
    if (m_segmentDragging || m_points.empty())
        return;
    for (auto prev = m_points.begin(), cur = std::next(prev); cur != m_points.end(); ++prev, ++cur)
    {
        const CPoint corner = SegmentHandleCorner(*prev, *cur);
        // DSTINVERT flips the pixels, so drawing the same handles a second time removes them.
        dc->PatBlt(corner.x, corner.y, 5, 5, DSTINVERT);
    }
}

void CRelatieGraficaCompusa::InvalidateHandles(IGraficView* view, CDC* dc)
{
    if (view == nullptr || dc == nullptr || m_points.empty())
        return;
    for (auto prev = m_points.begin(), cur = std::next(prev); cur != m_points.end(); ++prev, ++cur)
    {
        const CPoint corner = SegmentHandleCorner(*prev, *cur);
        // This is the same 5 x 5 square that DrawHandles inverts, converted for the view; the two
        // sizes must stay equal.
        view->InvalidateRect(ToDevice(dc, CRect(corner.x, corner.y, corner.x + 5, corner.y + 5)));
    }
}

void CRelatieGraficaCompusa::MoveBy(int dx, int dy)
{
    // The base moves the label and the vertex, and the points and bounds follow by the same
    // amount, so the vertex stays in the middle without being recomputed.
    CRelatieGrafica::MoveBy(dx, dy);
    for (CPunct* point : m_points)
    {
        point->x += dx;
        point->y += dy;
    }
    m_bounds.OffsetRect(dx, dy);
}

void CRelatieGraficaCompusa::BoundAllPoints()
{
    if (m_points.empty())
        return;
    LONG minX = m_points.front()->x, maxX = minX, minY = m_points.front()->y, maxY = minY;
    for (const CPunct* point : m_points)
    {
        minX = std::min(minX, point->x);
        maxX = std::max(maxX, point->x);
        minY = std::min(minY, point->y);
        maxY = std::max(maxY, point->y);
    }
    // The extra unit gives a straight line a height or width of its own. Points (10, 20) and (50,
    // 20) give 9, 19, 50, 20, and after the margin 4, 14, 55, 25.
    m_bounds = CRect(minX - 1, minY - 1, maxX, maxY);
    m_bounds.NormalizeRect();
    m_bounds.InflateRect(5, 5);
}

CRect CRelatieGraficaCompusa::GetRect()
{
    if (m_points.empty())
        return CRect();
    // The bounds are recomputed on every request, so they follow points changed since the last
    // call.
    BoundAllPoints();
    return m_bounds;
}

CRect CRelatieGraficaCompusa::GetBoundingRect()
{
    CRect united = GetRect();
    auto unite = [&united](const CRect& r)
    {
        // The union is built from a copy, so the rectangle being written is not also one being
        // read.
        const CRect before = united;
        united.UnionRect(&before, &r);
    };
    if (m_label != nullptr)
        unite(m_label->GetRect());
    if (m_controlVertex != nullptr)
        unite(m_controlVertex->GetBoundingRect());
    united.NormalizeRect();
    return united;
}

namespace
{
bool SegmentHit(const CPunct* a, const CPunct* b, int x, int y)
{
    CRect r(a->x, a->y, b->x, b->y);
    // A segment running left or up gives a reversed rectangle, in which PtInRect would find
    // nothing. The margin of 4 then makes a thin line easy to hit: (10, 20) to (50, 20) accepts x
    // 6 to 53 and y 16 to 23, as the right and bottom edges are excluded.
    r.NormalizeRect();
    r.InflateRect(4, 4);
    return r.PtInRect(CPoint(x, y));
}
} // namespace

BOOL CRelatieGraficaCompusa::HitTest(int x, int y)
{
    if (m_points.size() < 2)
        return FALSE;
    for (auto prev = m_points.begin(), cur = std::next(prev); cur != m_points.end(); ++prev, ++cur)
    {
        // The pair is stored before the test, so on TRUE it names the segment that was hit. After
        // FALSE it names the last segment tried, so callers have to go by the result.
        m_segmentStart = prev;
        m_segmentEnd = cur;
        m_segmentStartValid = TRUE;
        m_segmentEndValid = TRUE;
        if (SegmentHit(*prev, *cur, x, y))
            return TRUE;
    }
    return FALSE;
}

int CRelatieGraficaCompusa::SegmentIndexAt(int x, int y)
{
    // Unlike HitTest, this search leaves the remembered segment alone. Segment 0 joins the first
    // two points.
    if (m_points.size() < 2)
        return -1;
    int index = 0;
    for (auto prev = m_points.begin(), cur = std::next(prev); cur != m_points.end(); ++prev, ++cur, ++index)
    {
        if (SegmentHit(*prev, *cur, x, y))
            return index;
    }
    return -1;
}

CPoint CRelatieGraficaCompusa::GetMidPoint()
{
    if (m_points.empty())
        return CPoint();
    long length = 0;
    // Segments run along the axes, so the sum of both differences is their true length.
    for (auto prev = m_points.begin(), cur = std::next(prev); cur != m_points.end(); ++prev, ++cur)
        length += std::labs(long((*cur)->x) - (*prev)->x) + std::labs(long((*cur)->y) - (*prev)->y);
    // This also stops a route of one point, for which the walk below would have no second point to
    // read.
    if (length == 0 || m_points.size() < 2)
        return GetFirstPoint();
    const long half = length / 2;
    long sum = 0;
    auto prev = m_points.begin();
    auto cur = std::next(prev);
    for (;;)
    {
        sum += std::labs(long((*cur)->x) - (*prev)->x) + std::labs(long((*cur)->y) - (*prev)->y);
        // The walk ends on the segment that reaches half the length, and at the latest on the last
        // one, so cur never passes the end.
        if (sum >= half || std::next(cur) == m_points.end())
            break;
        ++prev;
        ++cur;
    }
    // The surplus is walked back from the segment's end. For (0, 0), (10, 0), (10, 30) the length
    // is 40 and half is 20; the second segment brings the sum to 40, over is 20, and the result is
    // (10, 10).
    const long over = sum - half;
    const CPunct* s = *prev;
    const CPunct* e = *cur;
    if (s->x == e->x)
        return CPoint(e->x, int(e->y < s->y ? e->y + over : e->y - over));
    return CPoint(int(e->x < s->x ? e->x + over : e->x - over), e->y);
}

BOOL CRelatieGraficaCompusa::GetLabelAnchor(CPoint& anchor)
{
    // The anchor is cleared first, so a route that is too short returns (0, 0), which
    // DrawStereotypeCaption takes as nothing to draw.
    anchor = CPoint();
    const int n = int(m_points.size());
    if (n < 2)
        return FALSE;
    // The copy of the pointers gives access by index; the points themselves stay with the line.
    const std::vector<CPunct*> points(m_points.begin(), m_points.end());
    // With 4 points k is 2 and first is 1, the middle one of three segments. With 3 points k is 0
    // and first is held at 0.
    const int k = n / 2 - (n % 2);
    int first = std::max(k - 1, 0);
    auto length = [&](int i)
    {
        return std::labs(long(points[i + 1]->x) - points[i]->x) + std::labs(long(points[i + 1]->y) - points[i]->y);
    };
    // An odd number of points has no single middle segment, so the next one is taken if it is
    // longer. Equal lengths keep the earlier one.
    if (n % 2 == 1 && first + 2 < n && length(first + 1) > length(first))
        ++first;
    const CPunct* a = points[first];
    const CPunct* b = points[first + 1];
    if (a->x == b->x)
    {
        // TRUE tells the caller that the segment is vertical, so the text belongs beside it. FALSE
        // means a horizontal segment or no anchor at all.
        anchor = CPoint(a->x, (a->y + b->y) / 2);
        return TRUE;
    }
    anchor = CPoint((a->x + b->x) / 2, b->y);
    return FALSE;
}

void CRelatieGraficaCompusa::PlaceLabelAtCentre()
{
    if (m_label == nullptr)
        return;
    const CPoint centre = GetCenter();
    m_label->Place(centre.x, centre.y);
    m_label->SetProgramPlaced(TRUE);
}

void CRelatieGraficaCompusa::PlaceLabelOnRoute()
{
    if (m_label == nullptr || m_points.size() < 2)
        return;
    const CPunct* p0 = m_points.front();
    const CPunct* p1 = *std::next(m_points.begin());
    // A single segment takes the label at its middle; a longer route takes it at the first bend, 3
    // units up in y.
    if (m_points.size() == 2)
        m_label->Place((p0->x + p1->x) / 2, (p0->y + p1->y) / 2);
    else
        m_label->Place(p1->x, p1->y + 3);
    m_label->SetProgramPlaced(TRUE);
}

void CRelatieGraficaCompusa::PlaceLabelBesideRoute()
{
    CPoint anchor;
    const BOOL vertical = GetLabelAnchor(anchor);
    if (m_label == nullptr || m_points.size() < 2)
        return;
    QLMProjectEntity* entity = GetEntity();
    const bool stereotyped = entity != nullptr && entity->GetStereotype() != nullptr;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (entity != nullptr && kernel != nullptr)
    {
        // The facade's display text; an entity that has none (an
        // association) keeps showing its name instead of an empty label.
        const CString text = kernel->GetDisplayText(m_entityId);
        // The text is set before the label is placed and measured, so the shift below fits the new
        // text.
        m_label->SetText(text.IsEmpty() ? kernel->GetName(m_entityId) : text);
    }
    m_label->Place(anchor.x, anchor.y);
    const CRect r = m_label->GetRect();
    const int w = r.Width();
    const int h = r.Height();
    // A stereotype caption is drawn to the right of a vertical segment and above a horizontal one,
    // so the label of such a line goes to the opposite side. A label 40 wide moves by -17 or 17,
    // and one 16 high by -11 or 11.
    if (vertical)
        m_label->MoveBy(stereotyped ? -w / 2 + 3 : w / 2 - 3, 0);
    else
        m_label->MoveBy(0, stereotyped ? -h / 2 - 3 : h / 2 + 3);
    // This has to come after the move, because CRelText::MoveBy clears the flag when the label is
    // selected.
    m_label->SetProgramPlaced(TRUE);
}

void CRelatieGraficaCompusa::CreateDecorations()
{
    CRelatieGrafica::CreateDecorations();
    // A line with an entity gets only the control vertex here; the label below is for lines that
    // carry just their own name.
    if (m_entityId != 0)
        return;
    if (m_label == nullptr)
    {
        const CPoint centre = GetCenter();
        m_label = new CRelText(this, m_name, centre.x, centre.y);
        m_label->Place(centre.x, centre.y);
        return;
    }
    m_label->SetText(m_name);
    // A label that exists already keeps its present centre when it takes the new name, so a place
    // chosen by the user is kept.
    const CPoint centre = m_label->GetCenter();
    m_label->Place(centre.x, centre.y);
}

void CRelatieGraficaCompusa::DrawStereotype(CDC* dc)
{
    CPoint anchor;
    const BOOL vertical = GetLabelAnchor(anchor);
    // A caption goes above a horizontal segment, hence the negation.
    DrawStereotypeCaption(dc, anchor, !vertical);
}
