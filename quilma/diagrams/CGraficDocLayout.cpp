// The diagram's layouts: the automatic placement of every node on a grid of
// column and row bands, one corner per polyline between two bands, groups
// side by side in rows; and the arranging that only pushes apart nodes that
// come too close.

#include "quilma/diagrams/CGraficDoc.h"

#include "quilma/diagrams/DiagramArranging.h"
#include "quilma/diagrams/DiagramAutoPlacement.h"
#include "quilma/diagrams/DiagramPlacement.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/resources/QuilmaCommands.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <unordered_map>
#include <utility>

BEGIN_MESSAGE_MAP(CGraficDoc, CDocument)
    ON_COMMAND(ID_TOOLS_ARRANGE_DIAGRAM, OnArrangeDiagram)
END_MESSAGE_MAP()

namespace
{
constexpr int kGap = 10;

int Width(CNod* node)
{
    return node->GetRect().Width();
}

int Height(CNod* node)
{
    return node->GetRect().Height();
}

std::uint64_t PairKey(int a, int b)
{
    return (std::uint64_t(unsigned(std::min(a, b))) << 32) | unsigned(std::max(a, b));
}
} // namespace

int CGraficDoc::CollectNodes()
{
    m_nodes.clear();
    for (CObiectGrafic* object : m_objects)
        if (auto* node = dynamic_cast<CNod*>(object))
            m_nodes.push_back(node);
    return int(m_nodes.size());
}

int CGraficDoc::CollectPolylines()
{
    m_polylines.clear();
    for (CObiectGrafic* object : m_objects)
        if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(object))
            m_polylines.push_back(line);
    return int(m_polylines.size());
}

void CGraficDoc::AutoPlace()
{
    const int n = CollectNodes();
    CollectPolylines();
    std::unordered_map<const CNod*, int> indexOf;
    // Everything is worked out first; when memory fails, nothing moves.
    AutoPlacement placement;
    // Per pair of nodes, its lines in polyline order; per node, its self-loops.
    std::unordered_map<std::uint64_t, std::vector<CRelatieGraficaCompusa*>> linesOfPair;
    std::vector<std::vector<CRelatieGraficaCompusa*>> loopsOf;
    try
    {
        std::vector<CSize> sizes;
        sizes.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
        {
            CNod* node = m_nodes[std::size_t(i)];
            indexOf.emplace(node, i);
            sizes.emplace_back(Width(node), Height(node));
        }
        auto nodeIndex = [&](CNod* node) {
            auto it = indexOf.find(node);
            return it != indexOf.end() ? it->second : -1;
        };
        std::vector<AutoPlacementLine> lines;
        lines.reserve(m_polylines.size());
        loopsOf.resize(std::size_t(n));
        for (CRelatieGraficaCompusa* line : m_polylines)
        {
            const int s = nodeIndex(line->GetSource()), t = nodeIndex(line->GetTarget());
            lines.push_back(AutoPlacementLine{s, t, bool(line->IsKindOf(RUNTIME_CLASS(COMTGeneralization)))});
            if (s >= 0 && s == t)
                loopsOf[std::size_t(s)].push_back(line);
            else if (s >= 0 && t >= 0)
                linesOfPair[PairKey(s, t)].push_back(line);
        }
        placement = PlaceAutomatically(sizes, lines);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }

    for (CRelatieGraficaCompusa* line : m_polylines)
        line->DeleteAllPoints();
    for (int node : placement.order)
        m_nodes[std::size_t(node)]->Place(placement.centres[std::size_t(node)].x,
                                          placement.centres[std::size_t(node)].y);
    // Each route goes to the first line of its pair still without points.
    std::unordered_map<std::uint64_t, std::size_t> used;
    for (const AutoPlacementRoute& route : placement.routes)
    {
        auto pair = linesOfPair.find(PairKey(route.from, route.to));
        if (pair == linesOfPair.end())
            continue;
        std::size_t& next = used[pair->first];
        if (next >= pair->second.size())
            continue;
        CRelatieGraficaCompusa* line = pair->second[next++];
        CNod* from = m_nodes[std::size_t(route.from)];
        CNod* to = m_nodes[std::size_t(route.to)];
        const AutoPlacementBlock& a = placement.blocks[std::size_t(route.from)];
        const AutoPlacementBlock& b = placement.blocks[std::size_t(route.to)];
        auto fx = [](CNod* node, const AutoPlacementBlock& block, int column) {
            return int(float(node->GetRect().left) + float(column) * block.horizontalScale);
        };
        auto fy = [](CNod* node, const AutoPlacementBlock& block, int row) {
            return int(float(node->GetRect().bottom) - float(row) * block.verticalScale);
        };
        const CPoint start(fx(from, a, route.startColumn), fy(from, a, a.rows - 1));
        const CPoint corner(fx(from, a, route.startColumn), fy(to, b, route.cornerRow));
        const CPoint end(fx(to, b, route.endColumn), fy(to, b, route.cornerRow));
        const bool forward = line->GetSource() == from;
        const CPoint points[3] = {forward ? start : end, corner, forward ? end : start};
        for (const CPoint& p : points)
            line->AddPoint(p.x, p.y);
    }

    // Self-loops nested above the middle of their node's upper edge.
    for (int i = 0; i < n; ++i)
    {
        const std::vector<CRelatieGraficaCompusa*>& loops = loopsOf[std::size_t(i)];
        const int q = int(loops.size());
        if (q == 0)
            continue;
        CNod* node = m_nodes[std::size_t(i)];
        const int c = kGap / q;
        const int d = Width(node) / 2 / (q + 1);
        const CPoint centre = node->GetCenter();
        const int top = centre.y + Height(node) / 2;
        for (int j = 1; j <= q; ++j)
        {
            CRelatieGraficaCompusa* line = loops[std::size_t(j - 1)];
            line->AddPoint(centre.x - j * d, top);
            line->AddPoint(centre.x - j * d, top + j * c);
            line->AddPoint(centre.x + j * d, top + j * c);
            line->AddPoint(centre.x + j * d, top);
        }
    }
    for (CRelatieGraficaCompusa* line : m_polylines)
    {
        // A line between two nodes that the grid gave no route keeps one of its own.
        if (line->HasNoPoints() && line->GetSource() != nullptr && line->GetTarget() != nullptr)
            line->BuildInitialRoute();
        line->RecomputeEnds();
        line->PlaceLabelOnRoute();
    }
    SettlePlacement();
    // A window opened before the symbols came shows them now, not at its
    // next resize; it is not brought to the front.
    UpdateAllViews(LPARAM(1));
}

void CGraficDoc::ArrangeDiagram()
{
    // The sizes the views draw first (a diagram just read holds the sizes it
    // was saved with): nodes pushed apart at other sizes would be pushed
    // again by the next arranging.
    RelayoutAll();
    CollectNodes();
    CollectPolylines();
    std::vector<CRect> rects;
    rects.reserve(m_nodes.size());
    for (CNod* node : m_nodes)
        rects.push_back(node->GetRect());
    const std::vector<int> moves = ArrangingMoves(rects);
    std::vector<CNod*> moved;
    for (std::size_t k = 0; k < m_nodes.size(); ++k)
        if (moves[k] != 0)
        {
            m_nodes[k]->MoveBy(0, moves[k]);
            moved.push_back(m_nodes[k]);
        }
    for (CNod* node : moved)
        node->UpdateLines();
    SettlePlacement();
    UpdateAllViews(0);
}

void CGraficDoc::SettlePlacement()
{
    // The sizes the views will draw first (as each update lays the symbols
    // out again), then the rule on them.
    RelayoutAll();
    RepairPlacement(m_objects);
}

void CGraficDoc::MakeRoomFor(CObiectGrafic* grown)
{
    RelayoutAll();
    RepairPlacement(m_objects, grown);
}

void CGraficDoc::OnArrangeDiagram()
{
    ArrangeDiagram();
    CDocument::UpdateAllViews(nullptr, 0, nullptr);
}
