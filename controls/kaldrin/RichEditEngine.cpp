/*
 * Holds the editor's text as a list of lines, with the caret, the selection and the scroll
 * offsets, and changes them without calling a window. Columns are byte positions at UTF-8
 * character starts, offsets are pixels, and all measuring goes through PrefixWidth and the width
 * function given to SetMetrics. Edits work at the caret, so a caller places it first and calls
 * EnsureCaretVisible and ClampScroll afterwards to bring the offsets and the widest line back in
 * step. SetMetrics has to come before SetClientSize, which divides by the line height.
 */
#include "controls/kaldrin/RichEditEngine.h"

#include "controls/kaldrin/Utf8Text.h"

#include <algorithm>

// The text starts as one empty line and keeps at least one: the clamps to LineCount() - 1 and
// CurrentLine() depend on it.
RichEditEngine::RichEditEngine() : m_lines(1)
{
    // Until a window gives its font, every byte is one pixel wide.
    m_width = [](const char*, int count) { return count; };
}

void RichEditEngine::SetMetrics(WidthFunction width, int charWidth, int aveCharWidth, int lineHeight)
{
    // An empty function leaves the present one in place, so m_width can be called at any time.
    if (width) m_width = std::move(width);
    m_cw = charWidth;
    m_aveCharWidth = aveCharWidth;
    m_lineHeight = lineHeight;
}

void RichEditEngine::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
    // Counts whole lines only: a height of 100 with lines of 16 gives 6. Without a line height
    // both values are 0.
    m_visibleLines = m_lineHeight > 0 ? height / m_lineHeight : 0;
    m_firstVisible = m_lineHeight > 0 ? m_vOffset / m_lineHeight : 0;
}

int RichEditEngine::PrefixWidth(int row, int count) const
{
    const std::string& line = m_lines[std::size_t(row)];
    // A count past the line's end measures the whole line. The result starts at the line's left
    // edge and leaves scrolling out; the row itself must be valid.
    count = std::clamp(count, 0, int(line.size()));
    return count ? m_width(line.data(), count) : 0;
}

// ---- positions ---------------------------------------------------------------------------------------

void RichEditEngine::SetCaret(int column, int row)
{
    // The row is settled first, because the column is limited against the line it names.
    m_caretRow = std::clamp(row, 0, LineCount() - 1);
    m_caretCol = Utf8Text::Floor(CurrentLine(), column);
}

void RichEditEngine::LimitCaretColumn() { m_caretCol = Utf8Text::Floor(CurrentLine(), m_caretCol); }

void RichEditEngine::SetAnchor(int column, int row)
{
    m_anchorRow = std::clamp(row, 0, LineCount() - 1);
    m_anchorCol = Utf8Text::Floor(m_lines[std::size_t(m_anchorRow)], column);
}

void RichEditEngine::SetSelectionEnd(int column, int row)
{
    m_endRow = std::clamp(row, 0, LineCount() - 1);
    m_endCol = Utf8Text::Floor(m_lines[std::size_t(m_endRow)], column);
}

void RichEditEngine::OrderedSelection(int& c1, int& r1, int& c2, int& r2) const
{
    // The anchor may lie after the end when a selection was made backwards. Anchor row 2, column 5
    // and end row 1, column 3 come out as 3, 1, 5, 2; the members keep their direction.
    c1 = m_anchorCol;
    r1 = m_anchorRow;
    c2 = m_endCol;
    r2 = m_endRow;
    if (r2 < r1 || (r2 == r1 && c2 < c1)) {
        std::swap(c1, c2);
        std::swap(r1, r2);
    }
}

void RichEditEngine::MoveLeft()
{
    if (m_caretCol > 0) {
        m_caretCol = Utf8Text::Previous(CurrentLine(), m_caretCol);
    } else if (m_caretRow > 0) {
        // From a line's start the caret goes to the end of the line above; at the start of the
        // text nothing changes.
        --m_caretRow;
        m_caretCol = int(CurrentLine().size());
    }
}

void RichEditEngine::MoveRight()
{
    if (m_caretCol < int(CurrentLine().size())) {
        m_caretCol = Utf8Text::Next(CurrentLine(), m_caretCol);
    } else if (m_caretRow < LineCount() - 1) {
        ++m_caretRow;
        m_caretCol = 0;
    }
}

void RichEditEngine::SelectAll()
{
    m_anchorCol = 0;
    m_anchorRow = 0;
    m_caretRow = LineCount() - 1;
    m_caretCol = int(CurrentLine().size());
    m_endCol = m_caretCol;
    m_endRow = m_caretRow;
    m_selectionActive = true;
}

// ---- text operations --------------------------------------------------------------------------------

void RichEditEngine::InsertAtCaret(const std::string& bytes)
{
    std::string& line = m_lines[std::size_t(m_caretRow)];
    // The bytes go in as they are, so line breaks must have been split off before, as InsertText
    // does. Widths are not updated here.
    line.insert(std::size_t(m_caretCol), bytes);
    m_caretCol += int(bytes.size());
    // Bytes after the caret that continue a sequence (text that is not UTF-8)
    // belong to the character just inserted: the caret goes past them.
    while (!Utf8Text::IsBoundary(line, m_caretCol)) ++m_caretCol;
}

void RichEditEngine::InsertText(std::string text)
{
    if (text.empty()) return;
    if (m_selectionActive) DeleteSelection();
    // The anchor stays at the insertion point, so the inserted text ends up selected.
    m_anchorCol = m_caretCol;
    m_anchorRow = m_caretRow;
    m_selectionActive = true;
    std::string expanded;
    expanded.reserve(text.size());
    for (char c : text) {
        if (c == '\t') expanded += "     ";
        else expanded += c;
    }
    std::size_t from = 0;
    while (from < expanded.size()) {
        // Only the pair "\r\n" breaks a line; a lone '\r' or '\n' stays in it. For "ab\r\ncd",
        // "ab" is inserted, from becomes 4, the line is split and "cd" follows. A break at the
        // very end adds no line.
        std::size_t br = expanded.find("\r\n", from);
        std::size_t stop = br == std::string::npos ? expanded.size() : br;
        InsertAtCaret(expanded.substr(from, stop - from));
        from = br == std::string::npos ? expanded.size() : br + 2;
        if (from < expanded.size()) SplitLine();
    }
    // Bytes that continue a sequence join the character before them (text
    // that is not UTF-8): the selection then starts at that character.
    m_anchorCol = Utf8Text::Floor(m_lines[std::size_t(m_anchorRow)], m_anchorCol);
    m_endCol = m_caretCol;
    m_endRow = m_caretRow;
}

void RichEditEngine::DeleteSelection()
{
    int c1, r1, c2, r2;
    OrderedSelection(c1, r1, c2, r2);
    // Copied before the erase, since both ends may be in the same line: "abcdef" with columns 2 to
    // 4 keeps "ef", is cut to "ab" and becomes "abef".
    const std::string tail = m_lines[std::size_t(r2)].substr(std::size_t(c2));
    std::string& first = m_lines[std::size_t(r1)];
    first.erase(std::size_t(c1));
    first += tail;
    m_caretRow = r1;
    m_caretCol = c1;
    // Removes the rows after r1 up to and including r2, whose remaining text has already been
    // joined to the first line.
    if (r2 > r1) m_lines.erase(m_lines.begin() + r1 + 1, m_lines.begin() + r2 + 1);
    // The stored widest line may have been shortened or removed, or its number may have shifted.
    RecomputeWidestLine();
    m_selectionActive = false;
}

void RichEditEngine::SplitLine()
{
    // The text after the caret is copied before it is cut off, then becomes the line below.
    std::string rest = CurrentLine().substr(std::size_t(m_caretCol));
    m_lines[std::size_t(m_caretRow)].erase(std::size_t(m_caretCol));
    m_lines.insert(m_lines.begin() + m_caretRow + 1, std::move(rest));
    if (m_widestLine > m_caretRow) ++m_widestLine; // it keeps naming the same line
    ++m_caretRow;
    m_caretCol = 0;
}

void RichEditEngine::JoinLines(bool forward)
{
    if (forward) {
        if (m_caretRow >= LineCount() - 1) return;
        m_lines[std::size_t(m_caretRow)] += m_lines[std::size_t(m_caretRow) + 1];
        m_lines.erase(m_lines.begin() + m_caretRow + 1);
        LimitCaretColumn(); // the next line may complete a character the caret stood after
    } else {
        if (m_caretRow == 0) return;
        std::string& previous = m_lines[std::size_t(m_caretRow) - 1];
        // The old length is the joint, so it is read before the text is appended: "ab" and "cd"
        // become "abcd" with the caret at column 2.
        m_caretCol = int(previous.size());
        previous += CurrentLine();
        m_lines.erase(m_lines.begin() + m_caretRow);
        --m_caretRow;
        LimitCaretColumn(); // a line that is not UTF-8 may continue the character before it
    }
    // A line went: the widest one may have been it.
    RecomputeWidestLine();
}

void RichEditEngine::DeleteForward()
{
    std::string& line = m_lines[std::size_t(m_caretRow)];
    if (m_caretCol < int(line.size())) {
        // Removes all bytes up to the next character start, so no part of a character is left. At
        // the line's end the next line is joined instead.
        int next = Utf8Text::Next(line, m_caretCol);
        line.erase(std::size_t(m_caretCol), std::size_t(next - m_caretCol));
    } else {
        JoinLines(true);
    }
}

void RichEditEngine::DeleteBackward()
{
    if (m_caretCol == 0) {
        JoinLines(false);
        return;
    }
    std::string& line = m_lines[std::size_t(m_caretRow)];
    int previous = Utf8Text::Previous(line, m_caretCol);
    line.erase(std::size_t(previous), std::size_t(m_caretCol - previous));
    m_caretCol = previous;
}

void RichEditEngine::RecomputeWidestLine()
{
    m_widestLine = -1;
    m_widestWidth = 0;
    for (int row = 0; row < LineCount(); ++row) {
        int w = PrefixWidth(row, int(m_lines[std::size_t(row)].size()));
        // The test for -1 takes the first row even when its width is 0. Of equally wide lines the
        // earliest is kept.
        if (m_widestLine < 0 || w > m_widestWidth) {
            m_widestLine = row;
            m_widestWidth = w;
        }
    }
}

std::string RichEditEngine::GetSelectedText() const
{
    int c1, r1, c2, r2;
    OrderedSelection(c1, r1, c2, r2);
    // On a single row the end column counts from the line's start, so the length is the difference
    // of the two.
    if (r1 == r2) return m_lines[std::size_t(r1)].substr(std::size_t(c1), std::size_t(std::max(0, c2 - c1)));
    std::string text = m_lines[std::size_t(r1)].substr(std::size_t(c1));
    for (int row = r1 + 1; row <= r2; ++row) {
        text += "\r\n";
        text += row == r2 ? m_lines[std::size_t(row)].substr(0, std::size_t(c2)) : m_lines[std::size_t(row)];
    }
    return text;
}

std::string RichEditEngine::GetText() const
{
    std::string text;
    for (int row = 0; row < LineCount(); ++row) {
        // The break goes before each line but the first, so the text does not end with an added
        // one.
        if (row) text += "\r\n";
        text += m_lines[std::size_t(row)];
    }
    return text;
}

std::pair<int, int> RichEditEngine::HitTest(int x, int y) const
{
    int row = m_lineHeight > 0 ? (y + m_vOffset) / m_lineHeight : 0;
    row = std::clamp(row, 0, LineCount() - 1);
    // Tested before the scroll offset is added: a point left of the window means the line's start,
    // however far the text is scrolled.
    if (x < 0) return {0, row};
    const std::string& line = m_lines[std::size_t(row)];
    const int length = int(line.size());
    const int px = x + m_hOffset;
    // Also ends the search below: from here on px is less than the full width, so a wider prefix
    // exists at the line's end at the latest.
    if (px >= PrefixWidth(row, length)) return {length, row};
    // The first character start whose prefix is wider than px, found from the
    // average character width's guess; the nearer of it and the start before.
    int n = Utf8Text::Floor(line, px / std::max(m_aveCharWidth, 1));
    while (n > 0 && PrefixWidth(row, n) > px) n = Utf8Text::Previous(line, n);
    while (PrefixWidth(row, n) <= px) n = Utf8Text::Next(line, n);
    int before = Utf8Text::Previous(line, n);
    // With characters 8 wide, px 19 lies between the prefixes 16 and 24; 3 is less than 5, so
    // column 2 is taken. At px 20 the distances are equal and the later column, 3, wins.
    int column = px - PrefixWidth(row, before) < PrefixWidth(row, n) - px ? before : n;
    return {column, row};
}

// ---- scrolling ---------------------------------------------------------------------------------------

bool RichEditEngine::EnsureCaretVisible(bool vertical)
{
    bool changed = false;
    if (vertical) {
        const int bottom = (m_caretRow + 1) * m_lineHeight;
        // With lines of 16 and a height of 100, row 6 ends at 112, so the offset becomes 112 + 16
        // - 100 = 28 and the first visible row 1.
        if (bottom >= m_vOffset + m_clientHeight) {
            m_vOffset = bottom + m_lineHeight - m_clientHeight; // one line of room below
            changed = true;
        } else if (m_caretRow * m_lineHeight < m_vOffset) {
            m_vOffset = m_caretRow * m_lineHeight;
            changed = true;
        }
        m_vOffset = std::max(m_vOffset, 0);
        m_firstVisible = m_lineHeight > 0 ? m_vOffset / m_lineHeight : 0;
        return changed;
    }
    const int x = PrefixWidth(m_caretRow, m_caretCol);
    // The width in whole columns: 204 pixels with columns of 8 give 200. A caret at 420 then
    // scrolls to 220 and stands 200 pixels into the window.
    const int page = m_cw > 0 ? (m_clientWidth / m_cw) * m_cw : 0;
    if (x >= m_hOffset + m_clientWidth) {
        m_hOffset = x - page;
        changed = true;
    }
    if (x <= m_hOffset) {
        // Goes back by a page: offset 300 becomes 100 for a caret at 250. For a caret at 50 the
        // limit below makes it 50.
        m_hOffset = m_hOffset > m_clientWidth ? m_hOffset - page : 0;
        // Never right of the caret, however far it went left.
        m_hOffset = std::clamp(m_hOffset, 0, x);
        changed = true;
    }
    const int w = PrefixWidth(m_caretRow, int(CurrentLine().size()));
    // Typing does not call RecomputeWidestLine; a line that has outgrown the stored width is
    // noticed here by measuring only the caret's line.
    if (w > m_widestWidth) {
        m_widestWidth = w;
        m_widestLine = m_caretRow;
        changed = true;
    }
    if (m_caretRow == m_widestLine) {
        m_widestWidth = w;
        changed = true;
    }
    return changed;
}

RichEditEngine::ScrollBarState RichEditEngine::ClampScroll(bool vertical)
{
    ScrollBarState s;
    if (vertical) {
        s.range = LineCount() * m_lineHeight;
        s.page = m_clientHeight;
        const int old = m_vOffset;
        // The last offset still fills the window: a range of 320 with a page of 100 allows at most
        // 220, and a text shorter than the page allows only 0.
        m_vOffset = std::clamp(m_vOffset, 0, std::max(0, s.range - s.page));
        if (s.page >= s.range) m_vOffset = 0;
        // Recomputed only when the offset was changed here, so a row the scroll handlers rounded
        // up is kept otherwise.
        if (m_vOffset != old && m_lineHeight > 0) m_firstVisible = m_vOffset / m_lineHeight;
        if (m_vOffset == 0) m_firstVisible = 0;
        s.position = m_vOffset;
    } else {
        s.range = m_widestWidth;
        s.page = m_clientWidth;
        m_hOffset = std::clamp(m_hOffset, 0, std::max(0, s.range - s.page));
        if (s.page >= s.range) m_hOffset = 0;
        s.position = m_hOffset;
    }
    return s;
}

std::string RichEditEngine::CheckInvariants() const
{
    // Returns the first broken rule as text, or an empty string when they all hold. The row tests
    // come before the column tests, which read the line the row names.
    if (m_lines.empty()) return "no lines";
    if (m_caretRow < 0 || m_caretRow >= LineCount()) return "caret row outside the text";
    if (m_caretCol < 0 || m_caretCol > int(CurrentLine().size())) return "caret column outside its line";
    if (!Utf8Text::IsBoundary(CurrentLine(), m_caretCol)) return "caret inside a character";
    // The ends are checked only while the selection is active; edits may leave old ends that no
    // longer fit the text.
    if (m_selectionActive) {
        for (auto [c, r] : {std::pair(m_anchorCol, m_anchorRow), std::pair(m_endCol, m_endRow)}) {
            if (r < 0 || r >= LineCount()) return "selection row outside the text";
            const std::string& line = m_lines[std::size_t(r)];
            if (c < 0 || c > int(line.size()) || !Utf8Text::IsBoundary(line, c)) return "selection column invalid";
        }
    }
    if (m_widestLine < -1 || m_widestLine >= LineCount()) return "widest line names no line";
    if (m_vOffset < 0 || m_hOffset < 0) return "negative offset";
    if (m_lineHeight > 0) {
        const int down = m_vOffset / m_lineHeight;
        const int up = (m_vOffset + m_lineHeight - 1) / m_lineHeight;
        // Both roundings are accepted, because EnsureCaretVisible rounds down and the scroll
        // handlers round up: offset 28 with lines of 16 allows row 1 or 2.
        if (m_firstVisible != down && m_firstVisible != up) return "first visible line does not follow the offset";
    }
    if (m_vOffset == 0 && m_firstVisible != 0) return "first visible line without offset";
    return {};
}
