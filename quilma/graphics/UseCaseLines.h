#pragma once
// Drawing shared by the relation lines of use-case diagrams.

#include "framework/gdi/CDC.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/UseCaseShapes.h"

#include <iterator>

// The route of an include or extends line: `drawRoute` draws the polyline
// with a dotted pen of the colour on an opaque white background; then, unless
// the target is a control vertex, a white triangle with a solid pen at the
// last point.
template <class DrawRoute>
void DrawUseCaseDependency(CRelatieGraficaCompusa* line, CDC* dc, COLORREF color, DrawRoute drawRoute)
{
    CPen dotted;
    if (!dotted.CreatePen(PS_DOT, 0, color))
        return;
    CPen* oldPen = dc->SelectObject(&dotted);
    const COLORREF oldBackground = dc->SetBkColor(RGB(255, 255, 255));
    const int oldMode = dc->SetBkMode(OPAQUE);
    drawRoute();
    dc->SetBkMode(oldMode);
    dc->SetBkColor(oldBackground);
    const CRelatieGraficaCompusa::PointList& points = line->GetPoints();
    CNod* target = line->GetTarget();
    const bool toVertex = target != nullptr && target->IsKindOf(RUNTIME_CLASS(CVarf));
    CPen solid;
    if (points.size() >= 2 && !toVertex && solid.CreatePen(PS_SOLID, 0, color))
    {
        auto last = points.rbegin();
        const auto head = UseCaseArrowHead(CPoint((*last)->x, (*last)->y),
                                           CPoint((*std::next(last))->x, (*std::next(last))->y), 5, 5);
        dc->SelectObject(&solid);
        CGdiObject* oldBrush = dc->SelectStockObject(WHITE_BRUSH);
        dc->Polygon(head.data(), int(head.size()));
        if (oldBrush != nullptr)
            dc->SelectObject(oldBrush);
    }
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

// The polyline drawn point to point, the ends as they are.
void DrawRoutePointToPoint(CRelatieGraficaCompusa* line, CDC* dc);
