#pragma once
// A coarse grid that finds the rectangles near a rectangle: each is listed,
// by its index, in the cells of the grid that it covers.

#include "framework/core/WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Named, not anonymous: the batch build compiles several files as one.
namespace placing
{
// The side of a cell of the grid that finds the symbols near a rectangle.
constexpr int kCell = 256;

class NearIndex
{
public:
    NearIndex() = default;
    // Which cells over `bounds` hold anything, a bit each (or, over a very
    // large sheet, a bit per square of cells), by rows and by columns: a
    // route across a large diagram asks for thousands of cells, most of them
    // empty, and passes those a word of bits at a time.
    explicit NearIndex(const CRect& bounds);

    void Add(int index, const CRect& r);

    // Calls f once for every index listed near r, cell after cell (by
    // columns, then rows), each cell's in the order they were added
    // (`seen` holds, per index, the stamp of the last look-up that met it).
    template <class F> void Near(const CRect& r, std::vector<int>& seen, int stamp, F f) const
    {
        auto visit = [&](int x, int y)
        {
            auto it = m_cells.find(KeyOf(x, y));
            if (it == m_cells.end())
                return;
            for (int index : it->second)
                if (seen[std::size_t(index)] != stamp)
                {
                    seen[std::size_t(index)] = stamp;
                    f(index);
                }
        };
        int x0 = CellOf(r.left), x1 = CellOf(r.right), y0 = CellOf(r.top), y1 = CellOf(r.bottom);
        if (m_width == 0 || m_addedOutside)
        {
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    if (!InMarks(x, y) || Marked(x, y))
                        visit(x, y);
            return;
        }
        // Every cell that holds anything lies within the marks.
        x0 = std::max(x0, m_left);
        x1 = std::min(x1, m_left + m_width - 1);
        y0 = std::max(y0, m_top);
        y1 = std::min(y1, m_top + m_height - 1);
        if (x0 > x1 || y0 > y1)
            return;
        if (y1 - y0 < kFewLines && x1 - x0 > y1 - y0)
        {
            // Along a few rows: the columns where any of them is marked.
            for (int x = NextColumn(x0, x1, y0, y1); x <= x1; x = NextColumn(x + 1, x1, y0, y1))
                for (int y = y0; y <= y1; ++y)
                    if (Marked(x, y))
                        visit(x, y);
            return;
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = NextRowIn(x, y0, y1); y <= y1; y = NextRowIn(x, y + 1, y1))
                visit(x, y);
    }

private:
    // Marks of at most 8 MB each way.
    static constexpr long long kMostMarks = 1ll << 26;
    // The rows a look-up along them takes together.
    static constexpr int kFewLines = 4;

    static int CellOf(int v) { return v >= 0 ? v / kCell : -((-v + kCell - 1) / kCell); }
    static long long KeyOf(int x, int y)
    {
        return (static_cast<long long>(x) << 32) ^ static_cast<long long>(static_cast<unsigned>(y));
    }
    bool InMarks(int x, int y) const
    {
        return x >= m_left && y >= m_top && x - m_left < m_width && y - m_top < m_height;
    }
    // Whether the square of cells x, y lies in may hold anything; only within the marks.
    bool Marked(int x, int y) const
    {
        const std::size_t row = MarkRow(y);
        return (m_byColumn[MarkColumn(x) * m_columnWords + row / 64] >> (row % 64) & 1) != 0;
    }
    // The column and the row of the marks that cell x, y falls in; only within the marks.
    std::size_t MarkColumn(int x) const { return std::size_t(x - m_left) >> m_shift; }
    std::size_t MarkRow(int y) const { return std::size_t(y - m_top) >> m_shift; }
    // The first marked row at or after y (up to `last`) in column x; past
    // `last` when none is.
    int NextRowIn(int x, int y, int last) const;
    // The first column at or after x (up to `last`) marked in any row of
    // [y0, y1]; past `last` when none is.
    int NextColumn(int x, int last, int y0, int y1) const;

    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;   // the cells marked
    int m_shift = 0;   // a mark's square is 1 << m_shift cells a side
    std::size_t m_columnWords = 0, m_rowWords = 0;   // words of one column's marks, one row's
    std::vector<std::uint64_t> m_byColumn, m_byRow;
    bool m_addedOutside = false;
    std::unordered_map<long long, std::vector<int>> m_cells;
};

} // namespace placing
