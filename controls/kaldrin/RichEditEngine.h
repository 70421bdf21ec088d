#pragma once
// The OCL editor's text engine: lines, caret, selection, marks, scrolling
// offsets and the text operations, without a window. Widths come from a
// function the window gives (the width of a line's first n bytes in its
// font), so tests drive the engine directly. Columns are byte offsets, and no
// operation leaves a column inside a UTF-8 sequence.

#include <functional>
#include <string>
#include <utility>
#include <vector>

class RichEditEngine
{
public:
    // Width in pixels of the first count bytes of text.
    using WidthFunction = std::function<int(const char* text, int count)>;

    RichEditEngine();
    virtual ~RichEditEngine() = default;

    // The font's measures: width function, character width ("x"), average
    // character width and line height.
    void SetMetrics(WidthFunction width, int charWidth, int aveCharWidth, int lineHeight);
    // The client area's size (what a resize stores).
    void SetClientSize(int width, int height);

    // ---- text operations -----------------------------------------------------------------------------
    // Inserts at the caret (after deleting an active selection); "\r\n" breaks
    // lines, a final one starts none; tabs become five spaces; the inserted
    // text ends up selected with the caret at its end.
    void InsertText(std::string text);
    // Removes the selected text; the caret goes to its start.
    void DeleteSelection();
    // Breaks the current line at the caret; the caret goes to the new line.
    void SplitLine();
    // Joins the current line with the next (forward) or the previous line.
    void JoinLines(bool forward);
    // The selected text, lines joined with "\r\n".
    std::string GetSelectedText() const;
    // The (column, row) under a point in client pixels.
    std::pair<int, int> HitTest(int x, int y) const;
    // All lines joined with "\r\n", no line break after the last.
    std::string GetText() const;

    // Inserts bytes into the current line at the caret and moves past them.
    void InsertAtCaret(const std::string& bytes);
    // Removes the character at the caret, or joins the next line at a line end.
    void DeleteForward();
    // Removes the character before the caret, or joins with the previous line at column 0.
    void DeleteBackward();
    // Anchor (0, 0), caret and end at the end of the last line, selection active.
    void SelectAll();
    // Moves the caret (clamped into the text, columns onto a character start).
    void SetCaret(int column, int row);
    // Column of the caret limited to the current line and to a character start.
    void LimitCaretColumn();
    void MoveLeft();
    void MoveRight();

    // ---- scrolling -----------------------------------------------------------------------------------
    // Scrolls so that the caret is visible (vertically or horizontally) and
    // tracks the widest line; answers whether anything changed.
    bool EnsureCaretVisible(bool vertical);
    // Range, page and position of a scroll bar.
    struct ScrollBarState
    {
        int range = 0;
        int page = 0;
        int position = 0;
    };
    // Clamps the offset into 0 .. range - page (the first visible line follows
    // a vertical offset that moved) and answers the bar's state.
    ScrollBarState ClampScroll(bool vertical);
    // Width of a line's first count bytes (count past its end: the whole line).
    int PrefixWidth(int row, int count) const;
    void RecomputeWidestLine();

    // ---- state ---------------------------------------------------------------------------------------
    const std::vector<std::string>& Lines() const { return m_lines; }
    int LineCount() const { return int(m_lines.size()); }
    int CaretRow() const { return m_caretRow; }
    int CaretColumn() const { return m_caretCol; }
    const std::string& CurrentLine() const { return m_lines[std::size_t(m_caretRow)]; }
    bool SelectionActive() const { return m_selectionActive; }
    std::pair<int, int> Anchor() const { return {m_anchorCol, m_anchorRow}; }
    std::pair<int, int> SelectionEnd() const { return {m_endCol, m_endRow}; }
    void SetAnchor(int column, int row);
    void SetSelectionEnd(int column, int row);
    void SetSelectionActive(bool active) { m_selectionActive = active; }
    int HorizontalOffset() const { return m_hOffset; }
    int VerticalOffset() const { return m_vOffset; }
    int FirstVisibleLine() const { return m_firstVisible; }
    int VisibleLines() const { return m_visibleLines; }
    int WidestLine() const { return m_widestLine; }
    int WidestWidth() const { return m_widestWidth; }
    const std::vector<std::pair<int, int>>& Marks() const { return m_marks; }
    void AddMark(int row, int column) { m_marks.emplace_back(row, column); }
    void ClearMarks() { m_marks.clear(); }

    // Empty when every invariant holds, else what broke.
    std::string CheckInvariants() const;

protected:
    // Orders the selection's two ends: (start column, start row, end column, end row).
    void OrderedSelection(int& c1, int& r1, int& c2, int& r2) const;

    WidthFunction m_width;
    int m_lineHeight = 0;
    int m_cw = 0; // width of "x"
    int m_aveCharWidth = 0;
    int m_caretCol = 0;
    int m_caretRow = 0;
    std::vector<std::string> m_lines;
    std::vector<std::pair<int, int>> m_marks; // (row, column)
    int m_anchorCol = 0;
    int m_anchorRow = 0;
    int m_endCol = 0;
    int m_endRow = 0;
    bool m_selectionActive = false;
    int m_hOffset = 0;
    int m_vOffset = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_widestLine = -1; // none
    int m_widestWidth = 0;
    int m_visibleLines = 0;
    int m_firstVisible = 0;
};
