// The placement rule for the texts of the relation lines: a name label the
// program placed stands at its own line, and no such label, role name or
// multiplicity lies over a symbol or over another of them. A label the user
// placed stays where it is.

#include "quilma/diagrams/DiagramPlacementParts.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <unordered_set>

namespace placing
{
// How far a label may stand from its line.
constexpr int kNearLine = 20;
// The step of the places tried for a label along its line.
constexpr int kLabelStep = 8;
// How many rings of places around its line's middle a label tries when none
// along the line is free.
constexpr int kLabelRings = 40;

// A text drawn for a line: its name label, or a role name or multiplicity
// at one of its ends.
struct LineText
{
    CRect rect;
    std::string name;
    CRelatieGraficaCompusa* line = nullptr;
    CRelText* label = nullptr;     // the name label; null for an end's text
    CObiectGrafic* node = nullptr; // the symbol an end's text stands at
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
struct TextScene
{
    const Symbols symbols;
    const NearIndex index;
    std::vector<int> seen;
    int stamp = 0;
    TextIndex texts;

    explicit TextScene(const std::vector<CObiectGrafic*>& objects)
        : symbols(objects), index(IndexOf(symbols)), seen(symbols.objects.size(), -1)
    {
        for (LineText& text : EndTexts(objects))
            texts.Add(std::move(text));
    }
    // The first symbol the rectangle meets, but `ignored`; -1 when none.
    int SymbolOver(const CRect& r, const CObiectGrafic* ignored = nullptr)
    {
        int found = -1;
        index.Near(r, seen, ++stamp,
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

// The places tried for a label of the size along or beside its route,
// nearest to the route's label anchor first.
std::vector<CPoint> PlacesAlong(const std::vector<CPoint>& route, CPoint anchor, CSize size)
{
    struct Place
    {
        CPoint centre;
        long long cost;
    };
    std::vector<Place> places;
    const int besideX = size.cx / 2 + 3, besideY = size.cy / 2 + 3;
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
    {
        const CPoint a = route[i], b = route[i + 1];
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

// The places on square rings around the anchor, those level with it (across
// the anchor's segment) first, then the nearer: next to the line rather than
// beyond one of its ends.
std::vector<CPoint> PlacesAround(CPoint anchor, bool vertical, CSize size)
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
        return along * 4 + across;
    };
    std::stable_sort(centres.begin(), centres.end(),
                     [&](const CPoint& a, const CPoint& b) { return cost(a) < cost(b); });
    return centres;
}

CRect CentredAt(CPoint centre, CSize size)
{
    const int left = centre.x - int(size.cx) / 2, top = centre.y - int(size.cy) / 2;
    return CRect(left, top, left + size.cx, top + size.cy);
}

// Each name label the program placed that is far from its line, over a
// symbol or over a text placed before it moves to the nearest free place
// along or beside its line, else the nearest free place around it.
bool PlaceLabels(const std::vector<CObiectGrafic*>& objects)
{
    TextScene scene(objects);
    TextIndex& texts = scene.texts;
    bool moved = false;
    auto isFree = [&](const CRect& r)
    { return InsideSheet(r, kLineMargin) && scene.SymbolOver(r) < 0 && texts.Over(r) < 0; };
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
                    const CRect r = CentredAt(centre, size);
                    if (!isFree(r))
                        continue;
                    label->MoveBy(r.left - text.rect.left, r.top - text.rect.top);
                    label->SetProgramPlaced(TRUE);
                    text.rect = RectOf(label);
                    return true;
                }
                return false;
            };
            if (tryPlaces(PlacesAlong(route, anchor, size)) ||
                tryPlaces(PlacesAround(anchor, vertical, size)))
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
        scene.index.Near(text.rect, scene.seen, ++scene.stamp,
                         [&](int k)
                         {
                             if (Overlap(text.rect, symbols.extents[std::size_t(k)]))
                                 faults.push_back(text.name + " over " +
                                                  NameOf(symbols.objects[std::size_t(k)]));
                         });
        texts.index.Near(text.rect, texts.seen, ++texts.stamp,
                         [&](int k)
                         {
                             if (std::size_t(k) > i && Overlap(text.rect, texts.texts[std::size_t(k)].rect))
                                 faults.push_back(text.name + " over " + texts.texts[std::size_t(k)].name);
                         });
    }
}

// Lines whose end texts lie over the texts of another line at the same
// symbol (two lines meeting a small box close together) take another route,
// one that enters elsewhere, with texts over no other text or symbol and
// passing under no symbol; whether any moved.
bool SeparateTextsAtOneSymbol(const std::vector<CObiectGrafic*>& objects)
{
    TextScene scene(objects);
    TextIndex& texts = scene.texts;
    const Symbols& symbols = scene.symbols;
    const CRect gone(INT_MIN / 2, INT_MIN / 2, INT_MIN / 2 + 1, INT_MIN / 2 + 1);
    // Whether a text of the line lies over a text of another line, or over a symbol but its own.
    auto crowded = [&](CRelatieGraficaCompusa* line, const CRect& r, CObiectGrafic* node, bool sameNodeOnly)
    {
        bool found = false;
        texts.index.Near(r, texts.seen, ++texts.stamp,
                         [&](int k)
                         {
                             const LineText& other = texts.texts[std::size_t(k)];
                             if (!found && other.line != line && (!sameNodeOnly || other.node == node) &&
                                 Overlap(r, other.rect))
                                 found = true;
                         });
        return found || (!sameNodeOnly && scene.SymbolOver(r, node) >= 0);
    };
    bool moved = false;
    for (CObiectGrafic* object : objects)
    {
        auto* line = dynamic_cast<COMTAssociation*>(object);
        if (line == nullptr || RuledLine(line) == nullptr || line->GetSource() == line->GetTarget())
            continue;
        std::vector<std::size_t> own;
        bool conflict = false;
        for (std::size_t i = 0; i < texts.texts.size(); ++i)
            if (texts.texts[i].line == line)
            {
                own.push_back(i);
                conflict = conflict || crowded(line, texts.texts[i].rect, texts.texts[i].node, true);
            }
        if (!conflict)
            continue;
        const std::vector<CPoint> before = PointsOf(line);
        CRect s = line->GetSource()->GetRect(), t = line->GetTarget()->GetRect();
        s.NormalizeRect();
        t.NormalizeRect();
        std::vector<LineText> placed;
        bool routed = false;
        for (const std::vector<CPoint>& route : CandidateRoutes(s, t, {}))
        {
            for (int d : {0, kNearLine, -kNearLine})
                for (int e : {0, kNearLine, -kNearLine})
                {
                    SetPoints(line, Shifted(route, d, e));
                    line->RecomputeEnds();
                    if (!SymbolsUnder(PointsOf(line), line, symbols, scene.index, scene.seen, scene.stamp)
                             .empty())
                        continue;
                    placed.clear();
                    bool clear = true;
                    for (const AssociationEndText& text : line->MeasureEndTexts())
                    {
                        CObiectGrafic* node = TopOf(text.first ? line->GetSource() : line->GetTarget());
                        if (text.rect.IsRectEmpty() || crowded(line, text.rect, node, false))
                        {
                            clear = false;
                            break;
                        }
                        LineText t2;
                        t2.rect = text.rect;
                        t2.name = std::string(text.roleName ? "the role " : "the multiplicity ") +
                                  text.text.GetString() + " of " + LineName(line);
                        t2.line = line;
                        t2.node = node;
                        placed.push_back(std::move(t2));
                    }
                    if (clear)
                    {
                        routed = true;
                        break;
                    }
                }
            if (routed)
                break;
        }
        if (!routed)
        {
            SetPoints(line, before);
            line->RecomputeEnds();
            continue;
        }
        for (std::size_t i : own)
            texts.texts[i].rect = gone;
        for (LineText& text : placed)
            texts.Add(std::move(text));
        line->PlaceLabelOnRoute();
        moved = true;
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
