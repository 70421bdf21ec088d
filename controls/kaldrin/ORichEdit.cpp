/*
 * Implements the editor control's automation members, its type library and its window handling on
 * top of RichEditEngine, which holds the lines, caret and scroll state. Automation calls change
 * the engine or the highlighter and then repaint through Redraw. The first OnSize takes the font
 * metrics before any scroll bar or caret position is worked out from them. Caret pixels are kept
 * in m_caretX and m_caretY, so that a caret created on focus appears where the last update left
 * it.
 */
#include "controls/kaldrin/ORichEdit.h"

#include "controls/kaldrin/Utf8Text.h"
#include "controls/kaldrin/WebAddress.h"
#include "controls/kaldrin/resources/KaldrinResources.h"
#include "controls/kaldrin/resources/resource.h"
#include "framework/ui/Caret.h"
#include "framework/ui/Cursors.h"

const GUID LIBID_KALDRINLib = MakeGUID("{A74618A3-78FA-11D4-A14D-00400565623E}");
const IID IID_IORichEdit = MakeGUID("{A74618AF-78FA-11D4-A14D-00400565623E}");
const IID DIID__IORichEditEvents = MakeGUID("{CF136D20-8649-11D4-A158-00E07D77A6D4}");
const CLSID CLSID_ORichEdit = MakeGUID("{A74618B0-78FA-11D4-A14D-00400565623E}");

IMPLEMENT_DYNAMIC(ORichEdit, COleControl)

namespace {

// Used both in the type library and by FireModified, so the event fired is the one that clients
// see described.
constexpr DISPID kModified = 101;
// A text longer than this many bytes is cut.
constexpr int kMaxTextBytes = 31999;
// A reserved word keeps at most this many bytes.
constexpr int kMaxWordBytes = 19;

} // namespace

// Built once, on first use, and then shared by the control's GetDispatchMap and by TypeLibrary,
// which copies its member info. The numbers are the dispatch ids clients bind to, so existing ones
// must keep their meaning.
const AFX_DISPMAP& ORichEdit::DispatchMapTable()
{
    static const AFX_DISPMAP map = [] {
        AFX_DISPMAP m = DispatchMap<ORichEdit>(IID_IORichEdit, "IORichEdit", "IORichEdit Interface",
                                               TYPEFLAG_FDISPATCHABLE | kTypeFlagDual | kTypeFlagOleAutomation)
                            .Property(1, "Text", VT_BSTR, &ORichEdit::GetText, &ORichEdit::PutText)
                            .Property(2, "ReadOnly", VT_I4, &ORichEdit::GetReadOnly, &ORichEdit::PutReadOnly)
                            .Method(3, "ClearReservedWords", &ORichEdit::ClearReservedWords)
                            .Method(4, "AddReservedWord", &ORichEdit::AddReservedWord, {"sNewWord"})
                            .Method(5, "addMark", &ORichEdit::addMark, {"nRow", "nCol"})
                            .Method(6, "clearMarks", &ORichEdit::clearMarks)
                            .Build();
        // Matched to the members by position: a member added to the map needs its text at the same
        // index here, as the loop below runs over the member count and not over this array.
        const char* help[] = {"property Text",          "property ReadOnly", "method ClearReservedWords",
                              "method AddReservedWord", "method addMark",    "method clearMarks"};
        for (std::size_t i = 0; i < m.info.members.size(); ++i) m.info.members[i].help = help[i];
        return m;
    }();
    return map;
}

const TypeLibInfo& ORichEdit::TypeLibrary()
{
    static const TypeLibInfo lib = [] {
        TypeLibInfo l;
        l.libid = LIBID_KALDRINLib;
        l.name = "KALDRINLib";
        l.major = 1;
        l.minor = 0;
        l.help = "Kaldrin 1.0 Type Library";
        l.interfaces.push_back(DispatchMapTable().info);
        DispInterfaceInfo events;
        events.iid = DIID__IORichEditEvents;
        events.name = "_IORichEditEvents";
        events.help = "_IORichEditEvents Interface";
        events.flags = TYPEFLAG_FDISPATCHABLE;
        const std::vector<DispParamInfo> keyArgs = {{"KeyCode", VT_I2}, {"Shift", VT_I2}};
        // The negative ids are COM's stock event ids, which containers recognise by number; the
        // positive ones belong to this control.
        events.members.push_back({-602, "KeyDown", DispKind::Method, VT_EMPTY, keyArgs, ""});
        events.members.push_back({-604, "KeyUp", DispKind::Method, VT_EMPTY, keyArgs, ""});
        events.members.push_back({-603, "KeyPress", DispKind::Method, VT_EMPTY, {{"KeyAscii", VT_I2}}, ""});
        events.members.push_back({-600, "Click", DispKind::Method, VT_EMPTY, {}, ""});
        events.members.push_back({100, "ContextInfo", DispKind::Method, VT_EMPTY, {}, ""});
        events.members.push_back({kModified, "Modified", DispKind::Method, VT_EMPTY, {}, ""});
        l.interfaces.push_back(events);
        DispInterfaceInfo web = WebAddress::DispatchMapTable().info;
        l.interfaces.push_back(web);
        l.coclasses.push_back({CLSID_ORichEdit, "ORichEdit", "ORichEdit Class", TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
                               IID_IORichEdit, DIID__IORichEditEvents});
        // GUID_NULL stands where the event interface would go: this class declares none.
        l.coclasses.push_back({CLSID_WebAddress, "WebAddress", "WebAddress Class",
                               TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL, IID_IWebAddress, GUID_NULL});
        return l;
    }();
    return lib;
}

ORichEdit::ORichEdit()
    : m_highlighter(std::make_unique<OclHighlighter>()), m_lock(std::make_unique<CComModuleLock>(KaldrinModule()))
{
}

ORichEdit::~ORichEdit() = default;

REFIID ORichEdit::GetEventInterfaceId() const { return DIID__IORichEditEvents; }

CResourceModule* ORichEdit::GetResourceModule() const { return &KaldrinResources(); }

void ORichEdit::FireModified() { FireEvent(kModified, {}); }

// ---- IORichEdit ---------------------------------------------------------------------------------------

CString ORichEdit::GetText() { return CString(RichEditEngine::GetText()); }

// Replaces the whole text by selecting everything and then inserting over the selection. Null
// counts as empty, and text past kMaxTextBytes is dropped before the insert.
void ORichEdit::PutText(LPCTSTR newVal)
{
    std::string text = Utf8Text::Cut(newVal ? std::string(newVal) : std::string(), kMaxTextBytes);
    m_anchorCol = 0;
    m_anchorRow = 0;
    // The selection ends after the last byte of the last line: with lines "ab" and "cde" it runs
    // from row 0, column 0 to row 1, column 3. This relies on m_lines never being empty.
    m_endRow = LineCount() - 1;
    m_endCol = int(m_lines.back().size());
    m_selectionActive = true;
    if (text.empty()) {
        DeleteSelection();
    } else {
        InsertText(std::move(text));
    }
    // Bytes of a half-typed character belong to the old text; kept, they would join the next typed
    // byte.
    m_pendingChar.clear();
    ScrollToCaret();
    Redraw();
    // The system caret is moved only while this window has the focus, since a thread's windows
    // share one caret.
    if (m_hWnd && GetFocus() == this) UpdateCaretPos();
}

LONG ORichEdit::GetReadOnly() { return m_readOnly ? 1 : 0; }

// Only exactly 1 turns read-only on; 0, 2 or -1 turn it off.
void ORichEdit::PutReadOnly(LONG newVal)
{
    m_readOnly = newVal == 1;
    Redraw();
}

void ORichEdit::ClearReservedWords()
{
    m_highlighter->ClearWords();
    Redraw();
}

// A null word is passed on as an empty one, and a longer word is cut to kMaxWordBytes before the
// highlighter stores it.
void ORichEdit::AddReservedWord(LPCTSTR sNewWord)
{
    m_highlighter->AddWord(Utf8Text::Cut(sNewWord ? sNewWord : "", kMaxWordBytes));
    Redraw();
}

void ORichEdit::addMark(LONG nRow, LONG nCol)
{
    AddMark(int(nRow), int(nCol));
    Redraw();
}

void ORichEdit::clearMarks()
{
    ClearMarks();
    Redraw();
}

// ---- window -----------------------------------------------------------------------------------------

void ORichEdit::Redraw()
{
    // Does nothing before the window exists, so properties can be set earlier. RDW_UPDATENOW
    // paints before the call returns.
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
}

// Runs once per control, guarded by m_metricsTaken in OnSize, so a window made again reuses the
// DC, brush and bitmap.
void ORichEdit::TakeMetrics()
{
    m_measure.CreateCompatibleDC(nullptr);
    m_measure.SelectStockObject(ANSI_FIXED_FONT);
    TEXTMETRIC tm;
    m_measure.GetTextMetrics(&tm);
    const int cw = m_measure.GetTextExtent("x", 1).cx;
    // The engine keeps a callback that measures through m_measure, so that DC must keep its font
    // selected for as long as the engine measures text.
    SetMetrics([this](const char* text, int count) { return int(m_measure.GetTextExtent(text, count).cx); }, cw,
               int(tm.tmAveCharWidth), int(tm.tmHeight));
    m_caretWidth = 2;
    m_caretX = 0;
    m_caretY = 0;
    m_readOnlyBrush.CreateSolidBrush(RGB(200, 200, 200));
    m_markImage.LoadBitmap(IDB_MARK);
    m_metricsTaken = true;
    // Widths measured before the font was known count again in it.
    RecomputeWidestLine();
}

// Metrics come first and the client size next, because both scroll bar updates depend on them.
void ORichEdit::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    if (!m_metricsTaken) TakeMetrics();
    SetClientSize(cx, cy);
    UpdateScrollBar(true);
    UpdateScrollBar(false);
}

void ORichEdit::OnDestroy()
{
    // A window made again (after the container closed this one) shows its bars anew.
    m_barsShown = false;
    m_mouseSelecting = false;
    if (GetCapture() == this) ReleaseCapture();
    COleControl::OnDestroy();
}

// m_barsShown is set before ShowScrollBar because that call can re-enter here through OnSize; set
// afterwards, the nested update would show the bars again.
void ORichEdit::UpdateScrollBar(bool vertical)
{
    if (!m_hWnd) return;
    if (!m_barsShown) {
        // Both bars appear with the first update and stay (disabled when
        // there is nothing to scroll). Showing them resizes the client area,
        // which updates the bars again.
        m_barsShown = true;
        ShowScrollBar(SB_BOTH, TRUE);
    }
    // Clamped only after the bars are shown, so the range and page fit the client area they leave.
    ScrollBarState state = ClampScroll(vertical);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = state.range;
    // nPage is unsigned: a page of -1 would otherwise become 4294967295.
    si.nPage = UINT(std::max(state.page, 0));
    si.nPos = state.position;
    SetScrollInfo(vertical ? SB_VERT : SB_HORZ, &si, TRUE);
}

void ORichEdit::ScrollToCaret()
{
    if (EnsureCaretVisible(true)) UpdateScrollBar(true);
    if (EnsureCaretVisible(false)) UpdateScrollBar(false);
}

void ORichEdit::UpdateCaretPos()
{
    // Turns the caret's row and column into client pixels: row 12 with first visible row 10 and
    // line height 16 gives y = 32. A caret scrolled out above or to the left gets a negative
    // coordinate.
    m_caretX = PrefixWidth(m_caretRow, m_caretCol) - m_hOffset;
    m_caretY = (m_caretRow - m_firstVisible) * m_lineHeight;
    ::SetCaretPos(m_caretX, m_caretY);
    ::ShowCaret(m_hWnd);
}

void ORichEdit::OnSetFocus(CWnd* pOldWnd)
{
    COleControl::OnSetFocus(pOldWnd);
    // A new caret starts hidden and without this control's position, so it is placed and then
    // shown.
    CreateSolidCaret(m_caretWidth, m_lineHeight);
    ::SetCaretPos(m_caretX, m_caretY);
    ::ShowCaret(m_hWnd);
}

// Destroyed rather than hidden, as the next window to take the focus creates its own caret.
void ORichEdit::OnKillFocus(CWnd* pNewWnd)
{
    COleControl::OnKillFocus(pNewWnd);
    ::DestroyCaret();
}

// Claims the erase without drawing, which avoids flicker and leaves the background to OnPaint.
BOOL ORichEdit::OnEraseBkgnd(CDC*) { return TRUE; }

// The I-beam shows over the client area only, the arrow over scroll bars and borders; TRUE stops
// further cursor handling.
BOOL ORichEdit::OnSetCursor(CWnd*, UINT nHitTest, UINT)
{
    ::SetCursor(AfxLoadStandardCursor(nHitTest == HTCLIENT ? IDC_IBEAM : IDC_ARROW));
    return TRUE;
}

// Without these codes a dialog would keep arrows, Tab and Enter for its own navigation.
UINT ORichEdit::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS; }
