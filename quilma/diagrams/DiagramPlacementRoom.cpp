// Room for symbols the program adds: where a new symbol or group goes
// without moving what is there, one at a time or as a batch.

#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/DiagramPlacementParts.h"

#include "quilma/graphics/CNod.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

// One entry per placement: objects, extents, gone and seen run in parallel under the same entry
// number, so Add must lengthen all four together. Entries are not erased, because the grid in near
// keeps their numbers.
struct PlacementRoom::Index
{
    std::vector<CObiectGrafic*> objects;
    std::vector<CRect> extents;
    // An entry left behind when its symbol was placed again.
    std::vector<bool> gone;
    // The latest entry of a symbol; an older one stays in the grid, marked in gone.
    std::unordered_map<const CObiectGrafic*, int> entryOf;
    placing::NearIndex near;
    std::vector<int> seen;
    int stamp = 0;
    // Counts distinct symbols, not entries, and bounds the search in FindRoom.
    std::size_t symbols = 0;

    void Add(CObiectGrafic* object, const CRect& extent)
    {
        if (auto it = entryOf.find(object); it != entryOf.end())
            gone[std::size_t(it->second)] = true;
        else
            ++symbols;
        const int entry = int(objects.size());
        objects.push_back(object);
        extents.push_back(extent);
        gone.push_back(false);
        seen.push_back(-1);
        entryOf[object] = entry;
        near.Add(entry, extent);
    }
};

PlacementRoom::PlacementRoom(const std::vector<CObiectGrafic*>& objects) : m_index(std::make_unique<Index>())
{
    for (CObiectGrafic* object : objects)
        if (placing::IsTopSymbol(object))
            m_index->Add(object, placing::ExtentOf(object));
}

PlacementRoom::~PlacementRoom() = default;

// Pushes the area out of one symbol after another until nothing overlaps it widened by kGap, and
// returns the total shift from the normalised start. The sheet runs right from x = 0 and down into
// negative y, so bottom is the upper edge once normalised.
CPoint PlacementRoom::FindRoom(CRect area, const CObiectGrafic* ignored)
{
    Index& index = *m_index;
    area.NormalizeRect();
    const CRect start = area;
    // An area sticking out at the left starts a gap inside: left = -30 moves by kGap + 30 and ends
    // at kGap. The upper edge is brought below 0 in the same way.
    if (area.left < 0)
        area.OffsetRect(placing::kGap - area.left, 0);
    if (area.bottom > 0)
        area.OffsetRect(0, -placing::kGap - area.bottom);
    // A step can push the area into another symbol, so it is tested again; the bound ends the
    // search even if the steps go round in a circle.
    for (std::size_t guard = 0; guard < 4 * index.symbols + 4; ++guard)
    {
        CRect wide = area;
        wide.InflateRect(placing::kGap, placing::kGap);
        int best = INT_MAX;
        CPoint shift;
        // A fresh stamp lets Near report an entry once per step without clearing seen.
        index.near.Near(wide, index.seen, ++index.stamp,
                        [&](int k)
                        {
                            const CRect& a = index.extents[std::size_t(k)];
                            if (index.gone[std::size_t(k)] || index.objects[std::size_t(k)] == ignored ||
                                !placing::Overlap(wide, a))
                                return;
                            placing::KeepShorterWayOut(area, a, best, shift);
                        });
        if (best == INT_MAX)
            break;
        area.OffsetRect(shift);
    }
    return CPoint(area.left - start.left, area.top - start.top);
}

void PlacementRoom::Place(CObiectGrafic* symbol)
{
    if (symbol == nullptr)
        return;
    // Ignoring the symbol keeps its own earlier entry from pushing it away.
    const CPoint offset = FindRoom(placing::ExtentOf(symbol), symbol);
    if (offset.x != 0 || offset.y != 0)
    {
        symbol->MoveBy(offset.x, offset.y);
        if (auto* node = dynamic_cast<CNod*>(symbol))
            node->UpdateLines();
    }
    // Entered at its new extent, so the next symbol of a batch keeps clear of it.
    if (placing::IsTopSymbol(symbol))
        m_index->Add(symbol, placing::ExtentOf(symbol));
}

CPoint FindRoom(const std::vector<CObiectGrafic*>& objects, CRect area, const CObiectGrafic* ignored)
{
    return PlacementRoom(objects).FindRoom(area, ignored);
}

void PlaceWhereItHasRoom(const std::vector<CObiectGrafic*>& objects, CObiectGrafic* symbol)
{
    PlacementRoom(objects).Place(symbol);
}

void PlaceInRow(const std::vector<CObiectGrafic*>& objects, const std::vector<CObiectGrafic*>& row)
{
    // The row's upper edge: a gap below the lowest of the other symbols.
    int top = -placing::kGap;
    // The row's own symbols are left out, as their places are about to change. If the lowest other
    // symbol reaches down to -300, the row's upper edge is at -300 - 2 * kGap.
    for (CObiectGrafic* object : objects)
        if (placing::IsTopSymbol(object) && std::find(row.begin(), row.end(), object) == row.end())
            top = std::min(top, placing::ExtentOf(object).top - 2 * placing::kGap);
    int left = placing::kGap;
    for (CObiectGrafic* symbol : row)
    {
        if (symbol == nullptr)
            continue;
        const CRect r = placing::ExtentOf(symbol);
        // r.bottom is the upper edge, so the symbols hang from one line at top.
        symbol->MoveBy(left - r.left, top - r.bottom);
        if (auto* node = dynamic_cast<CNod*>(symbol))
            node->UpdateLines();
        left += r.Width() + 2 * placing::kGap;
    }
}
