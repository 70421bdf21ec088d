// The placement rule's check and repair: symbols inside the diagram, none
// over another, no polyline under a symbol it does not join.

#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/DiagramPlacementParts.h"

#include "quilma/graphics/CControlObject.h"
#include "quilma/graphics/CDialogObject.h"
#include "quilma/graphics/CInteractionMessage.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_set>
#include <utility>

namespace placing
{
void KeepShorterWayOut(const CRect& r, const CRect& obstacle, int& best, CPoint& shift)
{
    const int right = obstacle.right + kGap - r.left;
    const int down = r.bottom - (obstacle.top - kGap);
    if (right < best && right <= down)
    {
        best = right;
        shift = CPoint(right, 0);
    }
    else if (down < best)
    {
        best = down;
        shift = CPoint(0, -down);
    }
}

bool IsTopSymbol(CObiectGrafic* object)
{
    return object != nullptr && object->GetOwner() == nullptr && object->IsVisible() &&
           dynamic_cast<CSimbol*>(object) != nullptr && dynamic_cast<CRelText*>(object) == nullptr &&
           dynamic_cast<CVarf*>(object) == nullptr;
}

CRelatieGraficaCompusa* RuledLine(CObiectGrafic* object)
{
    auto* line = dynamic_cast<CRelatieGraficaCompusa*>(object);
    if (line == nullptr || !line->IsVisible() || dynamic_cast<CInteractionMessage*>(object) != nullptr ||
        line->GetSource() == nullptr || line->GetTarget() == nullptr || line->GetPoints().size() < 2)
        return nullptr;
    return line;
}

CObiectGrafic* TopOf(CObiectGrafic* object)
{
    for (int guard = 0; object != nullptr && object->GetOwner() != nullptr && guard < 1000; ++guard)
        object = object->GetOwner();
    return object;
}

std::string NameOf(CObiectGrafic* object)
{
    if (QLMProjectEntity* entity = object->GetEntity())
        return entity->GetName().GetString();
    return object->GetName().GetString();
}

bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Crosses(CPoint a, CPoint b, CRect r, int margin)
{
    r.InflateRect(margin, margin);
    if (r.left >= r.right || r.top >= r.bottom)
        return false;
    // Liang-Barsky against the open rectangle.
    double t0 = 0, t1 = 1;
    const double dx = double(b.x - a.x), dy = double(b.y - a.y);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x - r.left), double(r.right - a.x), double(a.y - r.top), double(r.bottom - a.y)};
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0)
        {
            if (q[i] <= 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t1 - t0 > 1e-9;
}

CRect ExtentOf(CObiectGrafic* object, int depth)
{
    CRect extent = object->GetRect();
    extent.NormalizeRect();
    auto unite = [&extent](CRect r)
    {
        r.NormalizeRect();
        const CRect before = extent;
        extent.UnionRect(&before, &r);
    };
    if (auto* dialog = dynamic_cast<CDialogObject*>(object))
        for (CControlObject* control : dialog->GetControls())
            unite(control->GetRect());
    if (auto* symbol = dynamic_cast<CSimbol*>(object); symbol != nullptr && depth < 64)
        for (CObiectGrafic* child : symbol->GetChildren())
            if (dynamic_cast<CRelatieGrafica*>(child) == nullptr)
                unite(ExtentOf(child, depth + 1));
    return extent;
}

std::vector<CPoint> PointsOf(CRelatieGraficaCompusa* line)
{
    std::vector<CPoint> points;
    for (const CPunct* point : line->GetPoints())
        points.emplace_back(point->x, point->y);
    return points;
}

// The symbols a polyline's segments run under or along, by index; its own
// ends (and what holds them) do not count. A symbol under several segments
// is listed once, marked rather than looked for: a long line in a large
// diagram runs under hundreds.
std::vector<int> SymbolsUnder(const std::vector<CPoint>& points, CRelatieGraficaCompusa* line, const Symbols& symbols,
                              const NearIndex& index, std::vector<int>& seen, int& stamp, std::vector<int>& listed,
                              int& listStamp)
{
    std::vector<int> under;
    CObiectGrafic* source = TopOf(line->GetSource());
    CObiectGrafic* target = TopOf(line->GetTarget());
    const int listing = ++listStamp;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        CRect span(points[i], points[i + 1]);
        span.NormalizeRect();
        span.InflateRect(kClearance, kClearance);
        index.Near(span, seen, ++stamp,
                   [&](int k)
                   {
                       CObiectGrafic* symbol = symbols.objects[std::size_t(k)];
                       if (symbol != source && symbol != target && listed[std::size_t(k)] != listing &&
                           Crosses(points[i], points[i + 1], symbols.extents[std::size_t(k)], kClearance))
                       {
                           listed[std::size_t(k)] = listing;
                           under.push_back(k);
                       }
                   });
    }
    return under;
}

NearIndex IndexOf(const Symbols& symbols)
{
    CRect bounds;
    for (std::size_t i = 0; i < symbols.extents.size(); ++i)
    {
        CRect r = symbols.extents[i];
        r.NormalizeRect();
        bounds = i == 0 ? r : CRect(std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                     std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom));
    }
    NearIndex index(bounds);
    for (std::size_t i = 0; i < symbols.extents.size(); ++i)
        index.Add(int(i), symbols.extents[i]);
    return index;
}

// ---- repair ----------------------------------------------------------------------------------

bool SeparateSymbols(const std::vector<CObiectGrafic*>& objects, CObiectGrafic* grown)
{
    Symbols symbols(objects);
    const std::size_t n = symbols.objects.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    // Higher on screen first (the upper edge is the larger y), then further left.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     {
                         const CRect &ra = symbols.extents[a], &rb = symbols.extents[b];
                         return ra.bottom != rb.bottom ? ra.bottom > rb.bottom : ra.left < rb.left;
                     });
    NearIndex settled;
    std::vector<int> seen(n, -1);
    int stamp = 0;
    bool moved = false;
    for (std::size_t i : order)
    {
        CRect r = symbols.extents[i];
        const CRect start = r;
        for (std::size_t guard = 0; guard < 4 * n + 4; ++guard)
        {
            int best = INT_MAX;
            CPoint shift;
            CRect reach = r;
            reach.InflateRect(kGap, kGap);
            settled.Near(reach, seen, ++stamp,
                         [&](int k)
                         {
                             const CRect& a = symbols.extents[std::size_t(k)];
                             const bool gapped =
                                 symbols.objects[i] == grown || symbols.objects[std::size_t(k)] == grown;
                             if (!Overlap(gapped ? reach : r, a))
                                 return;
                             KeepShorterWayOut(r, a, best, shift);
                         });
            if (best == INT_MAX)
                break;
            r.OffsetRect(shift);
        }
        if (r != start)
        {
            CObiectGrafic* symbol = symbols.objects[i];
            symbol->MoveBy(r.left - start.left, r.top - start.top);
            if (auto* node = dynamic_cast<CNod*>(symbol))
                node->UpdateLines();
            symbols.extents[i] = r;
            moved = true;
        }
        settled.Add(int(i), r);
    }
    return moved;
}

// The routes with one or two corners between the two rectangles, each from
// the source's edge to the target's, shortest first.
std::vector<std::vector<CPoint>> CandidateRoutes(const CRect& s, const CRect& t, const std::vector<CRect>& obstacles)
{
    const CPoint sc = s.CenterPoint(), tc = t.CenterPoint();
    auto outsideY = [](int y, const CRect& r) { return y < r.top || y > r.bottom; };
    auto outsideX = [](int x, const CRect& r) { return x < r.left || x > r.right; };
    std::vector<std::vector<CPoint>> routes;
    auto exitY = [](const CRect& r, int towards) { return towards > r.CenterPoint().y ? r.bottom : r.top; };
    auto exitX = [](const CRect& r, int towards) { return towards > r.CenterPoint().x ? r.right : r.left; };
    // Straight, where the two share a band.
    const int x0 = std::max(s.left, t.left) + 2, x1 = std::min(s.right, t.right) - 2;
    if (x0 <= x1 && (s.top > t.bottom || t.top > s.bottom))
    {
        const int x = (x0 + x1) / 2;
        routes.push_back({CPoint(x, exitY(s, tc.y)), CPoint(x, exitY(t, sc.y))});
    }
    const int y0 = std::max(s.top, t.top) + 2, y1 = std::min(s.bottom, t.bottom) - 2;
    if (y0 <= y1 && (s.left > t.right || t.left > s.right))
    {
        const int y = (y0 + y1) / 2;
        routes.push_back({CPoint(exitX(s, tc.x), y), CPoint(exitX(t, sc.x), y)});
    }
    // One corner: vertical then horizontal, or horizontal then vertical.
    if (outsideY(tc.y, s) && outsideX(sc.x, t))
        routes.push_back({CPoint(sc.x, exitY(s, tc.y)), CPoint(sc.x, tc.y), CPoint(exitX(t, sc.x), tc.y)});
    if (outsideX(tc.x, s) && outsideY(sc.y, t))
        routes.push_back({CPoint(exitX(s, tc.x), sc.y), CPoint(tc.x, sc.y), CPoint(tc.x, exitY(t, sc.y))});
    // Two corners: a horizontal run at y, or a vertical run at x, clear of both ends.
    std::vector<int> ys = {std::max(s.bottom, t.bottom) + 2 * kGap, std::min(s.top, t.top) - 2 * kGap};
    std::vector<int> xs = {std::max(s.right, t.right) + 2 * kGap, std::min(s.left, t.left) - 2 * kGap};
    if (s.top > t.bottom)
        ys.push_back((s.top + t.bottom) / 2);
    if (t.top > s.bottom)
        ys.push_back((t.top + s.bottom) / 2);
    if (s.left > t.right)
        xs.push_back((s.left + t.right) / 2);
    if (t.left > s.right)
        xs.push_back((t.left + s.right) / 2);
    // Beside each symbol in the way, as near as the clearance lets a line
    // pass: between two symbols a gap apart, in the middle.
    for (const CRect& o : obstacles)
    {
        ys.push_back(o.bottom + kClearance);
        ys.push_back(o.top - kClearance);
        xs.push_back(o.right + kClearance);
        xs.push_back(o.left - kClearance);
    }
    // A run that falls within one end's band meets that end on its side
    // instead, with one corner: a channel beside the symbols in the way
    // seldom lies on the end's middle.
    auto withinY = [](int y, const CRect& r) { return y > r.top + 2 && y < r.bottom - 2; };
    auto withinX = [](int x, const CRect& r) { return x > r.left + 2 && x < r.right - 2; };
    for (int y : ys)
        if (outsideY(y, s) && outsideY(y, t))
            routes.push_back({CPoint(sc.x, exitY(s, y)), CPoint(sc.x, y), CPoint(tc.x, y), CPoint(tc.x, exitY(t, y))});
        else if (outsideY(y, s) && withinY(y, t) && outsideX(sc.x, t))
            routes.push_back({CPoint(sc.x, exitY(s, y)), CPoint(sc.x, y), CPoint(exitX(t, sc.x), y)});
        else if (withinY(y, s) && outsideY(y, t) && outsideX(tc.x, s))
            routes.push_back({CPoint(exitX(s, tc.x), y), CPoint(tc.x, y), CPoint(tc.x, exitY(t, y))});
    for (int x : xs)
        if (outsideX(x, s) && outsideX(x, t))
            routes.push_back({CPoint(exitX(s, x), sc.y), CPoint(x, sc.y), CPoint(x, tc.y), CPoint(exitX(t, x), tc.y)});
        else if (outsideX(x, s) && withinX(x, t) && outsideY(sc.y, t))
            routes.push_back({CPoint(exitX(s, x), sc.y), CPoint(x, sc.y), CPoint(x, exitY(t, sc.y))});
        else if (withinX(x, s) && outsideX(x, t) && outsideY(tc.y, s))
            routes.push_back({CPoint(x, exitY(s, tc.y)), CPoint(x, tc.y), CPoint(exitX(t, x), tc.y)});
    auto length = [](const std::vector<CPoint>& route)
    {
        long long sum = 0;
        for (std::size_t i = 0; i + 1 < route.size(); ++i)
            sum += std::llabs(route[i + 1].x - route[i].x) + std::llabs(route[i + 1].y - route[i].y);
        return sum;
    };
    std::stable_sort(routes.begin(), routes.end(),
                     [&](const std::vector<CPoint>& a, const std::vector<CPoint>& b) { return length(a) < length(b); });
    return routes;
}

void SetPoints(CRelatieGraficaCompusa* line, const std::vector<CPoint>& points)
{
    line->DeleteAllPoints();
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i == 0 || points[i] != points[i - 1])
            line->AddPoint(points[i].x, points[i].y);
}

// Rounds of routes beside the symbols met, and the most symbols a line's routes look beside.
constexpr int kRoutingRounds = 4;
constexpr std::size_t kRoutingObstacles = 48;

bool RerouteLines(const std::vector<CObiectGrafic*>& objects)
{
    SymbolLookup lookup(objects);
    bool moved = false;
    for (CObiectGrafic* object : objects)
    {
        CRelatieGraficaCompusa* line = RuledLine(object);
        if (line == nullptr || line->GetSource() == line->GetTarget())
            continue;
        const std::vector<CPoint> before = PointsOf(line);
        const std::vector<int> under = lookup.Under(before, line);
        if (under.empty())
            continue;
        CRect s = line->GetSource()->GetRect(), t = line->GetTarget()->GetRect();
        s.NormalizeRect();
        t.NormalizeRect();
        auto take = [&](const std::vector<CPoint>& route)
        {
            SetPoints(line, route);
            line->RecomputeEnds();
            return lookup.Under(PointsOf(line), line).empty();
        };
        // Beside the symbols it passes under from the start; where none with
        // one or two corners is free (many lines meeting, dense rows), round
        // them with as many corners as it takes.
        const RouteSearch search{under, kRoutingRounds, kRoutingObstacles, {}};
        const bool routed = RouteBesideSymbols(lookup, line, s, t, search, take) ||
                            RouteAroundSymbols(lookup, line, s, t, take);
        if (!routed)
            SetPoints(line, before);
        else
        {
            line->PlaceLabelOnRoute();
            moved = true;
        }
    }
    return moved;
}

bool RouteBesideSymbols(SymbolLookup& lookup, CRelatieGraficaCompusa* line, const CRect& s, const CRect& t,
                        RouteSearch search, const std::function<bool(const std::vector<CPoint>&)>& take)
{
    std::vector<int>& known = search.known;
    std::vector<CRect> obstacles;
    for (int k : known)
        obstacles.push_back(lookup.symbols.extents[std::size_t(k)]);
    // Sets beside the lists: a line across a large diagram meets hundreds.
    std::unordered_set<int> isKnown(known.begin(), known.end());
    const std::vector<CPoint> unmoved = {CPoint(0, 0)};
    for (int round = 0; round < search.rounds; ++round)
    {
        std::vector<int> met;
        std::unordered_set<int> isMet;
        for (const std::vector<CPoint>& candidate : CandidateRoutes(s, t, obstacles))
            for (const CPoint& shift : search.shifts ? search.shifts(candidate) : unmoved)
            {
                const std::vector<CPoint> route = search.shifts ? Shifted(candidate, shift.x, shift.y) : candidate;
                const std::vector<int> under = lookup.Under(route, line);
                for (int k : under)
                    if (isKnown.count(k) == 0 && isMet.insert(k).second)
                        met.push_back(k);
                if (under.empty() && take(route))
                    return true;
            }
        for (std::size_t m = 0; m < met.size() && known.size() < search.mostKnown; ++m)
        {
            known.push_back(met[m]);
            isKnown.insert(met[m]);
            obstacles.push_back(lookup.symbols.extents[std::size_t(met[m])]);
        }
        if (met.empty())
            return false;
    }
    return false;
}

// ---- lines apart from lines -----------------------------------------------------------------

// Whether two axis-parallel segments run along each other for a stretch.
bool RunAlong(CPoint a, CPoint b, CPoint c, CPoint d)
{
    if (a.x == b.x && c.x == d.x && a.x == c.x && a.y != b.y && c.y != d.y)
        return std::max(std::min(a.y, b.y), std::min(c.y, d.y)) <
               std::min(std::max(a.y, b.y), std::max(c.y, d.y));
    if (a.y == b.y && c.y == d.y && a.y == c.y && a.x != b.x && c.x != d.x)
        return std::max(std::min(a.x, b.x), std::min(c.x, d.x)) <
               std::min(std::max(a.x, b.x), std::max(c.x, d.x));
    return false;
}

// The route moved sideways by `d` at its start and by `e` at its end: the
// first (last) segment and the point after (before) it, so that it stays
// orthogonal; a straight route moves whole.
std::vector<CPoint> Shifted(std::vector<CPoint> route, int d, int e)
{
    const std::size_t n = route.size();
    if (n < 2)
        return route;
    auto shift = [&](std::size_t i, std::size_t j, int by)
    {
        if (route[i].x == route[j].x)
        {
            route[i].x += by;
            route[j].x += by;
        }
        else
        {
            route[i].y += by;
            route[j].y += by;
        }
    };
    shift(0, 1, d);
    if (n > 2)
        shift(n - 1, n - 2, e);
    return route;
}
} // namespace placing

bool RouteApart(const std::vector<CObiectGrafic*>& objects, CRelatieGraficaCompusa* line)
{
    using namespace placing;
    if (RuledLine(line) == nullptr || line->GetSource() == line->GetTarget())
        return false;
    struct Segment
    {
        CPoint a, b;
    };
    std::vector<Segment> others;
    std::vector<CPoint> ends;
    for (CObiectGrafic* object : objects)
    {
        CRelatieGraficaCompusa* other = RuledLine(object);
        if (other == nullptr || other == line)
            continue;
        const std::vector<CPoint> points = PointsOf(other);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            others.push_back({points[i], points[i + 1]});
        ends.push_back(points.front());
        ends.push_back(points.back());
    }
    SymbolLookup lookup(objects);
    const Symbols& symbols = lookup.symbols;
    // Along no other line, from and to points no other line uses, under no
    // symbol, inside the diagram.
    auto clear = [&](const std::vector<CPoint>& route)
    {
        if (route.size() < 2 || !InsideSheet(route))
            return false;
        for (const CPoint& end : ends)
            if (end == route.front() || end == route.back())
                return false;
        for (std::size_t i = 0; i + 1 < route.size(); ++i)
            for (const Segment& other : others)
                if (RunAlong(route[i], route[i + 1], other.a, other.b))
                    return false;
        return lookup.Under(route, line).empty();
    };
    const std::vector<CPoint> before = PointsOf(line);
    if (clear(before))
        return false;
    CRect s = line->GetSource()->GetRect(), t = line->GetTarget()->GetRect();
    s.NormalizeRect();
    t.NormalizeRect();
    std::vector<CRect> obstacles;
    for (int k : lookup.Under(before, line))
        obstacles.push_back(symbols.extents[std::size_t(k)]);
    // Ends moved off the middle of a side, a step at a time each way, as
    // far as a quarter of the smaller symbol.
    const int reach =
        std::max(0, std::min(std::min(s.Width(), s.Height()), std::min(t.Width(), t.Height())) / 4);
    std::vector<int> offsets = {0};
    for (int step = kGap; step <= reach; step += kGap)
    {
        offsets.push_back(step);
        offsets.push_back(-step);
    }
    for (const std::vector<CPoint>& route : CandidateRoutes(s, t, obstacles))
        for (int d : offsets)
            for (int e : offsets)
            {
                const std::vector<CPoint> moved = Shifted(route, d, e);
                if (!clear(moved))
                    continue;
                SetPoints(line, moved);
                line->RecomputeEnds();
                if (clear(PointsOf(line)))
                {
                    line->PlaceLabelOnRoute();
                    return true;
                }
            }
    SetPoints(line, before);
    line->RecomputeEnds();
    return false;
}

namespace placing
{
// What is drawn: everything (the symbols' extents, the lines' points and
// texts, the labels), and the lines with their texts and labels alone.
struct DrawnBounds
{
    CRect all{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    CRect lines{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

    static void Add(CRect& bounds, const CRect& r)
    {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    void AddLine(const CRect& r)
    {
        Add(all, r);
        Add(lines, r);
    }

    explicit DrawnBounds(const std::vector<CObiectGrafic*>& objects)
    {
        for (CObiectGrafic* object : objects)
        {
            if (!object->IsVisible())
                continue;
            if (IsTopSymbol(object))
            {
                Add(all, ExtentOf(object));
            }
            else if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(object))
            {
                for (const CPoint& p : PointsOf(line))
                    AddLine(CRect(p, p));
                // The role names and multiplicities at an association's ends.
                if (auto* association = dynamic_cast<COMTAssociation*>(line))
                    for (const AssociationEndText& text : association->MeasureEndTexts())
                        if (!text.rect.IsRectEmpty())
                            AddLine(text.rect);
            }
            else if (dynamic_cast<CRelText*>(object) != nullptr)
            {
                CRect r = object->GetRect();
                r.NormalizeRect();
                AddLine(r);
            }
        }
    }
};

// The whole drawing moves in, everything a gap from the sheet's left and
// upper edges, when a part of it lies outside: a symbol beyond an edge, a
// line or a text of one within the lines' margin.
bool MoveInside(const std::vector<CObiectGrafic*>& objects)
{
    const DrawnBounds drawn(objects);
    if (drawn.all.left > drawn.all.right)
        return false;
    const bool left = drawn.all.left < 0 || drawn.lines.left < kLineMargin;
    const bool up = drawn.all.bottom > 0 || drawn.lines.bottom > -kLineMargin;
    const int dx = left ? kGap - drawn.all.left : 0;
    const int dy = up ? -kGap - drawn.all.bottom : 0;
    if (dx == 0 && dy == 0)
        return false;
    // The lines move themselves (with their labels): marked selected while
    // their ends move, so the ends leave them be.
    std::vector<CRelatieGrafica*> marked;
    for (CObiectGrafic* object : objects)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(object); line != nullptr && !line->IsSelected())
        {
            line->Select();
            marked.push_back(line);
        }
    for (CObiectGrafic* object : objects)
    {
        if (object->GetOwner() != nullptr || dynamic_cast<CVarf*>(object) != nullptr)
            continue;
        // A label moves with its line unless it is selected itself.
        if (auto* label = dynamic_cast<CRelText*>(object); label != nullptr && !label->IsSelected())
            continue;
        object->MoveBy(dx, dy);
    }
    for (CRelatieGrafica* line : marked)
        line->Deselect();
    return true;
}

} // namespace placing

std::vector<std::string> FindPlacementFaults(const std::vector<CObiectGrafic*>& objects)
{
    std::vector<std::string> faults;
    placing::SymbolLookup lookup(objects);
    const placing::Symbols& symbols = lookup.symbols;
    for (std::size_t i = 0; i < symbols.objects.size(); ++i)
    {
        const CRect& r = symbols.extents[i];
        if (!placing::InsideSheet(r))
            faults.push_back(placing::NameOf(symbols.objects[i]) + " outside the diagram");
        lookup.Near(r,
                    [&](int k)
                    {
                        if (std::size_t(k) > i && placing::Overlap(r, symbols.extents[std::size_t(k)]))
                            faults.push_back(placing::NameOf(symbols.objects[std::size_t(k)]) + " over " +
                                             placing::NameOf(symbols.objects[i]));
                    });
    }
    for (CObiectGrafic* object : objects)
    {
        if (auto* label = dynamic_cast<CRelText*>(object); label != nullptr && label->IsVisible())
        {
            CRect r = label->GetRect();
            r.NormalizeRect();
            if (!placing::InsideSheet(r, placing::kLineMargin))
                faults.push_back("the label " + std::string(label->GetText().GetString()) + " outside the diagram");
            continue;
        }
        CRelatieGraficaCompusa* line = placing::RuledLine(object);
        if (line == nullptr)
            continue;
        const std::string name = placing::NameOf(line->GetSource()) + " -> " + placing::NameOf(line->GetTarget());
        const std::vector<CPoint> points = placing::PointsOf(line);
        for (const CPoint& p : points)
            if (!placing::InsideSheet(CRect(p, p), placing::kLineMargin))
            {
                faults.push_back(name + " outside the diagram");
                break;
            }
        if (line->GetSource() == line->GetTarget())
            continue;
        for (int k : lookup.Under(points, line))
        {
            // Through the symbol, a unit in from its edges, or close along its border.
            bool through = false;
            for (std::size_t i = 0; i + 1 < points.size() && !through; ++i)
                through = placing::Crosses(points[i], points[i + 1], symbols.extents[std::size_t(k)], -1);
            faults.push_back(name + (through ? " under " : " along ") +
                             placing::NameOf(symbols.objects[std::size_t(k)]));
        }
    }
    placing::AddLabelFaults(objects, faults);
    return faults;
}

namespace placing
{
// A symbol that grew about its centre past the sheet's left or upper edge
// comes back a gap inside by itself, so that the rest of the drawing need
// not move for it.
bool BringInside(CObiectGrafic* grown)
{
    if (!IsTopSymbol(grown))
        return false;
    const CRect r = ExtentOf(grown);
    const int dx = r.left < 0 ? kGap - r.left : 0;
    const int dy = r.bottom > 0 ? -kGap - r.bottom : 0;
    if (dx == 0 && dy == 0)
        return false;
    grown->MoveBy(dx, dy);
    if (auto* node = dynamic_cast<CNod*>(grown))
        node->UpdateLines();
    return true;
}
} // namespace placing

bool RepairPlacement(const std::vector<CObiectGrafic*>& objects, CObiectGrafic* grown)
{
    bool moved = grown != nullptr && placing::BringInside(grown);
    moved = placing::SeparateSymbols(objects, grown) || moved;
    moved = placing::RerouteLines(objects) || moved;
    moved = placing::SettleLabels(objects) || moved;
    moved = placing::MoveInside(objects) || moved;
    return moved;
}
