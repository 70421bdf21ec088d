// The automatic placement's arithmetic: groups, blocks, their order and the
// lines' routes (see DiagramAutoPlacement.h).

#include "quilma/diagrams/DiagramAutoPlacement.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

namespace
{
constexpr int kGap = 10;

// The blocks' left-to-right order: a treap by position with parent links,
// so that a block's position is found from the block and a new block goes
// in after any other, each in O(log n).
class BlockSequence
{
public:
    explicit BlockSequence(int count)
        : m_left(std::size_t(count), -1), m_right(std::size_t(count), -1), m_parent(std::size_t(count), -1),
          m_size(std::size_t(count), 1)
    {
    }

    bool Empty() const { return m_root < 0; }
    int Last() const
    {
        int node = m_root;
        while (node >= 0 && m_right[std::size_t(node)] >= 0)
            node = m_right[std::size_t(node)];
        return node;
    }

    // The block's place from the left, counted from 0.
    int Position(int node) const
    {
        int position = Size(m_left[std::size_t(node)]);
        for (int child = node, parent = m_parent[std::size_t(node)]; parent >= 0;
             child = parent, parent = m_parent[std::size_t(parent)])
            if (m_right[std::size_t(parent)] == child)
                position += Size(m_left[std::size_t(parent)]) + 1;
        return position;
    }

    // `node` right after `after`, or first when `after` is -1.
    void InsertAfter(int after, int node)
    {
        const int position = after < 0 ? 0 : Position(after) + 1;
        auto [left, right] = Split(m_root, position);
        m_root = Merge(Merge(left, node), right);
        m_parent[std::size_t(m_root)] = -1;
    }

    template <class Visit> void VisitInOrder(Visit&& visit) const
    {
        std::vector<int> stack;
        for (int node = m_root; node >= 0 || !stack.empty();)
        {
            for (; node >= 0; node = m_left[std::size_t(node)])
                stack.push_back(node);
            node = stack.back();
            stack.pop_back();
            visit(node);
            node = m_right[std::size_t(node)];
        }
    }

private:
    static std::uint64_t Priority(int node)
    {
        // A fixed mix of the number: the same layout every time.
        std::uint64_t z = std::uint64_t(node) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Size(int node) const { return node < 0 ? 0 : m_size[std::size_t(node)]; }
    void Update(int node)
    {
        const int l = m_left[std::size_t(node)], r = m_right[std::size_t(node)];
        m_size[std::size_t(node)] = Size(l) + Size(r) + 1;
        if (l >= 0)
            m_parent[std::size_t(l)] = node;
        if (r >= 0)
            m_parent[std::size_t(r)] = node;
    }
    // The first `count` blocks of the tree, and the rest.
    std::pair<int, int> Split(int node, int count)
    {
        if (node < 0)
            return {-1, -1};
        m_parent[std::size_t(node)] = -1;
        if (Size(m_left[std::size_t(node)]) >= count)
        {
            auto [left, right] = Split(m_left[std::size_t(node)], count);
            m_left[std::size_t(node)] = right;
            Update(node);
            if (left >= 0)
                m_parent[std::size_t(left)] = -1;
            return {left, node};
        }
        auto [left, right] = Split(m_right[std::size_t(node)], count - Size(m_left[std::size_t(node)]) - 1);
        m_right[std::size_t(node)] = left;
        Update(node);
        if (right >= 0)
            m_parent[std::size_t(right)] = -1;
        return {node, right};
    }
    int Merge(int a, int b)
    {
        if (a < 0)
            return b;
        if (b < 0)
            return a;
        if (Priority(a) > Priority(b))
        {
            m_right[std::size_t(a)] = Merge(m_right[std::size_t(a)], b);
            Update(a);
            return a;
        }
        m_left[std::size_t(b)] = Merge(a, m_left[std::size_t(b)]);
        Update(b);
        return b;
    }

    std::vector<int> m_left, m_right, m_parent, m_size;
    int m_root = -1;
};

// A block's columns that no route starts from yet: the nearest free one at
// or left (right) of a column, with taken columns skipped by path halving.
class FreeColumns
{
public:
    explicit FreeColumns(int count) : m_leftward(std::size_t(count) + 1), m_rightward(std::size_t(count) + 1)
    {
        // Index 0 of m_leftward stands for "none to the left" (columns are
        // shifted by one); index count of m_rightward for "none to the right".
        for (int k = 0; k <= count; ++k)
        {
            m_leftward[std::size_t(k)] = k;
            m_rightward[std::size_t(k)] = k;
        }
    }
    int AtOrLeftOf(int column) { return Find(m_leftward, column + 1) - 1; }
    int AtOrRightOf(int column) { return Find(m_rightward, column); }
    int Count() const { return int(m_rightward.size()) - 1; }
    void Take(int column)
    {
        m_leftward[std::size_t(column) + 1] = column;
        m_rightward[std::size_t(column)] = column + 1;
    }

private:
    static int Find(std::vector<int>& next, int k)
    {
        while (next[std::size_t(k)] != k)
        {
            next[std::size_t(k)] = next[std::size_t(next[std::size_t(k)])];
            k = next[std::size_t(k)];
        }
        return k;
    }
    std::vector<int> m_leftward, m_rightward;
};

// A neighbour numbered in the group, with the count of lines to it.
struct Link
{
    int other = 0;
    int lines = 0;
};
} // namespace

AutoPlacement PlaceAutomatically(const std::vector<CSize>& sizes, const std::vector<AutoPlacementLine>& lines)
{
    const int n = int(sizes.size());
    AutoPlacement result;
    result.centres.assign(std::size_t(n), CPoint());
    result.blocks.assign(std::size_t(n), AutoPlacementBlock{});
    result.order.reserve(std::size_t(n));

    // Per node, in line order: the targets of its generalisations and the
    // other ends of every line it ends; whether it only generalises; the
    // lines it starts.
    std::vector<std::vector<int>> generalised(static_cast<std::size_t>(n));
    std::vector<std::vector<int>> adjacent(static_cast<std::size_t>(n));
    std::vector<std::vector<int>> starts(static_cast<std::size_t>(n));
    std::vector<char> generalises(std::size_t(n), 0);
    std::vector<char> isGeneralised(std::size_t(n), 0);
    for (std::size_t k = 0; k < lines.size(); ++k)
    {
        const int s = lines[k].source, t = lines[k].target;
        if (lines[k].generalisation)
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
        {
            adjacent[std::size_t(s)].push_back(t);
            if (t >= 0)
                starts[std::size_t(s)].push_back(int(k));
        }
        if (t >= 0 && t != s)
            adjacent[std::size_t(t)].push_back(s);
    }

    std::vector<int> number(std::size_t(n), -1);
    const int perRow = n / 8 + 2;
    int x0 = kGap, y0 = kGap, k = 0, rowHeight = 0;
    // The start candidates only ever lose nodes, so each search goes on
    // where the one before stopped.
    int lastGeneralising = n - 1, lastLeft = n - 1;
    for (;;)
    {
        while (lastGeneralising >= 0 &&
               !(number[std::size_t(lastGeneralising)] == -1 && generalises[std::size_t(lastGeneralising)] &&
                 !isGeneralised[std::size_t(lastGeneralising)]))
            --lastGeneralising;
        while (lastLeft >= 0 && number[std::size_t(lastLeft)] != -1)
            --lastLeft;
        const int start = lastGeneralising >= 0 ? lastGeneralising : lastLeft;
        if (start < 0)
            break;

        // Breadth-first numbering: generalised classes first, then every other end.
        std::vector<int> members{start};
        number[std::size_t(start)] = 0;
        std::deque<int> queue;
        auto reach = [&](int other) {
            if (other >= 0 && number[std::size_t(other)] == -1)
            {
                number[std::size_t(other)] = int(members.size());
                members.push_back(other);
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
        const int m = int(members.size());

        // The lines between numbered nodes as pairs (a < b) with their counts.
        std::vector<std::pair<int, int>> pairs;
        for (int member : members)
            for (int line : starts[std::size_t(member)])
            {
                const int a = number[std::size_t(lines[std::size_t(line)].source)];
                const int b = number[std::size_t(lines[std::size_t(line)].target)];
                if (a != b)
                    pairs.emplace_back(std::min(a, b), std::max(a, b));
            }
        std::sort(pairs.begin(), pairs.end());
        std::vector<std::vector<Link>> earlier(static_cast<std::size_t>(m));
        std::vector<int> laterLines(std::size_t(m), 0);
        for (std::size_t p = 0; p < pairs.size();)
        {
            std::size_t q = p;
            while (q < pairs.size() && pairs[q] == pairs[p])
                ++q;
            const auto [a, b] = pairs[p];
            earlier[std::size_t(b)].push_back(Link{a, int(q - p)});
            laterLines[std::size_t(a)] += int(q - p);
            p = q;
        }

        BlockSequence sequence(m);
        std::vector<FreeColumns> freeColumns;
        freeColumns.reserve(std::size_t(m));
        std::vector<AutoPlacementRoute> routes;
        for (int i = 0; i < m; ++i)
        {
            std::vector<Link>& from = earlier[std::size_t(i)];
            int raw = 0;
            for (const Link& link : from)
                raw += link.lines;
            AutoPlacementBlock& block = result.blocks[std::size_t(members[std::size_t(i)])];
            block.columns = std::max(laterLines[std::size_t(i)], 2);
            block.rows = std::max(raw, 2);
            freeColumns.emplace_back(block.columns);

            // The block opens after the first block, from the left, by which
            // half of its lines from earlier blocks are reached.
            std::vector<std::pair<int, Link>> placed;
            placed.reserve(from.size());
            for (const Link& link : from)
                placed.emplace_back(sequence.Position(link.other), link);
            std::sort(placed.begin(), placed.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t l = 0; l < from.size(); ++l)
                from[l] = placed[l].second;
            const int wanted = (raw + 1) / 2;
            int after = -1;
            std::size_t leftCount = 0;
            if (wanted > 0 && !sequence.Empty())
            {
                after = sequence.Last();
                leftCount = from.size();
                int sum = 0;
                for (std::size_t l = 0; l < from.size(); ++l)
                {
                    sum += from[l].lines;
                    if (sum >= wanted)
                    {
                        after = from[l].other;
                        leftCount = l + 1;
                        break;
                    }
                }
            }
            sequence.InsertAfter(after, i);

            // Routes from the blocks on the left, nearest first, each into the
            // next row of the block; then from those on the right.
            int row = 0;
            for (std::size_t l = leftCount; l-- > 0;)
            {
                FreeColumns& columns = freeColumns[std::size_t(from[l].other)];
                for (int count = 0, column = columns.Count() - 1; count < from[l].lines; ++count)
                {
                    column = columns.AtOrLeftOf(column);
                    if (column < 0)
                        break;
                    columns.Take(column);
                    routes.push_back(AutoPlacementRoute{from[l].other, i, column, row++, 0});
                    --column;
                }
            }
            row = 0;
            for (std::size_t r = leftCount; r < from.size(); ++r)
            {
                FreeColumns& columns = freeColumns[std::size_t(from[r].other)];
                for (int count = 0, column = 0; count < from[r].lines; ++count)
                {
                    column = columns.AtOrRightOf(column);
                    if (column >= columns.Count())
                        break;
                    columns.Take(column);
                    routes.push_back(AutoPlacementRoute{from[r].other, i, column, row++, block.columns - 1});
                    ++column;
                }
            }
        }

        // Scales; centres across in the blocks' order, down in number order.
        std::vector<int> heightAbove(std::size_t(m) + 1, 0);
        for (int i = 0; i < m; ++i)
        {
            const int node = members[std::size_t(i)];
            AutoPlacementBlock& block = result.blocks[std::size_t(node)];
            const int w = sizes[std::size_t(node)].cx, h = sizes[std::size_t(node)].cy;
            block.horizontalScale = w > block.columns - 1 ? float(w) / float(block.columns - 1) : 1.0f;
            block.verticalScale = h > block.rows - 1 ? float(h) / float(block.rows - 1) : 1.0f;
            heightAbove[std::size_t(i) + 1] =
                heightAbove[std::size_t(i)] + int(float(block.rows - 1) * block.verticalScale + float(kGap));
        }
        int runningWidth = 0;
        sequence.VisitInOrder([&](int i) {
            const int node = members[std::size_t(i)];
            const AutoPlacementBlock& block = result.blocks[std::size_t(node)];
            const CSize size = sizes[std::size_t(node)];
            result.centres[std::size_t(node)] =
                CPoint(x0 + runningWidth + size.cx / 2, -y0 - heightAbove[std::size_t(i)] - size.cy / 2);
            runningWidth += int(float(block.columns - 1) * block.horizontalScale + float(kGap));
        });

        std::sort(routes.begin(), routes.end(), [](const AutoPlacementRoute& a, const AutoPlacementRoute& b) {
            return a.from != b.from ? a.from < b.from : a.startColumn < b.startColumn;
        });
        for (AutoPlacementRoute& route : routes)
        {
            route.from = members[std::size_t(route.from)];
            route.to = members[std::size_t(route.to)];
            result.routes.push_back(route);
        }

        // The group's sums; the next group starts to the right or on a new row.
        int widthSum = 0, heightSum = 0;
        for (int node : members)
        {
            widthSum += sizes[std::size_t(node)].cx + kGap;
            heightSum += sizes[std::size_t(node)].cy + kGap;
            number[std::size_t(node)] = -2;
            result.order.push_back(node);
        }
        rowHeight = std::max(rowHeight, heightSum);
        ++k;
        if (k < perRow)
        {
            x0 += widthSum;
        }
        else
        {
            x0 = kGap;
            y0 += rowHeight + kGap;
            rowHeight = 0;
            k = 0;
        }
    }
    return result;
}
