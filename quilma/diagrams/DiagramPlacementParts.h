#pragma once
// What the placement rule's parts share (the symbols' check and repair, the
// labels', the search for room): the symbols at the top of the diagram with
// what they cover, and a coarse grid that finds those near a rectangle.

#include "framework/core/WinTypes.h"
#include "quilma/diagrams/NearIndex.h"

#include <functional>
#include <string>
#include <vector>

class CObiectGrafic;
class CRelatieGraficaCompusa;

// Named, not anonymous: the batch build compiles several files as one.
namespace placing
{
constexpr int kGap = 10;
// How far inside the sheet's left and upper edges the lines and their texts
// are drawn: a line at the very edge hides behind the window's frame. A
// symbol may touch the edges (one added at the origin has its corner there).
constexpr int kLineMargin = kGap;
// How far a line keeps from the symbols it does not join: on a symbol's
// border it reads as part of the symbol. Half the gap, so that a line still
// passes between two symbols placed a gap apart.
constexpr int kClearance = kGap / 2;

// Keeps the shorter way for `r` out of `obstacle`, to its right or below it
// (y grows upward), each leaving a gap, when shorter than `best` so far.
void KeepShorterWayOut(const CRect& r, const CRect& obstacle, int& best, CPoint& shift);

// A symbol at the top of the diagram: not inside another, not a label, not
// a line's control vertex.
bool IsTopSymbol(CObiectGrafic* object);

// The polylines between two symbols that the rule covers; the messages of
// interaction diagrams cross the lifelines between their ends by design.
CRelatieGraficaCompusa* RuledLine(CObiectGrafic* object);

// The symbol at the top of the diagram that holds the object.
CObiectGrafic* TopOf(CObiectGrafic* object);

// The entity's name, or the symbol's own.
std::string NameOf(CObiectGrafic* object);

// Whether the rectangle lies inside the sheet, `margin` in from its left
// and upper edges (y grows upward, the sheet below y = 0).
inline bool InsideSheet(const CRect& r, int margin = 0)
{
    return r.left >= margin && r.bottom <= -margin;
}

// Whether every point of the polyline lies inside the sheet.
inline bool InsideSheet(const std::vector<CPoint>& points, int margin = 0)
{
    for (const CPoint& p : points)
        if (!InsideSheet(CRect(p, p), margin))
            return false;
    return true;
}

// Interiors meet (edges that touch do not count).
bool Overlap(const CRect& a, const CRect& b);

// What a symbol covers: its bounds with what it contains (sub-states, a
// mock-up's controls), not the lines attached to it.
CRect ExtentOf(CObiectGrafic* object, int depth = 0);

std::vector<CPoint> PointsOf(CRelatieGraficaCompusa* line);

// The top symbols of the diagram with their extents.
struct Symbols
{
    std::vector<CObiectGrafic*> objects;
    std::vector<CRect> extents;

    explicit Symbols(const std::vector<CObiectGrafic*>& all)
    {
        for (CObiectGrafic* object : all)
            if (IsTopSymbol(object))
            {
                objects.push_back(object);
                extents.push_back(ExtentOf(object));
            }
    }
};

NearIndex IndexOf(const Symbols& symbols);

// Symbols over others move right or down, in screen order; whether any moved.
// The symbol that grew (if any) keeps a gap to its neighbours too: the one
// later on screen moves that far off.
bool SeparateSymbols(const std::vector<CObiectGrafic*>& objects, CObiectGrafic* grown = nullptr);
// Polylines under symbols take the shortest route that passes none.
bool RerouteLines(const std::vector<CObiectGrafic*>& objects);

// ---- routes (DiagramPlacement.cpp)
// Whether the segment comes into the rectangle grown by `margin` (shrunk
// when negative); a segment on the grown rectangle's edge does not.
bool Crosses(CPoint a, CPoint b, CRect r, int margin);
// The symbols a polyline's points run under or within the clearance of, by
// index, each once; its own ends do not count. `listed` holds, per index,
// the stamp of the last call that listed it.
std::vector<int> SymbolsUnder(const std::vector<CPoint>& points, CRelatieGraficaCompusa* line,
                              const Symbols& symbols, const NearIndex& index, std::vector<int>& seen,
                              int& stamp, std::vector<int>& listed, int& listStamp);
// The diagram's top symbols, their index, and what look-ups through it keep
// between them: made once for a pass that asks many times.
struct SymbolLookup
{
    const Symbols symbols;
    const NearIndex index;
    std::vector<int> seen;
    int stamp = 0;
    std::vector<int> listed;
    int listStamp = 0;

    explicit SymbolLookup(const std::vector<CObiectGrafic*>& objects)
        : symbols(objects), index(IndexOf(symbols)), seen(symbols.objects.size(), -1),
          listed(symbols.objects.size(), -1)
    {
    }
    std::vector<int> Under(const std::vector<CPoint>& points, CRelatieGraficaCompusa* line)
    {
        return SymbolsUnder(points, line, symbols, index, seen, stamp, listed, listStamp);
    }
    // Calls f once for every symbol listed near r.
    template <class F> void Near(const CRect& r, F f) { index.Near(r, seen, ++stamp, f); }
};
// The routes with one or two corners between two rectangles, shortest first.
std::vector<std::vector<CPoint>> CandidateRoutes(const CRect& s, const CRect& t,
                                                 const std::vector<CRect>& obstacles);
// A route with its first segment moved sideways by d and its last by e.
std::vector<CPoint> Shifted(std::vector<CPoint> route, int d, int e);
void SetPoints(CRelatieGraficaCompusa* line, const std::vector<CPoint>& points);
// How a line looks for a route beside the symbols in its way.
struct RouteSearch
{
    std::vector<int> known;   // the symbols looked beside from the first round on
    int rounds = 1;
    std::size_t mostKnown = 0;   // the most symbols looked beside in all
    // The moves of a candidate's ends tried (by Shifted), the first at once;
    // none given: the candidate as it is.
    std::function<std::vector<CPoint>(const std::vector<CPoint>&)> shifts;
};
// Routes between the rectangles s and t beside the symbols met, a round at a
// time: the symbols under a round's routes give the next round its channels.
// Each route under no symbol is offered to `take`; the search ends at the
// first it takes (true), or when a round meets no new symbol (false).
bool RouteBesideSymbols(SymbolLookup& lookup, CRelatieGraficaCompusa* line, const CRect& s, const CRect& t,
                        RouteSearch search, const std::function<bool(const std::vector<CPoint>&)>& take);

// ---- routes with more corners (DiagramDetourRoute.cpp)
// For a line that RouteBesideSymbols finds no route for: the shortest
// orthogonal route, by length and a cost per corner, from a side of s to a
// side of t that keeps the clearance from every symbol but the line's own
// ends (and inside the sheet's margin). It is searched over a sparse grid
// whose lines are the sides of the symbols near the ends, grown by the
// clearance, and the ends' middles, in a window around the two ends grown a
// few times while none is found; a window whose grid is too large ends the
// search, so a line costs a bounded amount. The route found in a window is
// offered to `take`; answers whether one was taken.
bool RouteAroundSymbols(SymbolLookup& lookup, CRelatieGraficaCompusa* line, const CRect& s, const CRect& t,
                        const std::function<bool(const std::vector<CPoint>&)>& take);

// ---- labels (DiagramLabelPlacement.cpp)
// What breaks the rule for the labels: the names the program placed at their
// lines, the role names and multiplicities at the associations' ends.
void AddLabelFaults(const std::vector<CObiectGrafic*>& objects, std::vector<std::string>& faults);
// Lines too short for the texts at their ends grow (a node moves away), and
// each name label the program placed that is far from its line, over a
// symbol or over another label moves along or beside its line to a free
// place; whether anything moved.
bool SettleLabels(const std::vector<CObiectGrafic*>& objects);
} // namespace placing
