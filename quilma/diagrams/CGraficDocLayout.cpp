// The diagram's layouts: the automatic placement of every node on a grid of
// column and row bands, one corner per polyline between two bands, groups
// side by side in rows; and the arranging that only pushes apart nodes that
// come too close.

#include "quilma/diagrams/CGraficDoc.h"

#include "quilma/diagrams/DiagramArranging.h"
#include "quilma/diagrams/DiagramPlacement.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/resources/QuilmaCommands.h"

#include <algorithm>
#include <deque>
#include <new>
#include <unordered_map>
#include <utility>

BEGIN_MESSAGE_MAP(CGraficDoc, CDocument)
    ON_COMMAND(ID_TOOLS_ARRANGE_DIAGRAM, OnArrangeDiagram)
END_MESSAGE_MAP()

namespace
{
constexpr int kGap = 10;

// Grid cells: a node number, or one of the route markers.
enum : int
{
    kEmpty = -1,
    kVertical = -2,
    kCornerRight = -3,
    kCornerLeft = -4,
    kHorizontal = -5,
};

// The placement grid of one group, grown as it is used: rows are appended
// below, columns opened after a column.
class PlacementGrid
{
public:
    int Rows() const { return int(m_cells.size()); }
    int Columns() const { return m_columns; }
    int& At(int row, int column) { return m_cells[std::size_t(row)][std::size_t(column)]; }
    int Get(int row, int column) const
    {
        if (row < 0 || row >= Rows() || column < 0 || column >= m_columns)
            return kEmpty;
        return m_cells[std::size_t(row)][std::size_t(column)];
    }
    // The new columns belong to the node whose block the caller appends below.
    void InsertColumns(int after, int count, int owner)
    {
        for (std::vector<int>& row : m_cells)
            row.insert(row.begin() + (after + 1), std::size_t(count), kEmpty);
        m_owners.insert(m_owners.begin() + (after + 1), std::size_t(count), owner);
        m_columns += count;
    }
    void AppendRows(int count)
    {
        for (int i = 0; i < count; ++i)
            m_cells.emplace_back(std::size_t(m_columns), kEmpty);
    }
    // The first node number from the top of the column, or -1. Blocks are
    // only appended below, so a column keeps the owner it was opened for.
    int Owner(int column) const
    {
        return column >= 0 && column < m_columns ? m_owners[std::size_t(column)] : -1;
    }

private:
    std::vector<std::vector<int>> m_cells;
    std::vector<int> m_owners;
    int m_columns = 0;
};

bool IsRouteStart(int cell)
{
    return cell == kVertical || cell == kCornerRight || cell == kCornerLeft;
}

// One node's place in its group's grid.
struct Block
{
    int row = 0;
    int column = 0;
    int columns = 2;
    int rows = 2;
    float horizontalScale = 1;
    float verticalScale = 1;
};

// A route read off the grid: from the start node's block to the target's.
struct Route
{
    int from = 0;
    int to = 0;
    CPoint start;  // (column, row)
    CPoint corner;
    CPoint end;
};

// What one group needs of the nodes and polylines.
struct GroupLayout
{
    std::vector<int> members; // node indexes by number
    std::vector<Block> blocks;
    std::vector<CPoint> centres;
    std::vector<char> placed;
    std::vector<Route> routes;
    int widthSum = 0;
    int heightSum = 0;
};

int Width(CNod* node)
{
    return node->GetRect().Width();
}

int Height(CNod* node)
{
    return node->GetRect().Height();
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
    for (int i = 0; i < n; ++i)
        indexOf.emplace(m_nodes[std::size_t(i)], i);
    auto nodeIndex = [&](CNod* node) {
        auto it = indexOf.find(node);
        return it != indexOf.end() ? it->second : -1;
    };

    // Everything is worked out first; when memory fails, nothing moves.
    std::vector<GroupLayout> groups;
    try
    {
        std::vector<int> number(std::size_t(n), -1);
        // Per node, in polyline order: the targets of its generalisations and
        // the other ends of every line it ends; and whether it only generalises.
        std::vector<std::vector<int>> generalised(static_cast<std::size_t>(n));
        std::vector<std::vector<int>> adjacent(static_cast<std::size_t>(n));
        std::vector<char> generalises(static_cast<std::size_t>(n), 0);
        std::vector<char> isGeneralised(static_cast<std::size_t>(n), 0);
        for (CRelatieGraficaCompusa* line : m_polylines)
        {
            const int s = nodeIndex(line->GetSource()), t = nodeIndex(line->GetTarget());
            if (line->IsKindOf(RUNTIME_CLASS(COMTGeneralization)))
            {
                if (s >= 0)
                {
                    generalises[std::size_t(s)] = 1;
                    generalised[std::size_t(s)].push_back(t);
                }
                if (t >= 0)
                    isGeneralised[std::size_t(t)] = 1;
            }
            if (s >= 0)
                adjacent[std::size_t(s)].push_back(t);
            if (t >= 0 && t != s)
                adjacent[std::size_t(t)].push_back(s);
        }
        const int perRow = n / 8 + 2;
        int x0 = kGap, y0 = kGap, k = 0, rowHeight = 0;
        for (;;)
        {
            // The start node: the last one that only generalises, else the last unplaced one.
            int start = -1;
            for (int i = n - 1; i >= 0 && start < 0; --i)
            {
                if (number[std::size_t(i)] == -1 && generalises[std::size_t(i)] && !isGeneralised[std::size_t(i)])
                    start = i;
            }
            for (int i = n - 1; i >= 0 && start < 0; --i)
                if (number[std::size_t(i)] == -1)
                    start = i;
            if (start < 0)
                break;

            GroupLayout group;
            // Breadth-first numbering: generalised classes first, then every other end.
            std::deque<int> queue;
            number[std::size_t(start)] = 0;
            group.members.push_back(start);
            auto reach = [&](int other) {
                if (other >= 0 && number[std::size_t(other)] == -1)
                {
                    number[std::size_t(other)] = int(group.members.size());
                    group.members.push_back(other);
                    queue.push_back(other);
                }
            };
            for (int current = start;;)
            {
                for (int other : generalised[std::size_t(current)])
                    reach(other);
                for (int other : adjacent[std::size_t(current)])
                    reach(other);
                if (queue.empty())
                    break;
                current = queue.front();
                queue.pop_front();
            }
            const int m = int(group.members.size());

            // Links still to route between the numbered nodes (a < b), kept
            // sparse, with each number's linked numbers.
            std::unordered_map<unsigned long long, int> links;
            std::vector<std::vector<int>> linked(static_cast<std::size_t>(m));
            auto key = [](int a, int b) { return (static_cast<unsigned long long>(unsigned(a)) << 32) | unsigned(b); };
            for (CRelatieGraficaCompusa* line : m_polylines)
            {
                const int s = nodeIndex(line->GetSource()), t = nodeIndex(line->GetTarget());
                if (s < 0 || t < 0)
                    continue;
                const int a = number[std::size_t(s)], b = number[std::size_t(t)];
                if (a < 0 || b < 0 || a == b)
                    continue;
                if (links[key(std::min(a, b), std::max(a, b))]++ == 0)
                {
                    linked[std::size_t(a)].push_back(b);
                    linked[std::size_t(b)].push_back(a);
                }
            }
            int zero = 0;
            auto L = [&](int a, int b) -> int& {
                auto it = links.find(key(a, b));
                zero = 0;
                return it != links.end() ? it->second : zero;
            };

            PlacementGrid grid;
            group.blocks.assign(std::size_t(m), Block{});
            for (int i = 0; i < m; ++i)
            {
                int out = 0, raw = 0;
                for (int j : linked[std::size_t(i)])
                {
                    if (j > i)
                        out += std::max(L(i, j), 0);
                    else
                        raw += std::max(L(j, i), 0);
                }
                out = std::max(out, 2);
                const int in = std::max(raw, 2);
                Block& block = group.blocks[std::size_t(i)];
                block.columns = out;
                block.rows = in;

                // The column after which the block opens.
                const int wanted = (raw + 1) / 2;
                int c = -1;
                if (wanted > 0 && grid.Columns() > 0)
                {
                    int sum = 0, owner = -2;
                    c = grid.Columns() - 1;
                    for (int x = 0; x < grid.Columns(); ++x)
                    {
                        const int o = grid.Owner(x);
                        if (o != owner)
                        {
                            owner = o;
                            if (o >= 0)
                                sum += std::max(L(o, i), 0);
                        }
                        if (sum >= wanted)
                        {
                            while (x + 1 < grid.Columns() && grid.Owner(x + 1) == owner)
                                ++x;
                            c = x;
                            break;
                        }
                    }
                }
                grid.InsertColumns(c, out, i);
                for (Block& other : group.blocks)
                    if (&other != &block && other.column > c && (&other - group.blocks.data()) < i)
                        other.column += out;
                for (int row = 0; row < grid.Rows(); ++row)
                {
                    const int left = grid.Get(row, c);
                    const int right = grid.Get(row, c + out + 1);
                    if ((c > 0 && (left == kHorizontal || left == kCornerRight)) ||
                        right == kHorizontal || right == kCornerLeft)
                        for (int x = c + 1; x <= c + out; ++x)
                            grid.At(row, x) = kHorizontal;
                }
                block.row = grid.Rows();
                block.column = c + 1;
                grid.AppendRows(in);
                for (int row = block.row; row < grid.Rows(); ++row)
                    for (int x = c + 1; x <= c + out; ++x)
                        grid.At(row, x) = i;

                // Routes from the blocks on the left, then from those on the right.
                int routeRow = block.row;
                for (int x = c; x >= 0; --x)
                {
                    const int o = grid.Owner(x);
                    if (o < 0 || L(o, i) <= 0)
                        continue;
                    const Block& from = group.blocks[std::size_t(o)];
                    const int startRow = from.row + from.rows;
                    while (x >= 0 && IsRouteStart(grid.Get(startRow, x)))
                        --x;
                    if (x < 0 || routeRow >= grid.Rows())
                        break;
                    for (int row = startRow; row < routeRow; ++row)
                        grid.At(row, x) = kVertical;
                    grid.At(routeRow, x) = kCornerRight;
                    for (int col = x + 1; col <= c; ++col)
                        grid.At(routeRow, col) = kHorizontal;
                    --L(o, i);
                    ++routeRow;
                }
                routeRow = block.row;
                for (int x = c + out + 1; x < grid.Columns(); ++x)
                {
                    const int o = grid.Owner(x);
                    if (o < 0 || L(o, i) <= 0)
                        continue;
                    const Block& from = group.blocks[std::size_t(o)];
                    const int startRow = from.row + from.rows;
                    while (x < grid.Columns() && IsRouteStart(grid.Get(startRow, x)))
                        ++x;
                    if (x >= grid.Columns() || routeRow >= grid.Rows())
                        break;
                    for (int row = startRow; row < routeRow; ++row)
                        grid.At(row, x) = kVertical;
                    grid.At(routeRow, x) = kCornerLeft;
                    for (int col = c + out + 1; col <= x - 1; ++col)
                        grid.At(routeRow, col) = kHorizontal;
                    --L(o, i);
                    ++routeRow;
                }
            }

            // Scales and centres, column by column.
            group.centres.assign(std::size_t(m), CPoint());
            std::vector<int> heightAbove(std::size_t(m) + 1, 0);
            for (int i = 0; i < m; ++i)
            {
                Block& block = group.blocks[std::size_t(i)];
                CNod* node = m_nodes[std::size_t(group.members[std::size_t(i)])];
                const int w = Width(node), h = Height(node);
                block.horizontalScale = w > block.columns - 1 ? float(w) / float(block.columns - 1) : 1.0f;
                block.verticalScale = h > block.rows - 1 ? float(h) / float(block.rows - 1) : 1.0f;
                heightAbove[std::size_t(i) + 1] =
                    heightAbove[std::size_t(i)] + int(float(block.rows - 1) * block.verticalScale + float(kGap));
            }
            int runningWidth = 0;
            std::vector<char>& placed = group.placed;
            placed.assign(std::size_t(m), 0);
            for (int x = 0; x < grid.Columns();)
            {
                const int i = grid.Owner(x);
                if (i < 0 || placed[std::size_t(i)])
                {
                    ++x;
                    continue;
                }
                placed[std::size_t(i)] = 1;
                const Block& block = group.blocks[std::size_t(i)];
                CNod* node = m_nodes[std::size_t(group.members[std::size_t(i)])];
                group.centres[std::size_t(i)] =
                    CPoint(x0 + runningWidth + Width(node) / 2, -y0 - heightAbove[std::size_t(i)] - Height(node) / 2);
                runningWidth += int(float(block.columns - 1) * block.horizontalScale + float(kGap));
                x = std::max(x + 1, block.column + block.columns);
            }

            // Routes read off the grid below each block.
            for (int i = 0; i < m; ++i)
            {
                const Block& block = group.blocks[std::size_t(i)];
                const int below = block.row + block.rows;
                for (int x = block.column; x < block.column + block.columns; ++x)
                {
                    if (!IsRouteStart(grid.Get(below, x)))
                        continue;
                    int row = below, col = x, step = 0;
                    CPoint corner;
                    bool found = false;
                    for (int guard = grid.Rows() + grid.Columns(); guard > 0; --guard)
                    {
                        const int cell = grid.Get(row, col);
                        if (row >= grid.Rows() || col < 0 || col >= grid.Columns())
                            break;
                        if (cell >= 0 && step != 0)
                        {
                            found = cell != i;
                            break;
                        }
                        if (step == 0 && (cell == kCornerRight || cell == kCornerLeft))
                        {
                            corner = CPoint(col, row);
                            step = cell == kCornerRight ? 1 : -1;
                            col += step;
                        }
                        else if (step == 0)
                        {
                            if (cell != kVertical && cell != kHorizontal)
                                break;
                            ++row;
                        }
                        else
                        {
                            col += step;
                        }
                    }
                    if (found)
                        group.routes.push_back(Route{i, grid.Get(row, col), CPoint(x, below - 1), corner,
                                                     CPoint(col, row)});
                }
            }

            // The group's sums; the next group starts to the right or on a new row.
            for (int i = 0; i < m; ++i)
            {
                CNod* node = m_nodes[std::size_t(group.members[std::size_t(i)])];
                group.widthSum += Width(node) + kGap;
                group.heightSum += Height(node) + kGap;
                number[std::size_t(group.members[std::size_t(i)])] = -2;
            }
            rowHeight = std::max(rowHeight, group.heightSum);
            ++k;
            if (k < perRow)
            {
                x0 += group.widthSum;
            }
            else
            {
                x0 = kGap;
                y0 += rowHeight + kGap;
                rowHeight = 0;
                k = 0;
            }
            groups.push_back(std::move(group));
        }
    }
    catch (const std::bad_alloc&)
    {
        return;
    }

    for (CRelatieGraficaCompusa* line : m_polylines)
        line->DeleteAllPoints();
    for (const GroupLayout& group : groups)
        for (std::size_t i = 0; i < group.members.size(); ++i)
            if (group.placed[i])
                m_nodes[std::size_t(group.members[i])]->Place(group.centres[i].x, group.centres[i].y);
    for (const GroupLayout& group : groups)
    {
        for (const Route& route : group.routes)
        {
            CNod* from = m_nodes[std::size_t(group.members[std::size_t(route.from)])];
            CNod* to = m_nodes[std::size_t(group.members[std::size_t(route.to)])];
            const Block& a = group.blocks[std::size_t(route.from)];
            const Block& b = group.blocks[std::size_t(route.to)];
            auto fx = [](CNod* node, const Block& block, int column) {
                return int(float(node->GetRect().left) + float(column - block.column) * block.horizontalScale);
            };
            auto fy = [](CNod* node, const Block& block, int row) {
                return int(float(node->GetRect().bottom) - float(row - block.row) * block.verticalScale);
            };
            const CPoint start(fx(from, a, route.start.x), fy(from, a, route.start.y));
            const CPoint corner(fx(from, a, route.corner.x), fy(to, b, route.corner.y));
            const CPoint end(fx(to, b, route.end.x), fy(to, b, route.end.y));
            for (CRelatieGraficaCompusa* line : m_polylines)
            {
                if (!line->HasNoPoints())
                    continue;
                const bool forward = line->GetSource() == from && line->GetTarget() == to;
                const bool backward = line->GetSource() == to && line->GetTarget() == from;
                if (!forward && !backward)
                    continue;
                const CPoint points[3] = {forward ? start : end, corner, forward ? end : start};
                for (const CPoint& p : points)
                    line->AddPoint(p.x, p.y);
                break;
            }
        }
    }

    // Self-loops nested above the middle of their node's upper edge.
    for (CNod* node : m_nodes)
    {
        int q = 0;
        for (CRelatieGraficaCompusa* line : m_polylines)
            if (line->GetSource() == node && line->GetTarget() == node)
                ++q;
        if (q == 0)
            continue;
        const int c = kGap / q;
        const int d = Width(node) / 2 / (q + 1);
        const CPoint centre = node->GetCenter();
        const int top = centre.y + Height(node) / 2;
        for (int j = 1; j <= q; ++j)
        {
            for (CRelatieGraficaCompusa* line : m_polylines)
            {
                if (line->GetSource() != node || line->GetTarget() != node || !line->HasNoPoints())
                    continue;
                line->AddPoint(centre.x - j * d, top);
                line->AddPoint(centre.x - j * d, top + j * c);
                line->AddPoint(centre.x + j * d, top + j * c);
                line->AddPoint(centre.x + j * d, top);
                break;
            }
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

void CGraficDoc::OnArrangeDiagram()
{
    ArrangeDiagram();
    CDocument::UpdateAllViews(nullptr, 0, nullptr);
}
