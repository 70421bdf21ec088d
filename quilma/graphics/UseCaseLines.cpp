/*
 * Strokes a relation line's route with the pen already selected.
 */
#include "quilma/graphics/UseCaseLines.h"

void DrawRoutePointToPoint(CRelatieGraficaCompusa* line, CDC* dc)
{
    const CRelatieGraficaCompusa::PointList& points = line->GetPoints();
    // A single point makes no segment.
    if (points.size() < 2)
        return;
    dc->MoveTo(points.front()->x, points.front()->y);
    for (auto it = std::next(points.begin()); it != points.end(); ++it)
        dc->LineTo((*it)->x, (*it)->y);
}
