#pragma once
// Whether two drawn lines keep their own ways: no stretch of one runs along
// the other, and they meet their symbols at distinct points. For the tests
// of the module diagram's use lines.

#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lines_apart
{

inline std::vector<CPoint> PointsOf(const CRelatieGraficaCompusa* line)
{
    std::vector<CPoint> points;
    for (const CPunct* p : line->GetPoints())
        points.emplace_back(p->x, p->y);
    return points;
}

// Two axis-parallel segments on one line that overlap for a stretch.
inline bool RunAlong(CPoint a, CPoint b, CPoint c, CPoint d)
{
    if (a.x == b.x && c.x == d.x && a.x == c.x)
        return std::max(std::min(a.y, b.y), std::min(c.y, d.y)) < std::min(std::max(a.y, b.y), std::max(c.y, d.y));
    if (a.y == b.y && c.y == d.y && a.y == c.y)
        return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) < std::min(std::max(a.x, b.x), std::max(c.x, d.x));
    return false;
}

// What the two lines share ("segment 1 along segment 0", "an end"), or an
// empty text when they keep apart; "no points" when either has none.
inline std::string Shared(const CRelatieGraficaCompusa* one, const CRelatieGraficaCompusa* other)
{
    const std::vector<CPoint> first = PointsOf(one), second = PointsOf(other);
    if (first.size() < 2 || second.size() < 2)
        return "no points";
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
        for (std::size_t j = 0; j + 1 < second.size(); ++j)
            if (RunAlong(first[i], first[i + 1], second[j], second[j + 1]))
                return "segment " + std::to_string(i) + " along segment " + std::to_string(j);
    for (const CPoint& end : {first.front(), first.back()})
        for (const CPoint& point : {second.front(), second.back()})
            if (end == point)
                return "an end";
    return {};
}

// What any two of the lines share, one text per pair ("lines 0 and 2: an end").
template <class Line> std::vector<std::string> SharedAmong(const std::vector<Line*>& lines)
{
    std::vector<std::string> shared;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (const std::string what = Shared(lines[i], lines[j]); !what.empty())
                shared.push_back("lines " + std::to_string(i) + " and " + std::to_string(j) + ": " + what);
    return shared;
}

} // namespace lines_apart
