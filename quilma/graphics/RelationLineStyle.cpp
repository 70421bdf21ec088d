/*
 * Gives relation lines their colour record, their popup and their arrow heads. The heads are plain
 * point arithmetic on one segment and draw nothing; the colour and popup functions work on the
 * line, view and device context passed in.
 */
#include "quilma/graphics/RelationLineStyle.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"

#include <cmath>

void EnsureRelationRecord(CObiectGrafic* line)
{
    // A record of another kind is replaced as well as a missing one, which is what lets
    // RelationLineColor cast without a check.
    CGraphicalInfo* info = line->GetGraphicalInfo();
    if (info == nullptr || !info->IsKindOf(RUNTIME_CLASS(CRelationGraphicalInfo)))
        line->SetGraphicalInfo(new CRelationGraphicalInfo);
}

COLORREF RelationLineColor(CObiectGrafic* line)
{
    EnsureRelationRecord(line);
    return COLORREF(static_cast<CRelationGraphicalInfo*>(line->GetGraphicalInfo())->GetLineColor());
}

void TrackUseRelationMenu(IGraficView* view, CDC* dc, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    CPoint point(x, y);
    // The point arrives in logical units, so the device context's mapping must be applied before
    // the view turns client into screen coordinates.
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(15, point, {}, {});
}

std::array<CPoint, 4> DerivationHead(CPoint p1, CPoint p2)
{
    // The base lies on p2's side and the first point is repeated to close the outline: p1 (100,50)
    // with p2 (100,20) gives (95,45), (100,50), (105,45), (95,45). Slanted segments count as
    // horizontal.
    const int x1 = p1.x, y1 = p1.y;
    if (p1.x == p2.x && p2.y < y1)
        return {CPoint(x1 - 5, y1 - 5), p1, CPoint(x1 + 5, y1 - 5), CPoint(x1 - 5, y1 - 5)};
    if (p1.x == p2.x)
        return {CPoint(x1 - 5, y1 + 5), p1, CPoint(x1 + 5, y1 + 5), CPoint(x1 - 5, y1 + 5)};
    if (p2.x < x1)
        return {CPoint(x1 - 5, y1 - 5), p1, CPoint(x1 - 5, y1 + 5), CPoint(x1 - 5, y1 - 5)};
    return {CPoint(x1 + 5, y1 - 5), p1, CPoint(x1 + 5, y1 + 5), CPoint(x1 + 5, y1 - 5)};
}

std::array<CPoint, 4> GeneralizationHead(CPoint p1, CPoint p2)
{
    const int x1 = p1.x, y1 = p1.y;
    if (p1.x == p2.x && p2.y < y1)
        return {CPoint(x1 - 5, y1 - 10), p1, CPoint(x1 + 5, y1 - 10), CPoint(x1 - 5, y1 - 10)};
    if (p1.x == p2.x)
        return {CPoint(x1 - 5, y1 + 10), p1, CPoint(x1 + 5, y1 + 10), CPoint(x1 - 5, y1 + 10)};
    if (p2.x < x1)
        return {CPoint(x1 - 10, y1 - 5), p1, CPoint(x1 - 10, y1 + 5), CPoint(x1 - 10, y1 - 5)};
    return {CPoint(x1 + 10, y1 - 5), p1, CPoint(x1 + 10, y1 + 5), CPoint(x1 + 10, y1 - 5)};
}

std::array<CPoint, 2> ConstraintWings(CPoint p1, CPoint p2)
{
    // The angle runs from p1 to p2. For (0,0) to (100,0) it is 0, and the wings, truncated to
    // integers, are (91,-3) and (91,3).
    float theta = 0;
    if (p1.x != p2.x)
        theta = std::atan(float(p1.y - p2.y) / float(p1.x - p2.x));
    else
        theta = float(std::atan(double(p2.y - p1.y) / 0.0001));
    // The arctangent covers only half a turn, so leftward segments need another half.
    if (p1.x > p2.x)
        theta += 3.14159f;
    const float half = 0.4f;
    auto wing = [&](float angle) {
        return CPoint(p2.x + int(-10 * std::cos(angle)), p2.y + int(-10 * std::sin(angle)));
    };
    return {wing(theta + half), wing(theta - half)};
}
