// The grid that finds the rectangles near a rectangle.
#include "quilma/diagrams/NearIndex.h"

namespace placing
{
namespace
{
// The first set bit at or after `from` in [from, end) of the words, or `end`.
std::size_t NextSet(const std::uint64_t* words, std::size_t from, std::size_t end)
{
    while (from < end)
    {
        // Shifting drops the bits before from, so the count of trailing zeros is the distance to
        // the next set bit. The result is held to end, as the word may have bits beyond it.
        const std::uint64_t word = words[from / 64] >> (from % 64);
        if (word != 0)
            return std::min(end, from + std::size_t(__builtin_ctzll(word)));
        // On to the start of the next word: from 70 goes to 128.
        from = (from / 64 + 1) * 64;
    }
    return end;
}
} // namespace

// Sizes the marks but sets none; Add does that. Bounds that give no cells leave m_width at 0, and
// Near then looks into the cells one by one.
NearIndex::NearIndex(const CRect& bounds)
{
    CRect b = bounds;
    b.NormalizeRect();
    const long long w = (long long)CellOf(b.right) - CellOf(b.left) + 1;
    const long long h = (long long)CellOf(b.bottom) - CellOf(b.top) + 1;
    if (w <= 0 || h <= 0)
        return;
    // The marks along a side of that many cells.
    const auto marksAlong = [this](long long cells) { return ((cells - 1) >> m_shift) + 1; };
    // Doubles the side of a mark's square until the marks fit: 10000 by 10000 cells are
    // 100,000,000 marks, over 1 << 26, so m_shift becomes 1 and 5000 by 5000 remain.
    while (marksAlong(w) * marksAlong(h) > kMostMarks)
        ++m_shift;
    m_left = CellOf(b.left);
    m_top = CellOf(b.top);
    m_width = int(w);
    m_height = int(h);
    const std::size_t columns = std::size_t(marksAlong(w)), rows = std::size_t(marksAlong(h));
    // A column starts on a word of its own: 70 rows take 2 words per column.
    m_columnWords = (rows + 63) / 64;
    m_rowWords = (columns + 63) / 64;
    m_byColumn.resize(m_columnWords * columns);
    m_byRow.resize(m_rowWords * rows);
}

// Expects a normalised rectangle, since with swapped sides the loops list it nowhere. The index
// goes into each cell covered, and Near's stamps drop the repeats.
void NearIndex::Add(int index, const CRect& r)
{
    const int x0 = CellOf(r.left), x1 = CellOf(r.right), y0 = CellOf(r.top), y1 = CellOf(r.bottom);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
        {
            // Both sets of marks must be set together, as Near reads one or the other. A cell
            // outside them turns off Near's clipping to the marks for good.
            if (InMarks(x, y))
            {
                const std::size_t column = MarkColumn(x), row = MarkRow(y);
                m_byColumn[column * m_columnWords + row / 64] |= std::uint64_t(1) << (row % 64);
                m_byRow[row * m_rowWords + column / 64] |= std::uint64_t(1) << (column % 64);
            }
            else
                m_addedOutside = true;
            m_cells[KeyOf(x, y)].push_back(index);
        }
}

int NearIndex::NextRowIn(int x, int y, int last) const
{
    // Near steps on with y + 1, which may lie past the marks; returning here keeps it from being
    // looked up.
    if (y > last)
        return y;
    const std::uint64_t* column = &m_byColumn[MarkColumn(x) * m_columnWords];
    const std::size_t from = MarkRow(y), end = MarkRow(last) + 1;
    const std::size_t found = NextSet(column, from, end);
    if (found == end)
        return last + 1;
    // A mark covers 1 << m_shift rows, so y may lie inside its square. With m_shift 1, m_top 0 and
    // y 5, a hit in square 2 gives 5, not 4, and one in square 3 gives 6.
    return found == from ? y : m_top + int(found << m_shift);
}

int NearIndex::NextColumn(int x, int last, int y0, int y1) const
{
    if (x > last)
        return x;
    const std::size_t first = MarkColumn(x), end = MarkColumn(last) + 1;
    const std::size_t row0 = MarkRow(y0), row1 = MarkRow(y1);
    for (std::size_t from = first; from < end;)
    {
        // The rows' words side by side, one word of columns at a time.
        std::uint64_t any = 0;
        // Joining the rows gives one bit per column that is set when at least one of the rows is
        // marked there.
        for (std::size_t row = row0; row <= row1; ++row)
            any |= m_byRow[row * m_rowWords + from / 64];
        any >>= from % 64;
        if (any != 0)
        {
            const std::size_t found = from + std::size_t(__builtin_ctzll(any));
            // The word can hold marks past the last column asked for; those do not count.
            if (found >= end)
                break;
            return found == first ? x : m_left + int(found << m_shift);
        }
        from = (from / 64 + 1) * 64;
    }
    return last + 1;
}

} // namespace placing
