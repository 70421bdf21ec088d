// The automatic placement against the grid it was first worked out on: a
// full grid of cells per group, columns opened by shifting every row, routes
// marked cell by cell and read back off the cells. The placement kept in
// n log n must give the very same places, blocks and routes.

#include "quilma/diagrams/DiagramAutoPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <tuple>
#include <unordered_map>
#include <vector>

// Named apart: the test sources are compiled a few to a unit.
namespace full_grid
{
// The spacing serves three purposes: the margin before the first group, the space added after each
// block's scaled width and height, and the space added per node to a group's sums.
constexpr int kGap = 10;

// Grid cells: a node number, or one of the route markers.
enum : int
{
    // Markers must stay below zero: a cell of zero or more is read as a block's node number, and
    // the route reader stops on it.
    kEmpty = -1,
    kVertical = -2,
    // A corner is named for the way the route leaves it: it comes down the column, then runs right
    // or left to the target block.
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
    // Unlike Get, this does no range check, so the row and column must already exist.
    int& At(int row, int column) { return m_cells[std::size_t(row)][std::size_t(column)]; }
    int Get(int row, int column) const
    {
        // Cells outside the grid read as empty, so callers may look one step past an edge, as with
        // column -1 when a block opens at the far left, or the row below the last block.
        if (row < 0 || row >= Rows() || column < 0 || column >= m_columns)
            return kEmpty;
        return m_cells[std::size_t(row)][std::size_t(column)];
    }
    // The new columns belong to the node whose block the caller appends below.
    void InsertColumns(int after, int count, int owner)
    {
        // With after = -1 the columns go in at the very front. Cells of older rows start out empty
        // here, so a route crossing the opening has a hole until the caller fills it.
        for (std::vector<int>& row : m_cells)
            row.insert(row.begin() + (after + 1), std::size_t(count), kEmpty);
        // The owner list must grow by the same count as the rows, since both are indexed by
        // column.
        m_owners.insert(m_owners.begin() + (after + 1), std::size_t(count), owner);
        m_columns += count;
    }
    void AppendRows(int count)
    {
        // New rows take the present width, so columns have to be inserted before the rows of the
        // same block are appended.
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
    // One entry per column: the number of the node whose block opened it.
    std::vector<int> m_owners;
    int m_columns = 0;
};

bool IsRouteStart(int cell)
{
    // A horizontal run is left out on purpose: it is another route passing beneath the block, and
    // the column is still free for a route of its own.
    return cell == kVertical || cell == kCornerRight || cell == kCornerLeft;
}

// One node's place in its group's grid.
struct Block
{
    // The row is final once set, because rows are only appended below. The column moves right
    // whenever a later block opens further left.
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
    // The start lies in the last row of the block, one above the first marked cell. The end is the
    // first cell of the target block that the route runs into.
    CPoint start;  // (column, row)
    CPoint corner;
    CPoint end;
};

// What one group needs of the nodes and polylines.
struct GroupLayout
{
    std::vector<int> members; // node indexes by number
    // Blocks, centres and placed flags are indexed by the number within the group, not by node
    // index; members translates between the two.
    std::vector<Block> blocks;
    std::vector<CPoint> centres;
    std::vector<char> placed;
    std::vector<Route> routes;
    int widthSum = 0;
    int heightSum = 0;
};



// Groups are laid out one after another. For each, the nodes are numbered breadth-first, a block
// per number is opened in a fresh grid with its incoming routes marked, and then centres and
// routes are read back from the finished grid. Everything is finally turned from group numbers
// into node indexes, with route positions relative to their blocks.
AutoPlacement PlaceOnTheFullGrid(const std::vector<CSize>& sizes, const std::vector<AutoPlacementLine>& lines)
{
    const int n = int(sizes.size());
    auto Width = [&](int node) { return int(sizes[std::size_t(node)].cx); };
    auto Height = [&](int node) { return int(sizes[std::size_t(node)].cy); };
    std::vector<GroupLayout> groups;
    // A node is at -1 while unplaced, holds its number while its group is laid out, and is at -2
    // afterwards. So a number of zero or more means "in the current group".
    std::vector<int> number(std::size_t(n), -1);
    std::vector<std::vector<int>> generalised(static_cast<std::size_t>(n));
    std::vector<std::vector<int>> adjacent(static_cast<std::size_t>(n));
    std::vector<char> generalises(static_cast<std::size_t>(n), 0);
    std::vector<char> isGeneralised(static_cast<std::size_t>(n), 0);
    for (const AutoPlacementLine& line : lines)
    {
        const int s = line.source, t = line.target;
        if (line.generalisation)
        {
            if (s >= 0)
            {
                generalises[std::size_t(s)] = 1;
                // The target may be a loose end, -1; the numbering step skips those.
                generalised[std::size_t(s)].push_back(t);
            }
            if (t >= 0)
                isGeneralised[std::size_t(t)] = 1;
        }
        if (s >= 0)
            adjacent[std::size_t(s)].push_back(t);
        // A line from a node to itself is entered once, by the branch above.
        if (t >= 0 && t != s)
            adjacent[std::size_t(t)].push_back(s);
    }
    // The number of groups in a row grows with the diagram: 20 nodes give 20 / 8 + 2 = 4 groups
    // before a new row begins.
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
        // This fallback serves groups without such a node, for instance those joined by
        // associations only or whose generalisations form a ring.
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
                // The number is the position in members, and is given on reaching the node rather
                // than on leaving the queue, so a node linked several times is queued once.
                number[std::size_t(other)] = int(group.members.size());
                group.members.push_back(other);
                queue.push_back(other);
            }
        };
        for (int current = start;;)
        {
            // The order of these two loops decides the numbers, and with them which block lies
            // above which, since blocks are stacked in number order.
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
        // The smaller number goes in the upper half of the key. Lookups must pass it first too, or
        // the pair is not found.
        auto key = [](int a, int b) { return (static_cast<unsigned long long>(unsigned(a)) << 32) | unsigned(b); };
        for (const AutoPlacementLine& line : lines)
        {
            const int s = line.source, t = line.target;
            if (s < 0 || t < 0)
                continue;
            const int a = number[std::size_t(s)], b = number[std::size_t(t)];
            // Negative numbers belong to other groups, and lines from a node to itself get no
            // route.
            if (a < 0 || b < 0 || a == b)
                continue;
            // Only the first line of a pair enters the lists; repeats raise the count. Two lines
            // between 1 and 4 give a count of 2 but list each number once with the other.
            if (links[key(std::min(a, b), std::max(a, b))]++ == 0)
            {
                linked[std::size_t(a)].push_back(b);
                linked[std::size_t(b)].push_back(a);
            }
        }
        int zero = 0;
        // A missing pair yields a reference to a zero that is reset on each lookup, so asking
        // about unlinked nodes adds no entry to the map.
        auto L = [&](int a, int b) -> int& {
            auto it = links.find(key(a, b));
            zero = 0;
            return it != links.end() ? it->second : zero;
        };

        PlacementGrid grid;
        group.blocks.assign(std::size_t(m), Block{});
        for (int i = 0; i < m; ++i)
        {
            // Outgoing links lead to higher numbers, placed later; incoming ones come from blocks
            // already in the grid. Routing block i only lowers the counts of pairs ending in i, so
            // both sums here still see the full counts.
            int out = 0, raw = 0;
            for (int j : linked[std::size_t(i)])
            {
                if (j > i)
                    out += std::max(L(i, j), 0);
                else
                    raw += std::max(L(j, i), 0);
            }
            // Every outgoing route needs a column of its own under the block and every incoming
            // one a row. The minimum of 2 also keeps the later division by columns - 1 or rows - 1
            // away from zero.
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
                    // A block's columns lie side by side, so its links are counted once, at its
                    // first column.
                    if (o != owner)
                    {
                        owner = o;
                        if (o >= 0)
                            sum += std::max(L(o, i), 0);
                    }
                    if (sum >= wanted)
                    {
                        // Moving on to the owner's last column keeps the new columns from
                        // splitting a block. The rest of the code relies on blocks being unbroken
                        // column ranges.
                        while (x + 1 < grid.Columns() && grid.Owner(x + 1) == owner)
                            ++x;
                        c = x;
                        break;
                    }
                }
            }
            grid.InsertColumns(c, out, i);
            // Blocks right of the opening move along with their cells. Blocks not yet placed are
            // left out, as their column is still unset.
            for (Block& other : group.blocks)
                if (&other != &block && other.column > c && (&other - group.blocks.data()) < i)
                    other.column += out;
            for (int row = 0; row < grid.Rows(); ++row)
            {
                const int left = grid.Get(row, c);
                const int right = grid.Get(row, c + out + 1);
                // A route crossing the opening was cut in two by the empty columns and is joined
                // again here. It shows on the left as a run or a corner turning right, on the
                // right as a run or a corner turning left; one side is enough, because the other
                // may already be the target block.
                if ((c > 0 && (left == kHorizontal || left == kCornerRight)) ||
                    right == kHorizontal || right == kCornerLeft)
                    for (int x = c + 1; x <= c + out; ++x)
                        grid.At(row, x) = kHorizontal;
            }
            // Taken before the rows are appended, this puts the block beneath everything placed so
            // far.
            block.row = grid.Rows();
            block.column = c + 1;
            grid.AppendRows(in);
            for (int row = block.row; row < grid.Rows(); ++row)
                for (int x = c + 1; x <= c + out; ++x)
                    grid.At(row, x) = i;

            // Routes from the blocks on the left, then from those on the right.
            int routeRow = block.row;
            // Going outwards from the new block, nearer columns get the upper rows. A farther
            // route then turns lower down and passes beneath the nearer corners, so routes from
            // one side do not cross one another.
            for (int x = c; x >= 0; --x)
            {
                const int o = grid.Owner(x);
                if (o < 0 || L(o, i) <= 0)
                    continue;
                const Block& from = group.blocks[std::size_t(o)];
                const int startRow = from.row + from.rows;
                // Columns already used by earlier routes of this block are skipped. Its column
                // count covers all its outgoing links, so one is left for this route.
                while (x >= 0 && IsRouteStart(grid.Get(startRow, x)))
                    --x;
                if (x < 0 || routeRow >= grid.Rows())
                    break;
                // The vertical part may overwrite horizontal runs of earlier routes where they
                // cross; the reader allows for that. If the source is the block directly above and
                // this is the first row, the loop does nothing and the corner lies right under the
                // source.
                for (int row = startRow; row < routeRow; ++row)
                    grid.At(row, x) = kVertical;
                grid.At(routeRow, x) = kCornerRight;
                for (int col = x + 1; col <= c; ++col)
                    grid.At(routeRow, col) = kHorizontal;
                --L(o, i);
                ++routeRow;
            }
            // The rows are counted from the top again: routes from the right end at the block's
            // other edge, so both sides can share a row.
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
            const int node = group.members[std::size_t(i)];
            const int w = Width(node), h = Height(node);
            // The width is spread over the spaces between columns: a node 120 wide with 4 columns
            // gets 120 / 3 = 40 per column. A node no wider than its column spaces keeps scale 1.
            block.horizontalScale = w > block.columns - 1 ? float(w) / float(block.columns - 1) : 1.0f;
            block.verticalScale = h > block.rows - 1 ? float(h) / float(block.rows - 1) : 1.0f;
            // A running total by number, as blocks are stacked in number order. Each step is cut
            // to a whole number before it is added, which matters because the centres are compared
            // exactly.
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
            const int node = group.members[std::size_t(i)];
            // Heights go down into the negative. The first block of the first group, 100 wide and
            // 50 high, has its centre at (10 + 50, -10 - 25) = (60, -35).
            group.centres[std::size_t(i)] =
                CPoint(x0 + runningWidth + Width(node) / 2, -y0 - heightAbove[std::size_t(i)] - Height(node) / 2);
            runningWidth += int(float(block.columns - 1) * block.horizontalScale + float(kGap));
            // Jumps past the block just handled; at least one column is gained, so the loop ends.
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
                // Each pass moves one cell down or sideways, or stops, so rows plus columns bounds
                // the length of a route.
                for (int guard = grid.Rows() + grid.Columns(); guard > 0; --guard)
                {
                    const int cell = grid.Get(row, col);
                    if (row >= grid.Rows() || col < 0 || col >= grid.Columns())
                        break;
                    // A block cell ends the trace only after the turn; on the way down it falls
                    // through to the check below, which gives the route up.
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
                        // A horizontal cell on the way down belongs to a route crossing this one,
                        // so the descent goes on through it.
                        if (cell != kVertical && cell != kHorizontal)
                            break;
                        ++row;
                    }
                    else
                    {
                        // After the turn whatever is crossed is ignored until a block cell comes
                        // up.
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
            const int node = group.members[std::size_t(i)];
            group.widthSum += Width(node) + kGap;
            group.heightSum += Height(node) + kGap;
            // Marks the node as done, so it is neither chosen as a start again nor linked into the
            // next group.
            number[std::size_t(group.members[std::size_t(i)])] = -2;
        }
        // The tallest group of the row decides how far down the next row begins.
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

    AutoPlacement result;
    result.centres.assign(std::size_t(n), CPoint());
    result.blocks.assign(std::size_t(n), AutoPlacementBlock{});
    for (const GroupLayout& group : groups)
    {
        for (std::size_t i = 0; i < group.members.size(); ++i)
        {
            const int node = group.members[i];
            const Block& block = group.blocks[i];
            // Each block must have been met in the sweep over the columns, or its centre would
            // still be the default. EXPECT is used because ASSERT cannot stand in a function that
            // returns a value.
            EXPECT_TRUE(group.placed[i]);
            result.order.push_back(node);
            result.centres[std::size_t(node)] = group.centres[i];
            result.blocks[std::size_t(node)] =
                AutoPlacementBlock{block.columns, block.rows, block.horizontalScale, block.verticalScale};
        }
        for (const Route& route : group.routes)
        {
            const Block& a = group.blocks[std::size_t(route.from)];
            const Block& b = group.blocks[std::size_t(route.to)];
            // These hold the shape of a route: it leaves the block's last row, goes straight down
            // to the corner, then straight across.
            EXPECT_EQ(route.start.y, a.row + a.rows - 1);
            EXPECT_EQ(route.corner.x, route.start.x);
            EXPECT_EQ(route.end.y, route.corner.y);
            // Positions are relative to the blocks. A route arriving from the left has end column
            // 0, one from the right has the target's last column, columns - 1.
            result.routes.push_back(AutoPlacementRoute{group.members[std::size_t(route.from)],
                                                       group.members[std::size_t(route.to)],
                                                       route.start.x - a.column, route.corner.y - b.row,
                                                       route.end.x - b.column});
        }
    }
    return result;
}

std::vector<std::tuple<int, int, int, int, int>> Routes(const AutoPlacement& placement)
{
    // Plain tuples compare with == and can be printed by the test library on a mismatch. The order
    // of the routes counts as well.
    std::vector<std::tuple<int, int, int, int, int>> routes;
    for (const AutoPlacementRoute& r : placement.routes)
        routes.emplace_back(r.from, r.to, r.startColumn, r.cornerRow, r.endColumn);
    return routes;
}

std::vector<std::tuple<int, int, float, float>> Blocks(const AutoPlacement& placement)
{
    std::vector<std::tuple<int, int, float, float>> blocks;
    for (const AutoPlacementBlock& b : placement.blocks)
        blocks.emplace_back(b.columns, b.rows, b.horizontalScale, b.verticalScale);
    return blocks;
}
} // namespace full_grid

TEST(AutoPlacementTest, TheIndexedPlacementEqualsTheFullGridsOnRandomDiagrams)
{
    // The fixed seed repeats the same diagrams on each run, so a shape and round named in a
    // failure can be reached again.
    std::mt19937 random(94);
    auto below = [&](int count) { return int(random() % unsigned(count)); };
    // Diagram shapes: generalisation trees with a few associations, dense
    // associations with repeated pairs, hubs, many small groups, and lines
    // with a loose end or both ends on one node.
    enum Shape
    {
        kTrees,
        kDense,
        kHubs,
        kSmallGroups,
        kLooseEnds,
    };
    std::size_t routes = 0;
    for (const Shape shape : {kTrees, kDense, kHubs, kSmallGroups, kLooseEnds})
        for (int round = 0; round < 20; ++round)
        {
            // The first ten rounds have 1 to 12 nodes, the last ten 1 to 90.
            const int n = 1 + below(round < 10 ? 12 : 90);
            std::vector<CSize> sizes;
            for (int k = 0; k < n; ++k)
                sizes.emplace_back(20 + below(280), 20 + below(180));
            std::vector<AutoPlacementLine> lines;
            const int count = shape == kDense ? 3 * n : n;
            for (int k = 0; k < count; ++k)
            {
                AutoPlacementLine line{below(n), below(n), below(3) == 0};
                switch (shape)
                {
                case kTrees:
                    // Targets are drawn below the source, so the lines form no ring; node 0 has
                    // nothing below it and the line is dropped.
                    if (line.source == 0)
                        continue;
                    line.target = below(line.source);
                    line.generalisation = below(5) != 0;
                    break;
                case kDense:
                    break;
                case kHubs:
                    // All lines end at nodes 0 to 2; the remainder keeps the target valid with
                    // fewer than three nodes.
                    line.target = below(3) % n;
                    break;
                case kSmallGroups:
                    // Lines stay within runs of four nodes: source 6 gets a target from 4 to 7,
                    // cut to the last node.
                    line.target = std::min(n - 1, line.source - line.source % 4 + below(4));
                    break;
                case kLooseEnds:
                    if (below(4) == 0)
                        (below(2) == 0 ? line.source : line.target) = -1;
                    else if (below(4) == 0)
                        line.target = line.source;
                    break;
                }
                lines.push_back(line);
                if (below(6) == 0)
                    lines.push_back(line); // two lines between the same nodes
            }
            const AutoPlacement fast = PlaceAutomatically(sizes, lines);
            const AutoPlacement full = full_grid::PlaceOnTheFullGrid(sizes, lines);
            SCOPED_TRACE(testing::Message() << "shape " << int(shape) << ", round " << round << ", " << n << " nodes");
            // The order is checked first, since blocks and centres follow from it; the first
            // difference ends the test.
            ASSERT_EQ(fast.order, full.order);
            ASSERT_EQ(full_grid::Blocks(fast), full_grid::Blocks(full));
            for (int k = 0; k < n; ++k)
                ASSERT_EQ(fast.centres[std::size_t(k)], full.centres[std::size_t(k)]) << "node " << k;
            ASSERT_EQ(full_grid::Routes(fast), full_grid::Routes(full));
            routes += fast.routes.size();
        }
    // Without this, diagrams with hardly any routes would let the comparison of routes pass while
    // testing little.
    EXPECT_GT(routes, 2000u) << "the diagrams are joined enough to test the routes";
    EXPECT_TRUE(PlaceAutomatically({}, {}).order.empty());
}
