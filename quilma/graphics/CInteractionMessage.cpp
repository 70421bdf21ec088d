/*
 * Draws a message line with the stroke and arrowhead of its synchronisation kind, and keeps its
 * label in step when the line is dragged. The kernel entity supplies the kind, the receiver and
 * the label text, while the route points come from the polyline base. A drag runs from
 * OnButtonDown, which records the start and whether a segment was hit, to OnButtonUp, which uses
 * and clears that record. DrawOutline is redirected to DrawShape, so outline drawing shows the
 * arrowhead too.
 */
#include "quilma/graphics/CInteractionMessage.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMessage.h"

#include <iterator>

IMPLEMENT_SERIAL(CInteractionMessage, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

namespace
{
// These values are compared directly with what GetSynchronization returns, so the numbers must
// agree with the kernel's. DrawShape also tests them as a range from kSimple to kCallReturn.
enum Synchronization
{
    kSimple = 0,
    kSynchronous = 1,
    kAsynchronous = 2,
    kCallReturn = 3,
};
} // namespace

CInteractionMessage::CInteractionMessage(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target) {}

void CInteractionMessage::Serialize(CArchive& ar)
{
    CRelatieGraficaCompusa::Serialize(ar);
}

void CInteractionMessage::OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    CRelatieGraficaCompusa::OnButtonDown(view, dc, flags, x, y);
    // The same hit test again: it remembers the same segment.
    m_dragArmed = HitTest(x, y);
    m_dragStart = CPoint(x, y);
}

void CInteractionMessage::OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // The lifelines' move carries the line; only the point is kept.
    if (BothEndsSelected())
    {
        m_lastMousePoint = CPoint(x, y);
        return;
    }
    CRelatieGraficaCompusa::OnMouseMove(view, dc, flags, x, y);
}

void CInteractionMessage::OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    const BOOL both = BothEndsSelected();
    const BOOL armed = m_dragArmed;
    m_dragArmed = FALSE;
    // With neither a hit segment nor both lifelines selected there is no drag to finish, so the
    // base release is skipped as well. The armed flag is cleared before this, so it cannot carry
    // over to the next release.
    if (!both && !armed)
        return;
    m_outlineDrawn = FALSE;
    // The polyline's release puts the label back beside the route after a
    // live drag; here it moves by the drag alone, live or not.
    const CRect kept = m_label != nullptr ? m_label->GetRect() : CRect();
    CRelatieGraficaCompusa::OnButtonUp(view, dc, flags, x, y);
    if (m_label != nullptr)
    {
        // The label is first returned to where it was before the base release, and only then moved
        // by the drag. Without this step the base's own shift would be added to dy.
        const CRect now = m_label->GetRect();
        if (now.TopLeft() != kept.TopLeft())
            m_label->MoveBy(kept.left - now.left, kept.top - now.top);
    }
    // Only the vertical part counts. A press at y 200 released at y 170 gives dy -30 and moves the
    // label by (0, -30); a purely horizontal drag leaves it alone.
    const int dy = y - m_dragStart.y;
    if (m_label == nullptr || dy == 0)
        return;
    const CRect before = m_label->GetRect();
    m_label->MoveBy(0, dy);
    CRect united;
    const CRect line = GetRect();
    const CRect after = m_label->GetRect();
    // Both label positions are included, so the old text is erased and the new one painted. The
    // 4-unit margin is added in logical units, before the conversion to device coordinates.
    united.UnionRect(&before, &line);
    united.UnionRect(&united, &after);
    united.InflateRect(4, 4);
    CRect device = ToDevice(dc, united);
    device.NormalizeRect();
    if (view != nullptr)
        view->InvalidateRect(device);
}

void CInteractionMessage::SetRouteAndBounds(CPoint a, CPoint b)
{
    if (a != b)
    {
        CRelatieGraficaCompusa::SetRouteAndBounds(a, b);
        return;
    }
    // A message from a lifeline to itself has no length, so a loop replaces the straight route.
    // From (100, 300) it runs to (180, 300), (180, 290) and (100, 290). The bounds are given with
    // the larger y as top, and NormalizeRect puts them in order.
    DeleteAllPoints();
    AddPoint(a.x, a.y);
    AddPoint(a.x + 80, a.y);
    AddPoint(a.x + 80, a.y - 10);
    AddPoint(a.x, a.y - 10);
    m_bounds = CRect(a.x, a.y, a.x + 80, a.y - 10);
    m_bounds.NormalizeRect();
}

// The receiver can be at either end of the line, so the end is chosen by comparing entity ids. If
// the target's id equals the receiver, the tip is the last point; otherwise it is the first, also
// when there is no kernel, no entity or no target.
BOOL CInteractionMessage::GetArrowTip(CPoint& tip, CPoint& neighbour)
{
    const PointList& points = GetPoints();
    if (points.size() < 2)
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    const QLMKERNELID receiver = kernel != nullptr && m_entityId != 0 ? kernel->GetMessageObject(m_entityId) : 0;
    const bool atTarget = m_target != nullptr && receiver != 0 && receiver == m_target->GetEntityId();
    if (atTarget)
    {
        tip = CPoint(points.back()->x, points.back()->y);
        const CPunct* before = *std::next(points.rbegin());
        neighbour = CPoint(before->x, before->y);
    }
    else
    {
        tip = CPoint(points.front()->x, points.front()->y);
        const CPunct* after = *std::next(points.begin());
        neighbour = CPoint(after->x, after->y);
    }
    return TRUE;
}

void CInteractionMessage::DrawShape(CDC* dc)
{
    // A message the facade no longer finds is drawn as a simple one.
    int kind = kSimple;
    if (auto* message = dynamic_cast<QLMMessage*>(GetEntity()))
        kind = message->GetSynchronization();
    const COLORREF color = GetLabelColor();
    CPen pen;
    // Width 0 gives a pen one pixel wide at any zoom, and GDI draws a dotted style only at that
    // width.
    if (!pen.CreatePen(kind == kCallReturn ? PS_DOT : PS_SOLID, 0, color))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = kind == kSynchronous ? dc->SelectStockObject(BLACK_BRUSH) : nullptr;
    // The base is called by its qualified name because this class's DrawOutline calls DrawShape; a
    // virtual call would recurse without end. A kind outside the range draws neither line nor
    // head.
    if (kind >= kSimple && kind <= kCallReturn)
        CRelatieGraficaCompusa::DrawOutline(dc);
    CPen solid;
    // The head of a call return is drawn solid, since a dotted pen would break up such short
    // strokes. The pen replaced here needs no saving: oldPen still holds the original.
    if (kind == kCallReturn && solid.CreatePen(PS_SOLID, 0, color))
        dc->SelectObject(&solid);
    CPoint tip, neighbour;
    // The head is built for a horizontal approach, so a segment without any horizontal extent gets
    // none.
    if (kind >= kSimple && kind <= kCallReturn && GetArrowTip(tip, neighbour) && tip.x != neighbour.x)
    {
        const bool right = tip.x - neighbour.x > 0;
        const int X = tip.x, Y = tip.y;
        switch (kind)
        {
        case kSynchronous:
        {
            // The back of the head lies on the neighbour's side. For a tip at (200, 50) reached
            // from x 100 the triangle is (195, 45), (200, 50), (195, 55), outlined in the label
            // colour and filled with the black brush selected above.
            const int o = right ? -5 : 5;
            const POINT head[4] = {{X + o, Y - 5}, {X, Y}, {X + o, Y + 5}, {X + o, Y - 5}};
            dc->Polygon(head, 4);
            break;
        }
        case kAsynchronous:
            // One stroke on the larger-y side of the line makes the half head; the default case
            // below draws both sides.
            dc->MoveTo(right ? X - 8 : X + 8, Y + 4);
            dc->LineTo(X, Y);
            break;
        default:
            dc->MoveTo(right ? X - 7 : X + 7, Y - 4);
            dc->LineTo(X, Y);
            dc->LineTo(right ? X - 8 : X + 8, Y + 4);
            break;
        }
    }
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    RecomputeEnds();
}

void CInteractionMessage::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    // The point goes from logical to client to screen coordinates, the last being what a popup
    // menu is positioned in.
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(12, point, {}, {});
}

BOOL CInteractionMessage::PrepareToDelete()
{
    return CRelatieGraficaCompusa::PrepareToDelete();
}

void CInteractionMessage::CreateDecorations()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    const PointList& points = GetPoints();
    if (m_entityId == 0 || kernel == nullptr || points.size() < 2)
        return;
    const CPunct* p1 = points.front();
    const CPunct* p2 = *std::next(points.begin());
    const CString text = kernel->GetDisplayText(m_entityId);
    const int x = (p1->x + p2->x) / 2;
    // A second call updates the existing label instead of making another. It is placed at the
    // middle of the first segment and raised by half its height plus 3, so a label 20 high moves
    // up 13.
    if (m_label != nullptr)
    {
        m_label->SetText(text);
        m_label->Place(x, p1->y);
        m_label->MoveBy(0, m_label->GetRect().Height() / 2 + 3);
        return;
    }
    m_label = new CRelText(this, text, x, p1->y);
    m_label->Place(x, p1->y);
    // A new label is raised by a fixed 50 instead of an amount taken from its height.
    m_label->MoveBy(0, 50);
}

void CInteractionMessage::GetLabelFont(LOGFONT& font)
{
    font = LookOfObjectDiagram(m_document, TRUE).messageFont;
}

// DrawShape uses this colour for the line and head too, so changing it recolours more than the
// label.
COLORREF CInteractionMessage::GetLabelColor()
{
    return LookOfObjectDiagram(m_document, TRUE).messageFontColor;
}
