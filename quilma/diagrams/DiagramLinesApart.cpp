// Many lines kept apart at once (a module diagram's use lines after its own
// layout): what each line meets is found through indexes made once, so that
// only the lines that meet another line, share an end or pass under a
// symbol are routed again, each as RouteApart routes a line just drawn.

#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/diagrams/DiagramPlacementParts.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

// Named, not anonymous: the batch build compiles several files as one.
namespace many_lines
{
// A stretch of one line along an axis-parallel coordinate.
struct Run
{
    int lo = 0;
    int hi = 0;
    std::size_t owner = 0;
};

// Marks every owner of runs on one coordinate that runs along another
// owner's for a stretch; sorted by start, each run meets only those still
// open when it starts, so the work follows the pairs found.
void MarkRunsAlong(std::vector<Run>& runs, std::vector<bool>& meets)
{
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.lo < b.lo; });
    std::vector<Run> open;
    for (const Run& run : runs)
    {
        open.erase(std::remove_if(open.begin(), open.end(), [&](const Run& o) { return o.hi <= run.lo; }),
                   open.end());
        for (const Run& o : open)
            if (o.owner != run.owner)
                meets[o.owner] = meets[run.owner] = true;
        open.push_back(run);
    }
}
} // namespace many_lines

bool RouteLinesApart(const std::vector<CObiectGrafic*>& objects, const std::vector<CRelatieGraficaCompusa*>& lines)
{
    using namespace placing;
    using many_lines::Run;
    std::vector<CRelatieGraficaCompusa*> ruled;
    std::unordered_map<const CRelatieGraficaCompusa*, std::size_t> ownerOf;
    for (CObiectGrafic* object : objects)
        if (CRelatieGraficaCompusa* line = RuledLine(object))
        {
            ownerOf.emplace(line, ruled.size());
            ruled.push_back(line);
        }
    std::vector<bool> meets(ruled.size(), false);
    // Stretches along one another: vertical runs by their x, horizontal by their y.
    std::map<std::pair<bool, int>, std::vector<Run>> runs;
    std::map<std::pair<int, int>, std::vector<std::size_t>> endsAt;
    for (std::size_t owner = 0; owner < ruled.size(); ++owner)
    {
        const std::vector<CPoint> points = PointsOf(ruled[owner]);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
        {
            const CPoint a = points[i], b = points[i + 1];
            if (a.x == b.x && a.y != b.y)
                runs[{true, a.x}].push_back({std::min(a.y, b.y), std::max(a.y, b.y), owner});
            else if (a.y == b.y && a.x != b.x)
                runs[{false, a.y}].push_back({std::min(a.x, b.x), std::max(a.x, b.x), owner});
        }
        for (const CPoint& end : {points.front(), points.back()})
        {
            std::vector<std::size_t>& owners = endsAt[{end.x, end.y}];
            if (owners.empty() || owners.back() != owner)
                owners.push_back(owner);
        }
    }
    for (auto& [coordinate, along] : runs)
        many_lines::MarkRunsAlong(along, meets);
    for (const auto& [end, owners] : endsAt)
        if (owners.size() > 1)
            for (std::size_t owner : owners)
                meets[owner] = true;

    SymbolLookup lookup(objects);
    bool moved = false;
    for (CRelatieGraficaCompusa* line : lines)
    {
        const auto found = ownerOf.find(line);
        if (found == ownerOf.end())
            continue;
        const std::vector<CPoint> points = PointsOf(line);
        // A line moved clear of every other keeps the others as clear of it
        // as they were: only the lines that met one at the start can meet one.
        if (meets[found->second] || !InsideSheet(points) ||
            !lookup.Under(points, line).empty())
            moved = RouteApart(objects, line) || moved;
    }
    return moved;
}
