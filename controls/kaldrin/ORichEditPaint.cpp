// The editor's painting: coloured text, error marks and the selection.
#include "controls/kaldrin/ORichEdit.h"

#include "controls/kaldrin/Utf8Text.h"
#include "framework/ui/Caret.h"
#include "framework/ui/WindowDC.h"

#include <algorithm>

void ORichEdit::OnPaint()
{
    ::HideCaret(m_hWnd);
    CPaintDC dc(this);
    CGdiObject* oldFont = dc.SelectStockObject(ANSI_FIXED_FONT);
    const COLORREF oldText = dc.SetTextColor(0);
    const COLORREF oldBack = dc.SetBkColor(m_readOnly ? RGB(200, 200, 200) : RGB(255, 255, 255));
    CRect client;
    GetClientRect(&client);
    if (m_readOnly && m_readOnlyBrush.GetSafeHandle()) {
        dc.FillRect(&client, &m_readOnlyBrush);
    } else if (m_readOnly) {
        dc.FillSolidRect(&client, RGB(200, 200, 200));
    } else {
        dc.FillSolidRect(&client, RGB(255, 255, 255)); // the white stock brush
    }

    const int n = LineCount();
    const int first = m_firstVisible;
    // One row more than fits is included, for the line cut by the lower edge, but none past the
    // text: from row 0 with 6 visible of 20 lines the last is 7, from row 14 it is 19.
    const int last = first + m_visibleLines < n - 1 ? first + m_visibleLines + 1 : n - 1;
    const int firstCol = m_cw > 0 ? m_hOffset / m_cw : 0;
    const int lastCol = m_cw > 0 ? m_clientWidth / m_cw + firstCol : 0;
    // Text is drawn shifted left by whole columns; prefixes are measured, so
    // characters wider than one column keep their places.
    const int shift = firstCol * m_cw;
    if (first <= last) {
        std::vector<OclSpan> spans;
        // Matches the text colour set above, so the device context is touched only when a span's
        // colour differs from the one before.
        COLORREF current = 0;
        for (int row = first; row <= last; ++row) {
            const std::string& line = m_lines[std::size_t(row)];
            const int y = (row - first) * m_lineHeight;
            m_highlighter->Tokenize(line, spans);
            for (std::size_t i = 0; i < spans.size(); ++i) {
                const int start = spans[i].start;
                const int end = i + 1 < spans.size() ? spans[i + 1].start : int(line.size());
                // Spans come in increasing start order: those ending left of the window are
                // skipped, and the first one starting right of it ends the row.
                if (end <= firstCol) continue;
                if (start > lastCol) break;
                if (spans[i].color != current) {
                    current = spans[i].color;
                    dc.SetTextColor(current);
                }
                // Starts at a whole character even when firstCol falls inside one; its bytes drawn
                // separately would not form the character.
                const int from = std::max(start, Utf8Text::Floor(line, firstCol));
                int to = std::min(end, lastCol + 1);
                // The right end is likewise moved past a character it would cut, but not beyond
                // the span, whose neighbour has its own colour.
                if (!Utf8Text::IsBoundary(line, to)) to = Utf8Text::Next(line, to);
                to = std::min(to, end);
                if (to <= from) continue;
                dc.TextOut(PrefixWidth(row, from) - shift, y, line.c_str() + from, to - from);
            }
        }
    }
    dc.SetTextColor(oldText);
    DrawMarks(dc, last, firstCol);

    // Drawn last, because it inverts the pixels already there, text and marks alike.
    if (m_selectionActive && GetFocus() == this) {
        int c1, r1, c2, r2;
        OrderedSelection(c1, r1, c2, r2);
        // Only painted rows are visited. A selection from row 2, column 3 to row 4, column 5
        // inverts row 2 from 3 to its end, all of row 3 and row 4 up to 5.
        for (int row = std::max(r1, first); row <= std::min(r2, last); ++row) {
            const int from = row == r1 ? c1 : 0;
            const int to = row == r2 ? c2 : int(m_lines[std::size_t(row)].size());
            const int y = (row - first) * m_lineHeight;
            CRect band(PrefixWidth(row, from) - shift, y, PrefixWidth(row, to) - shift, y + m_lineHeight);
            if (!band.IsRectEmpty()) dc.InvertRect(&band);
        }
    }
    dc.SetBkColor(oldBack);
    // The font selected earlier goes back in before the device context is released.
    dc.SelectObject(oldFont);
    ::ShowCaret(m_hWnd);
}

void ORichEdit::DrawMarks(CDC& dc, int lastLine, int firstCol)
{
    if (m_marks.empty() || !m_markImage.GetSafeHandle()) return;
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&m_markImage);
    for (auto [row, column] : m_marks) {
        // Also protects the index below: lastLine is at most the last line of the text, so a mark
        // beyond it is skipped.
        if (row < m_firstVisible || row > lastLine) continue;
        // A negative column counts as 0.
        const std::string& line = m_lines[std::size_t(row)];
        const int at = Utf8Text::Floor(line, std::max(column, 0));
        // The mark goes one column to the left of its position.
        const int x = PrefixWidth(row, at) - m_cw - firstCol * m_cw;
        const int y = (row - m_firstVisible) * m_lineHeight;
        // The image is nine pixels wide; the tenth column of the block is left as painted.
        dc.BitBlt(x, y, 9, 5, &memory, 0, 0, SRCCOPY);
    }
    // A bitmap can be selected into only one device context at a time, so m_markImage is released
    // for the next painting.
    memory.SelectObject(old);
}
