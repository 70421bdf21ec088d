/*
 * Draws the generalisation line in two layers: the base class strokes the polyline, then a white
 * triangle is laid over its end. The colour comes from the relation on each call, so nothing is
 * cached here.
 */
#include "quilma/graphics/COMTGeneralization.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/RelationLineStyle.h"

#include <iterator>

IMPLEMENT_SERIAL(COMTGeneralization, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTGeneralization::COMTGeneralization()
{
    // This constructor also serves objects created from an archive, so the record is ensured here
    // too.
    EnsureRelationRecord(this);
}

COMTGeneralization::COMTGeneralization(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target)
{
    EnsureRelationRecord(this);
}

COLORREF COMTGeneralization::GetLabelColor()
{
    return RelationLineColor(this);
}

void COMTGeneralization::DrawOutline(CDC* dc)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, RelationLineColor(this)))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    CRelatieGraficaCompusa::DrawOutline(dc);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    const PointList& points = GetPoints();
    if (points.size() >= 2)
    {
        // The last two points give the direction of the head. For (0,0), (50,0), (50,80), p1 is
        // (50,80) and p2 is (50,0).
        auto last = points.rbegin();
        const CPoint p1((*last)->x, (*last)->y);
        const CPoint p2((*std::next(last))->x, (*std::next(last))->y);
        const auto head = GeneralizationHead(p1, p2);
        dc->Polygon(head.data(), int(head.size()));
    }
    DrawStereotype(dc);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    // The local pen must be out of the context before its destructor deletes it.
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

void COMTGeneralization::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    TrackUseRelationMenu(view, dc, x, y);
}
