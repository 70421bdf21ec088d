/*
 * Generates candidate centres for a line's label and orders them by cost, cheapest first, without
 * testing whether a place is free. Candidates come either from points along the route or from
 * square rings around an anchor; LabelBoxAt turns a chosen centre into a rectangle. Both sorts are
 * stable, so equal costs keep the order of generation and the same input gives the same placement.
 */
#include "quilma/graphics/LabelPlaces.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The step of the places tried for a label along its line.
constexpr int kLabelStep = 8;
// How many rings of places around its line's middle a label tries when none
// along the line is free.
constexpr int kLabelRings = 40;
} // namespace

std::vector<CPoint> LabelPlacesAlong(const std::vector<CPoint>& route, CPoint anchor, CSize size)
{
    struct Place
    {
        CPoint centre;
        long long cost;
    };
    std::vector<Place> places;
    // Half the label plus a gap of 3 keeps the box off the line: a 60 by 20 label is shifted 33
    // sideways or 13 vertically.
    const int besideX = int(size.cx) / 2 + 3, besideY = int(size.cy) / 2 + 3;
    // A route of fewer than two points has no segment and gives an empty result.
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
    {
        const CPoint a = route[i], b = route[i + 1];
        // The longer axis counts as the length, so slanted segments are stepped along it too. With
        // length 100 the last step is 96, so the end point itself is not tried; a zero-length
        // segment gives just its start.
        const int length = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
        const bool horizontal = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
        for (int d = 0; d <= length; d += kLabelStep)
        {
            const CPoint q(a.x + (length == 0 ? 0 : (b.x - a.x) * d / length),
                           a.y + (length == 0 ? 0 : (b.y - a.y) * d / length));
            const long long away = std::llabs(q.x - anchor.x) + std::llabs(q.y - anchor.y);
            // Beside the line first (above, or to the right), then on it.
            const CPoint sides[3] = {horizontal ? CPoint(q.x, q.y + besideY) : CPoint(q.x + besideX, q.y),
                                     horizontal ? CPoint(q.x, q.y - besideY) : CPoint(q.x - besideX, q.y), q};
            // Weighting distance by 4 lets the side (0 to 2) decide only between equally distant
            // points: distance 8 costs 32 to 34, distance 9 starts at 36.
            for (int s = 0; s < 3; ++s)
                places.push_back({sides[s], away * 4 + s});
        }
    }
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& x, const Place& y) { return x.cost < y.cost; });
    std::vector<CPoint> centres;
    centres.reserve(places.size());
    for (const Place& place : places)
        centres.push_back(place.centre);
    return centres;
}

std::vector<CPoint> LabelPlacesAround(CPoint anchor, bool vertical, CSize size)
{
    std::vector<CPoint> centres;
    const int step = std::max(kLabelStep, int(size.cy) / 2);
    for (int ring = 1; ring <= kLabelRings; ++ring)
    {
        const int d = ring * step;
        for (int t = -d; t <= d; t += step)
        {
            centres.emplace_back(anchor.x + t, anchor.y + d);
            centres.emplace_back(anchor.x + t, anchor.y - d);
            // The corners already came from the two rows above, so skipping them here avoids
            // duplicates; ring 1 gives 8 places, ring 2 gives 16.
            if (t != -d && t != d)
            {
                centres.emplace_back(anchor.x + d, anchor.y + t);
                centres.emplace_back(anchor.x - d, anchor.y + t);
            }
        }
    }
    auto cost = [&](const CPoint& c)
    {
        const long long along = vertical ? std::llabs(c.y - anchor.y) : std::llabs(c.x - anchor.x);
        const long long across = vertical ? std::llabs(c.x - anchor.x) : std::llabs(c.y - anchor.y);
        // Moving along the line costs four times as much as moving away from it: beside a vertical
        // line, 30 across (30) comes before 10 along (40).
        return along * 4 + across;
    };
    std::stable_sort(centres.begin(), centres.end(),
                     [&](const CPoint& a, const CPoint& b) { return cost(a) < cost(b); });
    return centres;
}

CRect LabelBoxAt(CPoint centre, CSize size)
{
    // Right and bottom are derived from left and top, so odd sizes stay exact: width 21 centred on
    // 50 spans 40 to 61.
    const int left = centre.x - int(size.cx) / 2, top = centre.y - int(size.cy) / 2;
    return CRect(left, top, left + size.cx, top + size.cy);
}
