/*
 * Draws a polyline route closed by a white-filled triangle at its last point, in a colour taken
 * from the document's diagram look, or black without a document.
 */
#include "quilma/graphics/COMTActorInheritance.h"

#include "quilma/graphics/UseCaseLines.h"

IMPLEMENT_SERIAL(COMTActorInheritance, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTActorInheritance::COMTActorInheritance(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target)
{
}

void COMTActorInheritance::DrawOutline(CDC* dc)
{
    const PointList& points = GetPoints();
    if (points.size() < 2)
        return;
    const COLORREF color = m_document != nullptr ? LookOfUseCaseDiagram(m_document).actorInheritanceColor : 0;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, color))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
    DrawRoutePointToPoint(this, dc);
    // The last two points give the triangle its tip and direction, hence the early return for
    // shorter routes. It is drawn after the route, so that its white fill covers the line beneath
    // it.
    auto last = points.rbegin();
    const auto head = UseCaseArrowHead(CPoint((*last)->x, (*last)->y),
                                       CPoint((*std::next(last))->x, (*std::next(last))->y), 10, 5);
    dc->Polygon(head.data(), int(head.size()));
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

void COMTActorInheritance::CreateDecorations()
{
    if (m_entityId == 0)
        CRelatieGraficaCompusa::CreateDecorations();
}
