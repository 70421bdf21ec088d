// The placement rule for the texts of the relation lines: a name label the
// program placed stands at its own line, and no such label, role name or
// multiplicity lies over a symbol or over another of them. A label the user
// placed stays where it is.

#include "quilma/diagrams/DiagramPlacementParts.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/LabelPlaces.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace placing
{
// How far a label may stand from its line.
constexpr int kNearLine = 20;

// A text drawn for a line: its name label, or a role name or multiplicity
// at one of its ends.
struct LineText
{
    CRect rect;
    std::string name;
    CRelatieGraficaCompusa* line = nullptr;
    CRelText* label = nullptr;     // the name label; null for an end's text
    CObiectGrafic* node = nullptr; // the symbol an end's text stands at
    bool first = false;            // an end's text at the line's first point
};

std::string LineName(CRelatieGraficaCompusa* line)
{
    return NameOf(line->GetSource()) + " -> " + NameOf(line->GetTarget());
}

// A name label the rule covers: shown, with a text, at a ruled line, and
// placed by the program.
CRelText* ProgramLabel(CObiectGrafic* object)
{
    auto* label = dynamic_cast<CRelText*>(object);
    if (label == nullptr || !label->IsVisible() || !label->IsProgramPlaced() || label->GetOwner() != nullptr)
        return nullptr;
    CString text = label->GetText();
    text.Trim();
    if (text.IsEmpty() || RuledLine(label->GetLine()) == nullptr)
        return nullptr;
    return label;
}

CRect RectOf(CObiectGrafic* object)
{
    CRect r = object->GetRect();
    r.NormalizeRect();
    return r;
}

// The role names and multiplicities of the diagram's associations.
std::vector<LineText> EndTexts(const std::vector<CObiectGrafic*>& objects)
{
    std::vector<LineText> texts;
    for (CObiectGrafic* object : objects)
    {
        auto* association = dynamic_cast<COMTAssociation*>(object);
        if (association == nullptr || RuledLine(association) == nullptr)
            continue;
        for (const AssociationEndText& text : association->MeasureEndTexts())
        {
            if (text.rect.IsRectEmpty())
                continue;
            LineText t;
            t.rect = text.rect;
            t.name = std::string(text.roleName ? "the role " : "the multiplicity ") + text.text.GetString() +
                     " of " + LineName(association);
            t.line = association;
            t.node = TopOf(text.first ? association->GetSource() : association->GetTarget());
            t.first = text.first != FALSE;
            texts.push_back(std::move(t));
        }
    }
    return texts;
}

LineText LabelText(CRelText* label)
{
    LineText t;
    t.rect = RectOf(label);
    t.line = RuledLine(label->GetLine());
    t.name = std::string("the label ") + label->GetText().GetString() + " of " + LineName(t.line);
    t.label = label;
    return t;
}

// The gap between the rectangle and the nearest of the route's segments.
int DistanceToRoute(const CRect& r, const std::vector<CPoint>& points)
{
    int best = INT_MAX;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        CRect span(points[i], points[i + 1]);
        span.NormalizeRect();
        const int dx = std::max({0, span.left - r.right, r.left - span.right});
        const int dy = std::max({0, span.top - r.bottom, r.top - span.bottom});
        best = std::min(best, std::max(dx, dy));
    }
    return best;
}

// Whether the label's rectangle stands at its line: near the route, or, on a
// route too short to hold it, next to the two symbols the line joins.
bool AtItsLine(const CRect& r, CRelatieGraficaCompusa* line, const std::vector<CPoint>& route)
{
    if (DistanceToRoute(r, route) <= kNearLine)
        return true;
    long long length = 0;
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
        length += std::llabs(route[i + 1].x - route[i].x) + std::llabs(route[i + 1].y - route[i].y);
    if (length > r.Width() + r.Height())
        return false;
    CRect ends = ExtentOf(TopOf(line->GetSource()));
    const CRect target = ExtentOf(TopOf(line->GetTarget()));
    ends |= target;
    return DistanceToRoute(r, {ends.TopLeft(), ends.BottomRight()}) <= kNearLine;
}

// Whether a lies before b in screen order: higher, then further left.
bool Earlier(const CRect& a, const CRect& b)
{
    return a.bottom != b.bottom ? a.bottom > b.bottom : a.left < b.left;
}

// The texts placed so far, found by where they are.
struct TextIndex
{
    std::vector<LineText> texts;
    NearIndex index;
    std::vector<int> seen;
    int stamp = 0;

    void Add(LineText text)
    {
        index.Add(int(texts.size()), text.rect);
        texts.push_back(std::move(text));
        seen.push_back(-1);
    }
    // The first text other than `self` that the rectangle meets; -1 when none.
    int Over(const CRect& r, int self = -1)
    {
        int found = -1;
        index.Near(r, seen, ++stamp,
                   [&](int k)
                   {
                       if (found < 0 && k != self && Overlap(r, texts[std::size_t(k)].rect))
                           found = k;
                   });
        return found;
    }
};

// The diagram's symbols and the texts at its lines' ends, each found by
// where they are.
struct TextScene : SymbolLookup
{
    TextIndex texts;

    explicit TextScene(const std::vector<CObiectGrafic*>& objects) : SymbolLookup(objects)
    {
        for (LineText& text : EndTexts(objects))
            texts.Add(std::move(text));
    }
    // The first symbol the rectangle meets, but `ignored`; -1 when none.
    int SymbolOver(const CRect& r, const CObiectGrafic* ignored = nullptr)
    {
        int found = -1;
        Near(r,
             [&](int k)
             {
                 if (found < 0 && symbols.objects[std::size_t(k)] != ignored &&
                     Overlap(r, symbols.extents[std::size_t(k)]))
                     found = k;
             });
        return found;
    }
};

void MoveSymbol(CObiectGrafic* symbol, CPoint shift)
{
    symbol->MoveBy(shift.x, shift.y);
    if (auto* node = dynamic_cast<CNod*>(symbol))
        node->UpdateLines();
}

// One round of growing the lines too short for the texts at their ends:
// where such a text lies over a symbol, or over a text at another symbol,
// the one of the two symbols later on screen moves right or down until the
// text is clear. A symbol moves once a round; whether any moved.
bool GrowShortLines(const std::vector<CObiectGrafic*>& objects)
{
    TextScene scene(objects);
    const Symbols& symbols = scene.symbols;
    TextIndex& texts = scene.texts;
    std::unordered_set<CObiectGrafic*> moved;
    std::unordered_map<CObiectGrafic*, CRect> extents;
    for (std::size_t i = 0; i < symbols.objects.size(); ++i)
        extents[symbols.objects[i]] = symbols.extents[i];
    auto extentOf = [&](CObiectGrafic* symbol)
    {
        auto it = extents.find(symbol);
        return it != extents.end() ? it->second : ExtentOf(symbol);
    };
    // The symbol later on screen of the text's own and the other moves away
    // from the other's rectangle (`otherRect`: the symbol, or its text).
    auto separate = [&](const LineText& text, CObiectGrafic* other, const CRect& otherRect)
    {
        CObiectGrafic* own = text.node;
        if (own == nullptr || other == nullptr || own == other || moved.count(own) != 0 ||
            moved.count(other) != 0)
            return;
        int best = INT_MAX;
        CPoint shift;
        CObiectGrafic* mover = nullptr;
        if (Earlier(extentOf(own), extentOf(other)))
        {
            // The other symbol (or the symbol its text stands at) leaves the text.
            const CRect from = otherRect;
            KeepShorterWayOut(from, text.rect, best, shift);
            mover = other;
        }
        else
        {
            KeepShorterWayOut(text.rect, otherRect, best, shift);
            mover = own;
        }
        if (best == INT_MAX)
            return;
        MoveSymbol(mover, shift);
        moved.insert(mover);
    };
    for (std::size_t i = 0; i < texts.texts.size(); ++i)
    {
        const LineText text = texts.texts[i];
        const int k = scene.SymbolOver(text.rect, text.node);
        if (k >= 0)
        {
            separate(text, symbols.objects[std::size_t(k)], symbols.extents[std::size_t(k)]);
            continue;
        }
        const int other = texts.Over(text.rect, int(i));
        if (other >= 0 && texts.texts[std::size_t(other)].node != text.node)
            separate(text, texts.texts[std::size_t(other)].node, texts.texts[std::size_t(other)].rect);
    }
    return !moved.empty();
}

// Each name label the program placed that is far from its line, over a
// symbol or over a text placed before it moves to the nearest free place
// along or beside its line, else the nearest free place around it.
bool PlaceLabels(const std::vector<CObiectGrafic*>& objects)
{
    TextScene scene(objects);
    TextIndex& texts = scene.texts;
    bool moved = false;
    // A place beyond the sheet's left or upper edge will do: the drawing
    // moves in as a whole afterwards.
    auto isFree = [&](const CRect& r) { return scene.SymbolOver(r) < 0 && texts.Over(r) < 0; };
    for (CObiectGrafic* object : objects)
    {
        CRelText* label = ProgramLabel(object);
        if (label == nullptr)
            continue;
        LineText text = LabelText(label);
        const std::vector<CPoint> route = PointsOf(text.line);
        if (!AtItsLine(text.rect, text.line, route) || !isFree(text.rect))
        {
            const CSize size(text.rect.Width(), text.rect.Height());
            CPoint anchor;
            const bool vertical = text.line->GetLabelAnchor(anchor) != FALSE;
            auto tryPlaces = [&](const std::vector<CPoint>& centres)
            {
                for (const CPoint& centre : centres)
                {
                    const CRect r = LabelBoxAt(centre, size);
                    if (!isFree(r))
                        continue;
                    label->MoveBy(r.left - text.rect.left, r.top - text.rect.top);
                    label->SetProgramPlaced(TRUE);
                    text.rect = RectOf(label);
                    return true;
                }
                return false;
            };
            if (tryPlaces(LabelPlacesAlong(route, anchor, size)) ||
                tryPlaces(LabelPlacesAround(anchor, vertical, size)))
                moved = true;
        }
        texts.Add(std::move(text));
    }
    return moved;
}

void AddLabelFaults(const std::vector<CObiectGrafic*>& objects, std::vector<std::string>& faults)
{
    TextScene scene(objects);
    const Symbols& symbols = scene.symbols;
    TextIndex& texts = scene.texts;
    for (CObiectGrafic* object : objects)
        if (CRelText* label = ProgramLabel(object))
        {
            LineText text = LabelText(label);
            if (!AtItsLine(text.rect, text.line, PointsOf(text.line)))
                faults.push_back(text.name + " far from its line");
            texts.Add(std::move(text));
        }
    for (std::size_t i = 0; i < texts.texts.size(); ++i)
    {
        const LineText& text = texts.texts[i];
        // (A name label outside is named with every label, before.)
        if (text.label == nullptr && !InsideSheet(text.rect, kLineMargin))
            faults.push_back(text.name + " outside the diagram");
        scene.Near(text.rect,
                   [&](int k)
                   {
                       if (Overlap(text.rect, symbols.extents[std::size_t(k)]))
                           faults.push_back(text.name + " over " + NameOf(symbols.objects[std::size_t(k)]));
                   });
        texts.index.Near(text.rect, texts.seen, ++texts.stamp,
                         [&](int k)
                         {
                             if (std::size_t(k) > i && Overlap(text.rect, texts.texts[std::size_t(k)].rect))
                                 faults.push_back(text.name + " over " + texts.texts[std::size_t(k)].name);
                         });
    }
}

// The loops of a line from a box back to it: round each of its corners,
// leaving one side and entering the next, so that the texts at its two ends
// stand at different sides; a few sizes, the nearer first.
std::vector<std::vector<CPoint>> LoopRoutes(const CRect& r)
{
    std::vector<std::vector<CPoint>> routes;
    for (int along : {30, 50, 70})
        for (int out : {2 * kGap, 4 * kGap})
        {
            const int a = std::min(along, r.Width() / 2), b = std::min(along, r.Height() / 2);
            // y grows upward: the upper edge is r.bottom.
            routes.push_back({CPoint(r.right - a, r.bottom), CPoint(r.right - a, r.bottom + out),
                              CPoint(r.right + out, r.bottom + out), CPoint(r.right + out, r.bottom - b),
                              CPoint(r.right, r.bottom - b)});
            routes.push_back({CPoint(r.right, r.top + b), CPoint(r.right + out, r.top + b),
                              CPoint(r.right + out, r.top - out), CPoint(r.right - a, r.top - out),
                              CPoint(r.right - a, r.top)});
            routes.push_back({CPoint(r.left + a, r.top), CPoint(r.left + a, r.top - out),
                              CPoint(r.left - out, r.top - out), CPoint(r.left - out, r.top + b),
                              CPoint(r.left, r.top + b)});
            routes.push_back({CPoint(r.left, r.bottom - b), CPoint(r.left - out, r.bottom - b),
                              CPoint(r.left - out, r.bottom + out), CPoint(r.left + a, r.bottom + out),
                              CPoint(r.left + a, r.bottom)});
        }
    return routes;
}

// Rounds of routes beside the symbols met, and the most symbols a line's
// routes look beside, while its end texts look for room.
constexpr int kTextRoutingRounds = 3;
constexpr std::size_t kTextRoutingObstacles = 24;
// How far an end moves along its side for its texts, each way.
constexpr int kEndShiftReach = 6 * kGap;
// How many lines at the same box a line with no room tries lifting, one
// at a time (a box many lines meet would cost two searches per line).
constexpr std::size_t kNeighboursTried = 8;

// The sideways moves of a route's first and last segments tried for its end
// texts: along the side each end meets, in half gaps, short of the corners,
// the smaller first.
std::vector<CPoint> EndShifts(const std::vector<CPoint>& route, const CRect& s, const CRect& t)
{
    auto offsets = [](const CPoint& end, const CPoint& next, const CRect& r)
    {
        // A vertical end segment moves along the upper or lower side, a
        // horizontal one along the left or right.
        const bool vertical = end.x == next.x;
        const int low = vertical ? r.left - end.x : r.top - end.y;
        const int high = vertical ? r.right - end.x : r.bottom - end.y;
        std::vector<int> result;
        for (int d = 0; d <= std::min(std::max(-low, high), kEndShiftReach); d += kGap / 2)
            for (int v : {d, -d})
                if (v > low + 2 && v < high - 2 && (v != 0 || d == 0) &&
                    std::find(result.begin(), result.end(), v) == result.end())
                    result.push_back(v);
        return result;
    };
    if (route.size() < 2)
        return {CPoint(0, 0)};
    std::vector<int> first = offsets(route[0], route[1], s);
    std::vector<int> last = offsets(route.back(), route[route.size() - 2], t);
    if (route.size() == 2)
    {
        // A straight route moves whole: within the band both ends share.
        first.erase(std::remove_if(first.begin(), first.end(), [&](int v)
                                   { return std::find(last.begin(), last.end(), v) == last.end(); }),
                    first.end());
        last = {0};
    }
    std::vector<CPoint> shifts;
    for (int d : first)
        for (int e : last)
            shifts.emplace_back(d, e);
    std::stable_sort(shifts.begin(), shifts.end(), [](const CPoint& a, const CPoint& b)
                     { return std::abs(a.x) + std::abs(a.y) < std::abs(b.x) + std::abs(b.y); });
    return shifts;
}

// Finds routes for lines whose end texts lie over others: the scene of
// symbols and texts, each line's texts in it found at once.
class TextRouter
{
public:
    explicit TextRouter(const std::vector<CObiectGrafic*>& objects) : m_scene(objects)
    {
        for (std::size_t i = 0; i < m_scene.texts.texts.size(); ++i)
        {
            const LineText& text = m_scene.texts.texts[i];
            m_own[text.line].push_back(i);
            std::vector<CRelatieGraficaCompusa*>& lines = m_atNode[text.node];
            if (std::find(lines.begin(), lines.end(), text.line) == lines.end())
                lines.push_back(text.line);
        }
    }

    // Whether a text of the line lies over a text of another line (or of
    // its own other end) at the same symbol.
    bool Conflicts(CRelatieGraficaCompusa* line)
    {
        for (std::size_t i : Own(line))
            if (Crowded(m_scene.texts.texts[i], true) >= 0)
                return true;
        return false;
    }

    // The other lines with texts at the symbols the line has its texts at,
    // those whose texts lie over the line's first.
    std::vector<CRelatieGraficaCompusa*> Neighbours(CRelatieGraficaCompusa* line)
    {
        std::vector<CRelatieGraficaCompusa*> over, beside;
        auto add = [&](std::vector<CRelatieGraficaCompusa*>& to, CRelatieGraficaCompusa* other)
        {
            if (other != nullptr && other != line && std::find(over.begin(), over.end(), other) == over.end() &&
                std::find(beside.begin(), beside.end(), other) == beside.end())
                to.push_back(other);
        };
        for (std::size_t i : Own(line))
        {
            const int k = Crowded(m_scene.texts.texts[i], true);
            add(over, k >= 0 ? m_scene.texts.texts[std::size_t(k)].line : nullptr);
        }
        for (std::size_t i : Own(line))
            if (auto it = m_atNode.find(m_scene.texts.texts[i].node); it != m_atNode.end())
                for (CRelatieGraficaCompusa* other : it->second)
                    add(beside, other);
        over.insert(over.end(), beside.begin(), beside.end());
        if (over.size() > kNeighboursTried)
            over.resize(kNeighboursTried);
        return over;
    }

    // Takes the line's texts out of the scene while it looks for a route
    // (its old texts are not measured against the new); answers them.
    std::vector<LineText> Lift(CRelatieGraficaCompusa* line)
    {
        std::vector<LineText> lifted;
        for (std::size_t i : Own(line))
        {
            lifted.push_back(m_scene.texts.texts[i]);
            m_scene.texts.texts[i].rect = kGone;
        }
        return lifted;
    }

    // Gives the line back its route and the texts lifted.
    void Restore(COMTAssociation* line, const std::vector<CPoint>& route, std::vector<LineText> lifted)
    {
        SetPoints(line, route);
        line->RecomputeEnds();
        Lift(line);
        Place(line, std::move(lifted));
    }

    // Sets the line (its texts lifted) to the first route that passes under
    // no symbol and has its texts over nothing, and puts them in the scene;
    // false, the line left on a tried route, when none has. Its name label
    // is left to the caller, who may still give the old route back.
    bool Route(COMTAssociation* line)
    {
        CRect s = line->GetSource()->GetRect(), t = line->GetTarget()->GetRect();
        s.NormalizeRect();
        t.NormalizeRect();
        std::vector<LineText> placed;
        bool routed = false;
        if (line->GetSource() == line->GetTarget())
        {
            for (const std::vector<CPoint>& route : LoopRoutes(s))
                if ((routed = TryRoute(line, route, placed)))
                    break;
        }
        else
        {
            // The routes beside the symbols met so far, a few rounds, each
            // end moved along its side in small steps, the nearer first.
            RouteSearch search{{}, kTextRoutingRounds, kTextRoutingObstacles,
                               [&](const std::vector<CPoint>& route) { return EndShifts(route, s, t); }};
            routed = RouteBesideSymbols(m_scene, line, s, t, std::move(search),
                                        [&](const std::vector<CPoint>& route) { return TryRoute(line, route, placed); });
        }
        if (!routed)
            return false;
        Place(line, std::move(placed));
        return true;
    }

private:
    // The texts join the scene as the line's own (its entries before stay
    // gone).
    void Place(CRelatieGraficaCompusa* line, std::vector<LineText> texts)
    {
        std::vector<std::size_t>& own = m_own[line];
        own.clear();
        for (LineText& text : texts)
        {
            own.push_back(m_scene.texts.texts.size());
            m_scene.texts.Add(std::move(text));
        }
    }

    // Where a text taken out of the scene lies: far from anything.
    const CRect kGone{INT_MIN / 2, INT_MIN / 2, INT_MIN / 2 + 1, INT_MIN / 2 + 1};

    const std::vector<std::size_t>& Own(CRelatieGraficaCompusa* line)
    {
        static const std::vector<std::size_t> none;
        auto it = m_own.find(line);
        return it != m_own.end() ? it->second : none;
    }

    // The first text the text lies over (of another line, or of its own
    // other end; at its own symbol only, or anywhere), -1 when none; -2
    // when it lies over a symbol but its own.
    int Crowded(const LineText& text, bool sameNodeOnly)
    {
        TextIndex& texts = m_scene.texts;
        int found = -1;
        texts.index.Near(text.rect, texts.seen, ++texts.stamp,
                         [&](int k)
                         {
                             const LineText& other = texts.texts[std::size_t(k)];
                             if (found < 0 && (other.line != text.line || other.first != text.first) &&
                                 (!sameNodeOnly || other.node == text.node) && Overlap(text.rect, other.rect))
                                 found = k;
                         });
        if (found < 0 && !sameNodeOnly && m_scene.SymbolOver(text.rect, text.node) >= 0)
            found = -2;
        return found;
    }

    // Whether the line, set to the route, passes under no symbol and its
    // texts lie over nothing (`placed` then holds them).
    bool TryRoute(COMTAssociation* line, const std::vector<CPoint>& route, std::vector<LineText>& placed)
    {
        SetPoints(line, route);
        line->RecomputeEnds();
        if (!m_scene.Under(PointsOf(line), line).empty())
            return false;
        placed.clear();
        for (const AssociationEndText& text : line->MeasureEndTexts())
        {
            LineText t;
            t.rect = text.rect;
            t.name = std::string(text.roleName ? "the role " : "the multiplicity ") + text.text.GetString() + " of " +
                     LineName(line);
            t.line = line;
            t.node = TopOf(text.first ? line->GetSource() : line->GetTarget());
            t.first = text.first != FALSE;
            const bool overOwn = std::any_of(placed.begin(), placed.end(), [&](const LineText& p)
                                             { return p.first != t.first && Overlap(p.rect, t.rect); });
            if (t.rect.IsRectEmpty() || overOwn || Crowded(t, false) != -1)
                return false;
            placed.push_back(std::move(t));
        }
        return true;
    }

    TextScene m_scene;
    std::unordered_map<CRelatieGraficaCompusa*, std::vector<std::size_t>> m_own;
    // Per symbol, the lines with texts at it, in the diagram's order.
    std::unordered_map<CObiectGrafic*, std::vector<CRelatieGraficaCompusa*>> m_atNode;
};

// Lines whose end texts lie over the texts of another line at the same
// symbol (lines meeting a small box close together, or two loops of one
// box) take another route, one that enters elsewhere (a loop round another
// corner), with texts over no other text or symbol and passing under no
// symbol. A line that finds none tries once more with the line in its way
// lifted too, that line then looking for a route of its own; whether any
// moved.
bool SeparateTextsAtOneSymbol(const std::vector<CObiectGrafic*>& objects)
{
    TextRouter router(objects);
    bool moved = false;
    for (CObiectGrafic* object : objects)
    {
        auto* line = dynamic_cast<COMTAssociation*>(object);
        if (line == nullptr || RuledLine(line) == nullptr || !router.Conflicts(line))
            continue;
        const std::vector<CPoint> before = PointsOf(line);
        std::vector<LineText> kept = router.Lift(line);
        if (router.Route(line))
        {
            line->PlaceLabelOnRoute();
            moved = true;
            continue;
        }
        router.Restore(line, before, kept);
        for (CRelatieGraficaCompusa* in : router.Neighbours(line))
        {
            auto* other = dynamic_cast<COMTAssociation*>(in);
            if (other == nullptr || RuledLine(other) == nullptr)
                continue;
            const std::vector<CPoint> otherBefore = PointsOf(other);
            std::vector<LineText> lineKept = router.Lift(line);
            std::vector<LineText> otherKept = router.Lift(other);
            const bool both = router.Route(line) && router.Route(other);
            if (both)
            {
                line->PlaceLabelOnRoute();
                other->PlaceLabelOnRoute();
                moved = true;
                break;
            }
            // The line keeps a new route only with the other placed too.
            router.Restore(other, otherBefore, std::move(otherKept));
            router.Restore(line, before, std::move(lineKept));
        }
    }
    return moved;
}

bool SettleLabels(const std::vector<CObiectGrafic*>& objects)
{
    bool moved = false;
    for (int round = 0; round < 8 && GrowShortLines(objects); ++round)
    {
        moved = true;
        SeparateSymbols(objects);
        RerouteLines(objects);
    }
    moved = SeparateTextsAtOneSymbol(objects) || moved;
    return PlaceLabels(objects) || moved;
}
} // namespace placing
