// The editor's keys, characters, mouse, scroll bars and clipboard.
#include "controls/kaldrin/ORichEdit.h"

#include "controls/kaldrin/Utf8Text.h"
#include "framework/ui/Clipboard.h"

#include <algorithm>
#include <cstring>

// ---- clipboard ----------------------------------------------------------------------------------------

BOOL ORichEdit::CopyToClipboard(const std::string& text)
{
    // The extra byte holds the terminating zero that CF_TEXT data must end with. SetClipboardData
    // needs a movable block.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    if (!memory) return FALSE; // no memory: nothing is placed
    auto* bytes = static_cast<char*>(GlobalLock(memory));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    if (!OpenClipboard(m_hWnd)) {
        // Until SetClipboardData succeeds, the block belongs to this method, so each failing path
        // has to free it.
        GlobalFree(memory);
        return FALSE;
    }
    EmptyClipboard();
    // On success the system owns the block, and freeing it here would pull the data from under the
    // clipboard.
    if (!SetClipboardData(CF_TEXT, memory)) GlobalFree(memory);
    CloseClipboard();
    return TRUE;
}

int ORichEdit::PasteFromClipboard()
{
    // The result has three values that OnKeyDown tells apart: -1 when the clipboard cannot be
    // opened, 0 when it holds no text, 1 after an insertion. Zero leaves the key's flags unset.
    if (!OpenClipboard(m_hWnd)) return -1;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (!data) {
        CloseClipboard();
        return 0;
    }
    const auto* bytes = static_cast<const char*>(GlobalLock(data));
    // The length is bounded by the block's size, so text without a terminating zero ends with the
    // block. The copy is made before the unlock, and the handle stays the clipboard's, so it is
    // not freed.
    std::string text(bytes, strnlen(bytes, GlobalSize(data)));
    GlobalUnlock(data);
    InsertText(std::move(text));
    CloseClipboard();
    return 1;
}

// ---- keys -----------------------------------------------------------------------------------------------

void ORichEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    // The position before the key is kept because it becomes the anchor if Shift starts a
    // selection with this key.
    const int oldCol = m_caretCol;
    const int oldRow = m_caretRow;
    // Whole lines per page: a height of 100 with lines of 16 gives 6. Without a line height the
    // page is 0, which avoids a division by zero.
    const int page = m_lineHeight > 0 ? m_clientHeight / m_lineHeight : 0;
    // Keys of the table; every other key (A, C, X and V without Ctrl, and V
    // while read-only, among them) gets the default handling.
    const bool ctrlKey = ctrl && (nChar == 'A' || nChar == 'C' || nChar == 'X' || (nChar == 'V' && !m_readOnly));
    const bool tableKey = ctrlKey || nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_END || nChar == VK_HOME ||
                          nChar == VK_LEFT || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_DOWN ||
                          nChar == VK_DELETE;
    if (!tableKey) {
        // A flag left by an earlier key would eat the character this key is about to send. Page
        // Up, for one, sets the flag but sends no character, so it can still be set here.
        m_swallowNext = false;
        COleControl::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    bool placeCaret = false;
    bool swallow = false;
    bool modified = false;
    bool keepSelection = false; // the key set the selection itself
    bool isDelete = false;
    switch (nChar) {
    case VK_PRIOR:
        m_caretRow = m_caretRow < page ? 0 : m_caretRow - page;
        // The new row may be shorter than the old column or have a character lying across it, so
        // the column is brought back to a valid character start.
        LimitCaretColumn();
        placeCaret = swallow = true;
        break;
    case VK_NEXT:
        m_caretRow = std::min(m_caretRow + page, LineCount() - 1);
        LimitCaretColumn();
        placeCaret = swallow = true;
        break;
    case VK_END:
        // The row has to change first, because the next statement takes the column from the length
        // of the caret's line.
        if (ctrl) m_caretRow = LineCount() - 1;
        m_caretCol = int(CurrentLine().size());
        placeCaret = true;
        break;
    case VK_HOME:
        if (ctrl) m_caretRow = 0;
        m_caretCol = 0;
        placeCaret = true;
        break;
    case VK_LEFT:
        // Tested before the move, since the position afterwards no longer tells whether anything
        // moved: from row 0, column 1 the caret goes to column 0, where this test would be false.
        placeCaret = m_caretRow > 0 || m_caretCol > 0;
        MoveLeft();
        break;
    case VK_RIGHT:
        placeCaret = m_caretRow < LineCount() - 1 || m_caretCol < int(CurrentLine().size());
        MoveRight();
        break;
    case VK_UP:
        if (m_caretRow > 0) {
            --m_caretRow;
            LimitCaretColumn();
            placeCaret = true;
        }
        break;
    case VK_DOWN:
        if (m_caretRow < LineCount() - 1) {
            ++m_caretRow;
            LimitCaretColumn();
            placeCaret = true;
        }
        break;
    case VK_DELETE:
        // Set even while read-only: Delete ends the selection below, and holding Shift with it
        // neither starts nor extends one.
        isDelete = true;
        if (!m_readOnly) {
            if (m_selectionActive) DeleteSelection();
            else DeleteForward();
            placeCaret = modified = true;
        }
        break;
    case 'A':
        SelectAll();
        // SelectAll has set both ends itself. Without keepSelection the code after the switch
        // would drop the selection again, as Shift is normally up.
        placeCaret = swallow = keepSelection = true;
        break;
    case 'C':
    case 'X':
        if (m_selectionActive) {
            CopyToClipboard(GetSelectedText());
            // While read-only, Ctrl+X copies and leaves the text as it is.
            if (nChar == 'X' && !m_readOnly) {
                DeleteSelection();
                placeCaret = true;
            }
            swallow = modified = keepSelection = true;
        }
        break;
    case 'V':
        // Pasted, or the clipboard could not be opened: the key counts as done.
        if (PasteFromClipboard() != 0) placeCaret = swallow = modified = keepSelection = true;
        break;
    default: break;
    }
    // Shift with a movement key extends the selection. Shift+Right from column 3 sets the anchor
    // to 3 and the end to 4; a second one leaves the anchor and moves the end to 5. A movement
    // without Shift drops the selection.
    if (!keepSelection) {
        if (!m_selectionActive && shift && !isDelete) {
            m_anchorCol = oldCol;
            m_anchorRow = oldRow;
            m_selectionActive = true;
        }
        if (!shift || isDelete) {
            m_selectionActive = false;
        } else {
            m_endCol = m_caretCol;
            m_endRow = m_caretRow;
        }
    }
    ScrollToCaret();
    Redraw();
    if (placeCaret) UpdateCaretPos();
    // Ctrl with a letter also arrives as a control character (Ctrl+A as 1), which OnChar would
    // insert; the flag makes it skip that one message.
    if (swallow) m_swallowNext = true;
    if (modified) FireModified();
}

// ---- characters --------------------------------------------------------------------------------------

std::string ORichEdit::TakeCharacterByte(unsigned char byte)
{
    // Gathers one character over several calls and returns an empty string until it is complete.
    // For the bytes C3 A9, C3 announces two bytes and is stored; A9 makes the size 2, and both are
    // returned together.
    const int length = Utf8Text::SequenceLength(byte);
    if (length > 1) {
        m_pendingChar.assign(1, char(byte)); // a new character starts
        return {};
    }
    // Continuation bytes have 10 as their top two bits: A9 & C0 is 80. One that arrives with no
    // lead byte stored has nothing to join.
    if ((byte & 0xC0) != 0x80 || m_pendingChar.empty()) {
        m_pendingChar.clear(); // not part of a character: dropped
        return {};
    }
    m_pendingChar += char(byte);
    if (int(m_pendingChar.size()) < Utf8Text::SequenceLength(static_cast<unsigned char>(m_pendingChar[0])))
        return {};
    std::string complete;
    // The swap hands the bytes over and leaves m_pendingChar empty, ready for the next character.
    complete.swap(m_pendingChar);
    return complete;
}

void ORichEdit::OnChar(UINT nChar, UINT, UINT)
{
    if (m_readOnly || nChar > 0xFF) return;
    if (m_swallowNext) {
        m_swallowNext = false;
        return;
    }
    if (nChar >= 0x80) {
        // A character past ASCII arrives one byte per message; it is
        // inserted once, when its last byte is here.
        std::string character = TakeCharacterByte(static_cast<unsigned char>(nChar));
        if (character.empty()) return;
        // The selection goes first, because deleting it moves the caret to where the character
        // belongs.
        if (m_selectionActive) DeleteSelection();
        InsertAtCaret(character);
    } else {
        // An ASCII byte cannot continue a sequence, so a half-received character is given up here.
        m_pendingChar.clear();
        switch (nChar) {
        case 8:
            if (m_selectionActive) {
                DeleteSelection();
                m_selectionActive = false;
            } else {
                DeleteBackward();
            }
            break;
        case 13:
            if (m_selectionActive) DeleteSelection();
            SplitLine();
            break;
        case 27: m_selectionActive = false; break;
        case 9:
            if (m_selectionActive) DeleteSelection();
            // A typed tab is stored as m_tabWidth spaces, not as a tab byte.
            InsertAtCaret(std::string(std::size_t(m_tabWidth), ' '));
            break;
        default:
            if (m_selectionActive) DeleteSelection();
            InsertAtCaret(std::string(1, char(nChar)));
            break;
        }
    }
    ScrollToCaret();
    Redraw();
    // Escape only drops the selection; the caret has not moved.
    if (nChar != 27) UpdateCaretPos();
    FireModified();
}

// ---- mouse -------------------------------------------------------------------------------------------

void ORichEdit::OnLButtonDown(UINT, CPoint point)
{
    // OnPaint shows the selection only while this window has the focus.
    if (GetFocus() != this) SetFocus();
    auto [column, row] = HitTest(point.x, point.y);
    SetCaret(column, row);
    // Taken from the caret and not from the hit position, because SetCaret may have moved the
    // column to a character start. The selection is active but empty until the mouse moves.
    m_anchorCol = m_endCol = m_caretCol;
    m_anchorRow = m_endRow = m_caretRow;
    m_selectionActive = true;
    m_mouseSelecting = true;
    // With the capture, moves and the button's release still arrive when the pointer leaves the
    // window.
    SetCapture();
    Redraw();
    UpdateCaretPos();
}

void ORichEdit::OnMouseMove(UINT, CPoint point)
{
    if (!m_mouseSelecting) return;
    // Positions left of or above the window arrive as large unsigned values.
    int x = int(WORD(point.x));
    int y = int(WORD(point.y));
    // A position of -5 reads as 65531 in 16 bits and becomes 0, which the next steps take as a
    // request to scroll left or up.
    if (x >= 3200) x = 0;
    if (y >= 3200) y = 0;
    if (x == 0) m_hOffset = m_hOffset <= 16 ? 0 : m_hOffset - 16;
    // Scrolls right only while the caret's line still reaches past the right edge.
    if (x > m_clientWidth && PrefixWidth(m_caretRow, int(CurrentLine().size())) >= m_hOffset + m_clientWidth)
        m_hOffset += 16;
    if (y == 0) m_vOffset = m_vOffset > m_lineHeight ? m_vOffset - m_lineHeight : 0;
    if (y > m_clientHeight && m_clientHeight + m_vOffset <= LineCount() * m_lineHeight) {
        m_vOffset += m_lineHeight;
        UpdateScrollBar(true);
    }
    // Runs after the offsets have changed, since HitTest adds them to the point: the selection
    // then reaches into the text just scrolled in.
    auto [column, row] = HitTest(x, y);
    SetCaret(column, row);
    m_endCol = m_caretCol;
    m_endRow = m_caretRow;
    // Rounded up to a row that starts inside the window: offset 20 with lines of 16 gives (20 +
    // 15) / 16 = 2.
    if (m_lineHeight > 0) m_firstVisible = (m_vOffset + m_lineHeight - 1) / m_lineHeight;
    Redraw();
    UpdateScrollBar(true);
    UpdateScrollBar(false);
    UpdateCaretPos();
}

void ORichEdit::OnLButtonUp(UINT, CPoint point)
{
    // The signed conversion keeps a point left of the window negative, and HitTest answers that
    // with column 0.
    auto [column, row] = HitTest(SHORT(point.x), SHORT(point.y));
    SetCaret(column, row);
    m_mouseSelecting = false;
    m_endCol = m_caretCol;
    m_endRow = m_caretRow;
    ReleaseCapture();
    // A click without a drag leaves both ends equal, which counts as no selection.
    if (m_anchorCol == m_endCol && m_anchorRow == m_endRow) m_selectionActive = false;
    Redraw();
    UpdateCaretPos();
}

void ORichEdit::OnLButtonDblClk(UINT, CPoint) {}

// ---- scroll bars -------------------------------------------------------------------------------------

namespace {

// The thumb's position as the bar holds it (32-bit, unlike the message's 16 bits).
int TrackPosition(CWnd* wnd, int bar)
{
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS;
    wnd->GetScrollInfo(bar, &si, SIF_TRACKPOS);
    return si.nTrackPos;
}

} // namespace

void ORichEdit::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    const int lh = m_lineHeight;
    const int n = LineCount();
    // A reference, so that ClampScroll below works on the value computed here.
    int& v = m_vOffset;
    switch (nSBCode) {
    case SB_LINEUP: v = v > lh ? v - lh : 0; break;
    // The result may lie outside the range until ClampScroll corrects it: 3 lines of 16 in a
    // window of 100 that shows 6 give (3 - 6) * 16 = -48, which becomes 0.
    case SB_LINEDOWN: v = m_clientHeight + v > n * lh ? (n - m_visibleLines) * lh : v + lh; break;
    case SB_PAGEUP: v = v - m_clientHeight > 0 ? v - m_clientHeight : 0; break;
    case SB_PAGEDOWN:
        v = m_firstVisible + 2 * m_visibleLines > n - 1 ? (n - m_visibleLines + 1) * lh : v + m_visibleLines * lh;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        int track = TrackPosition(this, SB_VERT);
        // Rounded up to a whole line: a thumb at 20 with lines of 16 gives 35 / 16 * 16 = 32.
        v = lh > 0 ? (track + lh - 1) / lh * lh : track;
        break;
    }
    default: break;
    }
    ClampScroll(true);
    // Must follow ClampScroll, which rounds this row down when it moves the offset. With 20 lines
    // of 16 in a height of 100 the last offset is 220: rounding up gives row 14, and rows 14 to 19
    // fit into 96 pixels, while starting at 13 would cut off the last one.
    m_firstVisible = lh > 0 ? (v + lh - 1) / lh : 0;
    SetScrollPos(SB_VERT, v);
    Redraw();
    UpdateCaretPos();
}

void ORichEdit::OnHScroll(UINT nSBCode, UINT, CScrollBar*)
{
    const int W = m_widestWidth;
    int& h = m_hOffset;
    switch (nSBCode) {
    case SB_LINELEFT: h = h - m_cw > 0 ? h - m_cw : 0; break;
    case SB_LINERIGHT: h = h + m_cw < W ? h + m_cw : W; break;
    case SB_PAGELEFT: h = h - m_clientWidth > 0 ? h - m_clientWidth : 0; break;
    case SB_PAGERIGHT: h = h + m_clientWidth < W ? h + m_clientWidth : W; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: h = TrackPosition(this, SB_HORZ); break;
    default: break;
    }
    // The cases above stop at the widest line's full width; this takes off the window's width too,
    // so that the last page stays filled.
    ClampScroll(false);
    SetScrollPos(SB_HORZ, h);
    Redraw();
    UpdateCaretPos();
}
