#include "quilma/diagrams/DiagramArranging.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace arranging
{
// A pair is too close when an edge of one lies less than this inside the other's extent.
constexpr int kNear = 10;
// The width of a column of the index that finds the nodes whose columns meet.
constexpr int kColumn = 256;

// Adds to every position before a point and reads one position's sum.
class PrefixAdds
{
public:
    explicit PrefixAdds(std::size_t n) : m_tree(n + 1, 0) {}
    // Positions 0 .. end - 1 grow by delta.
    void AddBefore(std::size_t end, long long delta)
    {
        // A suffix sum tree: position p reads the adds made at ends above p.
        for (std::size_t i = end; i > 0; i -= i & (~i + 1))
            m_tree[i] += delta;
    }
    long long At(std::size_t position) const
    {
        long long sum = 0;
        for (std::size_t i = position + 1; i < m_tree.size(); i += i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

private:
    std::vector<long long> m_tree;
};

int ColumnOf(int x)
{
    return x >= 0 ? x / kColumn : -((-x + kColumn - 1) / kColumn);
}

bool Within(int low, int value, int high)
{
    return low < value + kNear && value < high + kNear;
}

// Whether one of q's vertical edges and one of its horizontal edges lie within r.
bool EdgeWithin(const CRect& q, const CRect& r)
{
    return (Within(r.left, q.left, r.right) || Within(r.left, q.right, r.right)) &&
           (Within(r.top, q.bottom, r.bottom) || Within(r.top, q.top, r.bottom));
}
} // namespace arranging

std::vector<int> ArrangingMoves(const std::vector<CRect>& rects)
{
    using namespace arranging;
    const std::size_t n = rects.size();
    // The walk order: ascending by (top, left), ties kept in the given order.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b)
                     {
                         const CRect &ra = rects[a], &rb = rects[b];
                         return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
                     });
    std::vector<std::size_t> walkPos(n);
    for (std::size_t p = 0; p < n; ++p)
        walkPos[order[p]] = p;

    // The nodes by their present top, lowest first: a push moves a prefix of
    // this sequence by the same amount, which keeps it sorted. A node's top
    // is its base plus the adds made at its place.
    std::vector<std::size_t> byTop = order;
    std::vector<std::size_t> place(n);
    std::vector<long long> base(n);
    for (std::size_t p = 0; p < n; ++p)
    {
        place[byTop[p]] = p;
        base[byTop[p]] = rects[byTop[p]].top;
    }
    PrefixAdds adds(n);
    auto topOf = [&](std::size_t node) { return base[node] + adds.At(place[node]); };
    auto rectOf = [&](std::size_t node)
    {
        CRect r = rects[node];
        const int top = int(topOf(node));
        r.OffsetRect(0, top - r.top);
        return r;
    };
    // The first place whose top is at least (or, strictly, above) t.
    auto firstPlace = [&](long long t, bool strictly)
    {
        std::size_t low = 0, high = n;
        while (low < high)
        {
            const std::size_t mid = (low + high) / 2;
            const long long top = topOf(byTop[mid]);
            if (strictly ? top <= t : top < t)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    };
    // Every node lower than t moves down by dy, and every node at t but the
    // first in walk order; that one goes last among its namesakes.
    auto push = [&](long long t, long long dy)
    {
        const std::size_t from = firstPlace(t, false), to = firstPlace(t, true);
        if (from < to)
        {
            std::size_t first = from;
            for (std::size_t p = from; p < to; ++p)
                if (walkPos[byTop[p]] < walkPos[byTop[first]])
                    first = p;
            std::rotate(byTop.begin() + std::ptrdiff_t(first), byTop.begin() + std::ptrdiff_t(first) + 1,
                        byTop.begin() + std::ptrdiff_t(to));
            for (std::size_t p = from; p < to; ++p)
            {
                place[byTop[p]] = p;
                base[byTop[p]] = t - adds.At(p);
            }
        }
        adds.AddBefore(to > from ? to - 1 : from, -dy);
    };

    // The nodes walked so far, by the columns their extents (widened by the
    // distance that counts) reach; columns never change, pushes are vertical.
    std::unordered_map<int, std::vector<std::size_t>> columns;
    std::vector<std::size_t> seen(n, n);
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < n; ++i)
    {
        const std::size_t p = order[i];
        const CRect& r = rects[p];
        near.clear();
        for (int c = ColumnOf(r.left - kNear); c <= ColumnOf(r.right + kNear); ++c)
        {
            auto it = columns.find(c);
            if (it == columns.end())
                continue;
            for (std::size_t a : it->second)
                if (seen[a] != i)
                {
                    seen[a] = i;
                    near.push_back(walkPos[a]);
                }
        }
        std::sort(near.begin(), near.end());
        for (std::size_t j : near)
        {
            const CRect A = rectOf(order[j]), P = rectOf(p);
            if (!EdgeWithin(P, A) && !EdgeWithin(A, P))
                continue;
            push(P.top, (long long)(A.bottom) - P.top + kNear);
        }
        for (int c = ColumnOf(r.left - kNear); c <= ColumnOf(r.right + kNear); ++c)
            columns[c].push_back(p);
    }
    std::vector<int> moves(n);
    for (std::size_t k = 0; k < n; ++k)
        moves[k] = int(topOf(k) - rects[k].top);
    return moves;
}
