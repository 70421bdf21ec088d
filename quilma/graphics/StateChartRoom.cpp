#include "quilma/graphics/StateChartRoom.h"

#include "framework/core/WinTypes.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/LabelPlaces.h"
#include "quilma/graphics/SymbolWalk.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

namespace
{
// How far a label keeps from a box, and from another label.
constexpr int kLabelToBox = 4;
constexpr int kLabelToLabel = 2;
// Lines and their texts stand this far in from the sheet's left and upper edges.
constexpr int kSheetMargin = 10;

CRect Normal(CRect r)
{
    r.NormalizeRect();
    return r;
}

CRect Inflated(CRect r, int by)
{
    r.InflateRect(by, by);
    return r;
}

// Interiors meet (edges that touch do not count).
bool Overlap(const CRect& a, const CRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The label of the line when it shows a text.
CRelText* ShownLabel(CRelatieGrafica* line)
{
    CRelText* label = line != nullptr ? line->GetLabel() : nullptr;
    if (label == nullptr || !label->IsVisible() || label->GetText().IsEmpty())
        return nullptr;
    const CRect r = Normal(label->GetRect());
    return r.IsRectEmpty() ? nullptr : label;
}

// Whether the symbol is the region's own or lies inside it.
bool Within(CObiectGrafic* symbol, COrtogonal* region)
{
    return symbol != nullptr && (symbol->GetOwner() == region || symbol->IsInside(region));
}

// The innermost region that holds both nodes, or null.
COrtogonal* CommonRegion(CNod* a, CNod* b)
{
    std::vector<COrtogonal*> chain;
    int depth = 0;
    for (CSimbol* owner = a->GetOwner(); owner != nullptr && depth < SymbolWalk::kMaxDepth;
         owner = owner->GetOwner(), ++depth)
        if (auto* region = dynamic_cast<COrtogonal*>(owner))
            chain.push_back(region);
    depth = 0;
    for (CSimbol* owner = b->GetOwner(); owner != nullptr && depth < SymbolWalk::kMaxDepth;
         owner = owner->GetOwner(), ++depth)
        if (auto* region = dynamic_cast<COrtogonal*>(owner);
            region != nullptr && std::find(chain.begin(), chain.end(), region) != chain.end())
            return region;
    return nullptr;
}

// The symbol at the top that holds the object (itself when it is at the top).
CObiectGrafic* TopOf(CObiectGrafic* object)
{
    int depth = 0;
    while (object->GetOwner() != nullptr && depth++ < SymbolWalk::kMaxDepth)
        object = object->GetOwner();
    return object;
}

// The boxes a label must keep clear of, and the other labels there.
struct Obstacles
{
    std::vector<CRect> boxes;
    std::vector<CRect> labels;

    void AddLabelsOf(CObiectGrafic* symbol, CRelText* own)
    {
        auto* node = dynamic_cast<CNod*>(symbol);
        if (node == nullptr)
            return;
        for (CRelatieGrafica* line : node->GetLines())
            if (CRelText* label = ShownLabel(line); label != nullptr && label != own)
                labels.push_back(Normal(label->GetRect()));
    }
    bool Free(const CRect& r) const
    {
        for (const CRect& box : boxes)
            if (Overlap(Inflated(r, kLabelToBox), box))
                return false;
        for (const CRect& label : labels)
            if (Overlap(Inflated(r, kLabelToLabel), label))
                return false;
        return r.left >= kSheetMargin && r.bottom <= -kSheetMargin;
    }
};

std::vector<CPoint> RouteOf(CRelatieGraficaCompusa* line)
{
    std::vector<CPoint> points;
    for (const CPunct* p : line->GetPoints())
        points.emplace_back(p->x, p->y);
    return points;
}

// Moves the symbols of the region that the pusher lies over out of its way,
// and those they meet in turn; the symbol that grew keeps its place.
bool Separate(COrtogonal* region, CObiectGrafic* grown)
{
    const std::vector<CObiectGrafic*>& children = region->GetChildren();
    const std::size_t bound = children.size() * children.size() + children.size();
    std::deque<CObiectGrafic*> pushers{grown};
    bool moved = false;
    for (std::size_t steps = 0; !pushers.empty() && steps < bound; ++steps)
    {
        CObiectGrafic* pusher = pushers.front();
        pushers.pop_front();
        const CRect p = Normal(pusher->GetRect());
        for (CObiectGrafic* child : std::vector<CObiectGrafic*>(children))
        {
            if (child == pusher || child == grown || !child->IsVisible())
                continue;
            const CRect c = Normal(child->GetRect());
            if (!Overlap(Inflated(p, StateChartRoom::kGap), c))
                continue;
            // Right, or down (y grows upward), whichever is the shorter way.
            const int dx = p.right + StateChartRoom::kGap - c.left;
            const int dy = (p.top - StateChartRoom::kGap) - c.bottom;
            if (dx <= -dy)
                child->MoveBy(dx, 0);
            else
                child->MoveBy(0, dy);
            moved = true;
            pushers.push_back(child);
        }
    }
    return moved;
}
// Moves the label the program placed at the line, when it lies over a box
// of the line's region or over another label there, to the nearest free
// place by its route; whether it moved.
bool MoveLabelClear(COMTTransition* line)
{
    CRelText* label = ShownLabel(line);
    CNod* source = line != nullptr ? line->GetSource() : nullptr;
    CNod* target = line != nullptr ? line->GetTarget() : nullptr;
    if (label == nullptr || !label->IsProgramPlaced() || source == nullptr || target == nullptr ||
        line->GetPoints().size() < 2)
        return false;
    Obstacles obstacles;
    if (COrtogonal* region = CommonRegion(source, target))
    {
        for (CObiectGrafic* child : region->GetChildren())
        {
            obstacles.boxes.push_back(Normal(child->GetRect()));
            obstacles.AddLabelsOf(child, label);
        }
    }
    else
    {
        for (CObiectGrafic* end : {static_cast<CObiectGrafic*>(source), static_cast<CObiectGrafic*>(target)})
        {
            obstacles.boxes.push_back(Normal(TopOf(end)->GetRect()));
            obstacles.AddLabelsOf(end, label);
        }
    }
    const CRect now = Normal(label->GetRect());
    if (obstacles.Free(now))
        return false;
    CPoint anchor;
    const bool vertical = line->GetLabelAnchor(anchor) != FALSE;
    const CSize size(now.Width(), now.Height());
    std::vector<CPoint> places = LabelPlacesAlong(RouteOf(line), anchor, size);
    const std::vector<CPoint> around = LabelPlacesAround(anchor, vertical, size);
    places.insert(places.end(), around.begin(), around.end());
    for (const CPoint& centre : places)
    {
        const CRect r = LabelBoxAt(centre, size);
        if (!obstacles.Free(r))
            continue;
        label->MoveBy(r.left - now.left, r.top - now.top);
        label->SetProgramPlaced(TRUE);
        return true;
    }
    return false;
}

// The labels of the transitions of the region that a box there now covers
// move clear; whether any moved.
bool ClearLabelsIn(COrtogonal* region)
{
    std::vector<COMTTransition*> seen;
    bool moved = false;
    for (CObiectGrafic* child : region->GetChildren())
    {
        auto* node = dynamic_cast<CNod*>(child);
        if (node == nullptr)
            continue;
        for (CRelatieGrafica* line : node->GetLines())
        {
            auto* transition = dynamic_cast<COMTTransition*>(line);
            if (transition == nullptr || std::find(seen.begin(), seen.end(), transition) != seen.end())
                continue;
            seen.push_back(transition);
            if (transition->GetSource() != nullptr && transition->GetTarget() != nullptr &&
                CommonRegion(transition->GetSource(), transition->GetTarget()) == region)
                moved = MoveLabelClear(transition) || moved;
        }
    }
    return moved;
}
// A box at the top that grew over the sheet's upper or left edge moves
// back inside, what it holds with it (the view scrolls to no place there).
void KeepInSheet(CObiectGrafic* box)
{
    const CRect r = Normal(box->GetRect());
    const int dx = r.left < 0 ? kSheetMargin - r.left : 0;
    const int dy = r.bottom > 0 ? -kSheetMargin - r.bottom : 0;
    if (dx != 0 || dy != 0)
        box->MoveBy(dx, dy);
}
} // namespace

namespace StateChartRoom
{
void MoveBesideContents(COMTState* state, int index, CObiectGrafic* symbol)
{
    if (state == nullptr || symbol == nullptr || state->GetRegions().empty())
        return;
    const std::vector<COrtogonal*>& regions = state->GetRegions();
    if (index < 0 || index >= int(regions.size()))
        index = int(regions.size()) - 1;
    const std::vector<CObiectGrafic*>& there = regions[std::size_t(index)]->GetChildren();
    // Each move passes one symbol to its right, so as many moves as symbols do.
    for (std::size_t round = 0; round <= there.size(); ++round)
    {
        const CRect r = Normal(symbol->GetRect());
        CObiectGrafic* met = nullptr;
        for (CObiectGrafic* other : there)
            if (other != symbol && other->IsVisible() && Overlap(Inflated(r, kGap), Normal(other->GetRect())))
            {
                met = other;
                break;
            }
        if (met == nullptr)
            return;
        symbol->MoveBy(Normal(met->GetRect()).right + kGap - r.left, 0);
    }
}

void MakeRoomAround(CObiectGrafic* symbol)
{
    CObiectGrafic* grown = symbol;
    for (int depth = 0; grown != nullptr && depth < SymbolWalk::kMaxDepth; ++depth)
    {
        auto* region = dynamic_cast<COrtogonal*>(grown->GetOwner());
        if (region == nullptr)
        {
            KeepInSheet(grown);
            return;
        }
        const bool separated = Separate(region, grown);
        if (ClearLabelsIn(region) || separated)
        {
            // The region wraps what moved, and its box grows with it.
            const CPoint centre = region->GetCenter();
            region->Place(centre.x, centre.y);
        }
        grown = region->GetOwner();
    }
}

void SettleMoved(CObiectGrafic* symbol)
{
    auto* region = symbol != nullptr ? dynamic_cast<COrtogonal*>(symbol->GetOwner()) : nullptr;
    if (region == nullptr)
        return;
    const CPoint centre = region->GetCenter();
    region->Place(centre.x, centre.y);
    MakeRoomAround(symbol);
}

void PlaceLabelClear(COMTTransition* line)
{
    if (line == nullptr || line->GetSource() == nullptr || line->GetTarget() == nullptr)
        return;
    MoveLabelClear(line);
    COrtogonal* region = CommonRegion(line->GetSource(), line->GetTarget());
    if (region == nullptr)
        return;
    // The region wraps the label where it now stands; its box makes room.
    const CPoint centre = region->GetCenter();
    region->Place(centre.x, centre.y);
    MakeRoomAround(region->GetOwner());
}

void UniteInnerLabels(COrtogonal* region, CRect& area)
{
    for (CObiectGrafic* child : region->GetChildren())
    {
        auto* node = dynamic_cast<CNod*>(child);
        if (node == nullptr)
            continue;
        for (CRelatieGrafica* line : node->GetLines())
        {
            CRelText* label = ShownLabel(line);
            if (label == nullptr || !Within(line->GetSource(), region) || !Within(line->GetTarget(), region))
                continue;
            const CRect r = Normal(label->GetRect());
            const CRect before = area;
            area.UnionRect(&before, &r);
        }
    }
}
} // namespace StateChartRoom
