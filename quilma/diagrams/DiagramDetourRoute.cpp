// Routes with as many corners as they need, for a line that no route with
// one or two corners takes past the symbols in its way (where many lines
// meet, or rows of boxes stand close): the shortest orthogonal route over a
// sparse grid of the lines beside the symbols near its ends.

#include "quilma/diagrams/DiagramPlacementParts.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <queue>
#include <utility>

namespace placing
{
namespace detour
{
// What a corner costs beside the length: a route a little longer with one
// corner less reads better.
constexpr long long kBendCost = 4 * kGap;
// What a corner right at an end costs more: the route would run along the
// end's own border, the clearance off it. Turning a little further out and
// meeting the side square on reads better.
constexpr long long kHugCost = 2 * kGap;
// How far out from an end the grid has lines of its own, for that turn.
constexpr int kApproach = 3 * kGap;
// The margins of the windows around the two ends, tried in turn.
constexpr int kMargins[] = {4 * kGap, 16 * kGap, 64 * kGap, 256 * kGap};
// The most points of a line's grid: past it the window is not searched (nor
// a larger one), so that a line costs at most that much.
constexpr std::size_t kMostGridPoints = std::size_t(1) << 16;
// The most symbols a window may hold.
constexpr std::size_t kMostSymbols = 600;

enum Axis : int
{
    kAcross = 0, // horizontal
    kUpDown = 1, // vertical
};

// Where a route may leave (or enter) an end: a grid point the clearance off
// one of its sides, the point on the side itself, and the axis of the stub
// between them.
struct Port
{
    std::size_t node;
    CPoint onSide;
    int axis;
};

class Grid
{
public:
    std::vector<int> xs, ys;

    std::size_t Node(std::size_t i, std::size_t j) const { return j * xs.size() + i; }
    CPoint PointOf(std::size_t node) const { return CPoint(xs[node % xs.size()], ys[node / xs.size()]); }

    // The grid's lines: the window's edges, the sides of the rectangles
    // (grown by the clearance), the ends' middles and lines a little out
    // from the ends, inside the window.
    Grid(const CRect& window, const std::vector<CRect>& blocks, const CRect& s, const CRect& t)
    {
        xs = {window.left, window.right, s.CenterPoint().x, t.CenterPoint().x};
        ys = {window.top, window.bottom, s.CenterPoint().y, t.CenterPoint().y};
        for (const CRect& end : {s, t})
        {
            xs.push_back(end.left - kApproach);
            xs.push_back(end.right + kApproach);
            ys.push_back(end.top - kApproach);
            ys.push_back(end.bottom + kApproach);
        }
        for (const CRect& r : blocks)
        {
            xs.push_back(r.left);
            xs.push_back(r.right);
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
        auto tidy = [](std::vector<int>& v, int low, int high)
        {
            v.erase(std::remove_if(v.begin(), v.end(), [&](int c) { return c < low || c > high; }), v.end());
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
        };
        tidy(xs, window.left, window.right);
        tidy(ys, window.top, window.bottom);
    }

    std::size_t Points() const { return xs.size() * ys.size(); }

    // Marks what the open rectangle takes: the points strictly inside it
    // and the grid's segments that run through it.
    void Block(const CRect& r)
    {
        if (blockedPoint.empty())
        {
            blockedPoint.assign(Points(), 0);
            blockedAcross.assign(Points(), 0);
            blockedUpDown.assign(Points(), 0);
        }
        // The indexes [first, past) of the lines within [low, high], or strictly inside.
        auto within = [](const std::vector<int>& v, int low, int high)
        {
            return std::make_pair(std::size_t(std::lower_bound(v.begin(), v.end(), low) - v.begin()),
                                  std::size_t(std::upper_bound(v.begin(), v.end(), high) - v.begin()));
        };
        auto inside = [](const std::vector<int>& v, int low, int high)
        {
            return std::make_pair(std::size_t(std::upper_bound(v.begin(), v.end(), low) - v.begin()),
                                  std::size_t(std::lower_bound(v.begin(), v.end(), high) - v.begin()));
        };
        const auto [xw0, xw1] = within(xs, r.left, r.right);
        const auto [yw0, yw1] = within(ys, r.top, r.bottom);
        const auto [xi0, xi1] = inside(xs, r.left, r.right);
        const auto [yi0, yi1] = inside(ys, r.top, r.bottom);
        // A segment between neighbouring lines runs through the rectangle
        // when both its ends lie within it and the line it is on inside.
        for (std::size_t j = yi0; j < yi1; ++j)
            for (std::size_t i = xw0; i + 1 < xw1; ++i)
                blockedAcross[Node(i, j)] = 1;
        for (std::size_t i = xi0; i < xi1; ++i)
            for (std::size_t j = yw0; j + 1 < yw1; ++j)
                blockedUpDown[Node(i, j)] = 1;
        for (std::size_t j = yi0; j < yi1; ++j)
            for (std::size_t i = xi0; i < xi1; ++i)
                blockedPoint[Node(i, j)] = 1;
    }

    // The grid point at (x, y), when it has one and it is free.
    bool FreeAt(int x, int y, std::size_t& node) const
    {
        const auto i = std::lower_bound(xs.begin(), xs.end(), x);
        const auto j = std::lower_bound(ys.begin(), ys.end(), y);
        if (i == xs.end() || *i != x || j == ys.end() || *j != y)
            return false;
        node = Node(std::size_t(i - xs.begin()), std::size_t(j - ys.begin()));
        return blockedPoint.empty() || blockedPoint[node] == 0;
    }

    // The ports on the sides of the end r: on each side, every grid line
    // that meets it a gap away from its corners, and its middle.
    std::vector<Port> PortsOf(const CRect& r) const
    {
        auto away = [](int c, int low, int high)
        { return (c >= low + kGap && c <= high - kGap) || c == (low + high) / 2; };
        std::vector<Port> ports;
        std::size_t node = 0;
        for (int x : xs)
            if (away(x, r.left, r.right))
            {
                if (FreeAt(x, r.bottom + kClearance, node))
                    ports.push_back({node, CPoint(x, r.bottom), kUpDown});
                if (FreeAt(x, r.top - kClearance, node))
                    ports.push_back({node, CPoint(x, r.top), kUpDown});
            }
        for (int y : ys)
            if (away(y, r.top, r.bottom))
            {
                if (FreeAt(r.right + kClearance, y, node))
                    ports.push_back({node, CPoint(r.right, y), kAcross});
                if (FreeAt(r.left - kClearance, y, node))
                    ports.push_back({node, CPoint(r.left, y), kAcross});
            }
        return ports;
    }

    // The shortest route (length and corners) from a port of s to one of t
    // over free segments; empty when none.
    std::vector<CPoint> Shortest(const std::vector<Port>& from, const std::vector<Port>& to,
                                 const CRect& goal) const
    {
        const std::size_t n = Points();
        const std::size_t states = 2 * n, done = states;
        constexpr long long kFar = LLONG_MAX / 4;
        std::vector<long long> cost(states + 1, kFar);
        std::vector<std::int64_t> previous(states + 1, -1);
        std::vector<const Port*> entering(n, nullptr);
        std::vector<const Port*> leaving(states, nullptr);
        for (const Port& port : to)
            entering[port.node] = &port;
        // What is left to go at least: the way to the goal's rectangle.
        auto estimate = [&](std::size_t node)
        {
            const CPoint p = PointOf(node);
            const long long dx = std::max({0, goal.left - p.x, p.x - goal.right});
            const long long dy = std::max({0, goal.top - p.y, p.y - goal.bottom});
            return dx + dy;
        };
        using Entry = std::pair<long long, std::size_t>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        for (const Port& port : from)
        {
            const std::size_t state = 2 * port.node + std::size_t(port.axis);
            if (cost[state] <= kClearance)
                continue;
            cost[state] = kClearance;
            leaving[state] = &port;
            open.push({kClearance + estimate(port.node), state});
        }
        const Port* last = nullptr;
        auto reach = [&](std::size_t state, long long c, std::size_t from, long long rest)
        {
            if (c >= cost[state])
                return;
            cost[state] = c;
            previous[state] = std::int64_t(from);
            open.push({c + rest, state});
        };
        while (!open.empty())
        {
            const auto [f, state] = open.top();
            open.pop();
            if (state == done)
                break;
            const long long c = cost[state];
            if (f - (state < states ? estimate(state / 2) : 0) > c)
                continue; // an older, dearer entry
            const std::size_t node = state / 2;
            const int axis = int(state % 2);
            if (const Port* port = entering[node])
            {
                const long long in = c + kClearance + (axis != port->axis ? kBendCost + kHugCost : 0);
                if (in < cost[done])
                {
                    cost[done] = in;
                    previous[done] = std::int64_t(state);
                    last = port;
                    open.push({in, done});
                }
            }
            const bool atEnd =
                entering[node] != nullptr || leaving[2 * node] != nullptr || leaving[2 * node + 1] != nullptr;
            reach(2 * node + std::size_t(1 - axis), c + kBendCost + (atEnd ? kHugCost : 0), state,
                  estimate(node));
            const std::size_t i = node % xs.size(), j = node / xs.size();
            if (axis == kAcross)
            {
                if (i > 0 && blockedAcross[Node(i - 1, j)] == 0)
                    reach(2 * Node(i - 1, j), c + xs[i] - xs[i - 1], state, estimate(Node(i - 1, j)));
                if (i + 1 < xs.size() && blockedAcross[node] == 0)
                    reach(2 * Node(i + 1, j), c + xs[i + 1] - xs[i], state, estimate(Node(i + 1, j)));
            }
            else
            {
                if (j > 0 && blockedUpDown[Node(i, j - 1)] == 0)
                    reach(2 * Node(i, j - 1) + 1, c + ys[j] - ys[j - 1], state, estimate(Node(i, j - 1)));
                if (j + 1 < ys.size() && blockedUpDown[node] == 0)
                    reach(2 * Node(i, j + 1) + 1, c + ys[j + 1] - ys[j], state, estimate(Node(i, j + 1)));
            }
        }
        if (last == nullptr)
            return {};
        // Back from the goal to a port of s: the corners where the axis changes.
        std::vector<CPoint> route = {last->onSide};
        std::size_t first = 0;
        for (std::int64_t state = previous[done]; state >= 0; state = previous[std::size_t(state)])
        {
            const CPoint p = PointOf(std::size_t(state) / 2);
            if (route.back() != p)
                route.push_back(p);
            first = std::size_t(state);
        }
        route.push_back(leaving[first]->onSide);
        std::reverse(route.begin(), route.end());
        // Points in the middle of a straight run say nothing.
        std::vector<CPoint> corners;
        for (const CPoint& p : route)
        {
            const std::size_t k = corners.size();
            if (k >= 2 && ((corners[k - 2].x == corners[k - 1].x && corners[k - 1].x == p.x) ||
                           (corners[k - 2].y == corners[k - 1].y && corners[k - 1].y == p.y)))
                corners.back() = p;
            else
                corners.push_back(p);
        }
        return corners;
    }

private:
    std::vector<std::uint8_t> blockedPoint, blockedAcross, blockedUpDown;
};
} // namespace detour

bool RouteAroundSymbols(SymbolLookup& lookup, CRelatieGraficaCompusa* line, const CRect& s, const CRect& t,
                        const std::function<bool(const std::vector<CPoint>&)>& take)
{
    using namespace detour;
    const CObiectGrafic* source = TopOf(line->GetSource());
    const CObiectGrafic* target = TopOf(line->GetTarget());
    CRect ends;
    ends.UnionRect(&s, &t);
    for (int margin : kMargins)
    {
        CRect window = ends;
        window.InflateRect(margin, margin);
        // Inside the sheet, the lines' margin in from its edges.
        window.left = std::max<int>(window.left, kLineMargin);
        window.bottom = std::min<int>(window.bottom, -kLineMargin);
        if (window.left >= window.right || window.top >= window.bottom)
            return false;
        // The symbols the route keeps clear of, grown by the clearance, and
        // the line's own ends (it leaves them by a side, not across them).
        std::vector<CRect> blocks;
        CRect near = window;
        near.InflateRect(kClearance, kClearance);
        bool crowded = false;
        lookup.Near(near,
                    [&](int k)
                    {
                        const CObiectGrafic* symbol = lookup.symbols.objects[std::size_t(k)];
                        if (symbol == source || symbol == target || crowded)
                            return;
                        CRect r = lookup.symbols.extents[std::size_t(k)];
                        r.InflateRect(kClearance, kClearance);
                        if (Overlap(r, near))
                            blocks.push_back(r);
                        crowded = blocks.size() > kMostSymbols;
                    });
        if (crowded)
            return false;
        for (CRect end : {s, t})
        {
            end.InflateRect(kClearance, kClearance);
            blocks.push_back(end);
        }
        Grid grid(window, blocks, s, t);
        if (grid.Points() > kMostGridPoints)
            return false;
        for (const CRect& r : blocks)
            grid.Block(r);
        CRect goal = t;
        goal.InflateRect(kClearance, kClearance);
        const std::vector<CPoint> route = grid.Shortest(grid.PortsOf(s), grid.PortsOf(t), goal);
        if (route.size() >= 2 && take(route))
            return true;
    }
    return false;
}
} // namespace placing
