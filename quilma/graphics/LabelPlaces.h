#pragma once
// The places a line's label tries, in the order it tries them: beside its
// route, then on rings around its anchor. The class diagrams' placement and
// the state charts' both take their labels' places from here.

#include "framework/core/WinTypes.h"

#include <vector>

// The centres beside a route (above, or to the right, first) and then on it,
// nearest to the anchor first.
std::vector<CPoint> LabelPlacesAlong(const std::vector<CPoint>& route, CPoint anchor, CSize size);

// The centres on square rings around the anchor, those level with it (across
// the anchor's segment, vertical or not) first, then the nearer: next to the
// line rather than beyond one of its ends.
std::vector<CPoint> LabelPlacesAround(CPoint anchor, bool vertical, CSize size);

// The box of the size centred on the point.
CRect LabelBoxAt(CPoint centre, CSize size);
