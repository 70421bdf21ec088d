/*
 * Keeps a list of macro definitions in a bar with a four-button toolbar, and turns it into one
 * string on request. OnCreate fills the list from g_predefinedMacros; after that the rows
 * themselves are the only store, changed by the toolbar commands and by editing in CMacroList, and
 * read by GetMacroString. The commands work from the list's focused or selected rows, and both
 * moves end in FocusRow, so pressing a button again carries the same macro further.
 */
#include "vexalor/ui/CMacroWnd.h"

#include "framework/ui/CDialog.h"
#include "vexalor/resources/resource.h"

IMPLEMENT_DYNAMIC(CMacroWnd, CSizeControlBar)

BEGIN_MESSAGE_MAP(CMacroWnd, CSizeControlBar)
    ON_COMMAND(ID_MACRO_INSERT, OnInsert)
    ON_COMMAND(ID_MACRO_DELETE, OnDelete)
    ON_COMMAND(ID_MACRO_MOVE_UP, OnMoveUp)
    ON_COMMAND(ID_MACRO_MOVE_DOWN, OnMoveDown)
END_MESSAGE_MAP()

const MacroTableRow g_predefinedMacros[] = {
    {"__cplusplus", "1", "// C++ environment"},
    // The platform the analysed sources are compiled for: this host's own, as its compiler predefines them.
#if defined(__linux__)
    {"__linux__", "1", "// Linux platform"},
    {"__linux", "1", "// Linux platform, older spelling"},
    {"__gnu_linux__", "1", "// GNU/Linux platform"},
    {"__unix__", "1", "// Unix platform"},
#elif defined(__unix__)
    {"__unix__", "1", "// Unix platform"},
#endif
#if defined(__x86_64__)
    {"__x86_64__", "1", "// 64-bit x86 architecture"},
    {"__amd64__", "1", "// 64-bit x86 architecture, AMD's name"},
#elif defined(__aarch64__)
    {"__aarch64__", "1", "// 64-bit ARM architecture"},
    {"__ARM_64BIT_STATE", "1", "// 64-bit ARM architecture, ACLE name"},
#elif defined(__i386__)
    {"__i386__", "1", "// 32-bit x86 architecture"},
#endif
    {"__attribute__(A)", "", "// Workaround for C++ extensions"},
    {"__declspec(A)", "", ""},
    {"__stdcall", "", ""},
    {"__fastcall", "", ""},
    {"__cdecl", "", ""},
    {"_cdecl", "", ""},
    {"cdecl", "", ""},
    {"__pascal", "", ""},
    {"_pascal", "", ""},
    {"pascal", "", ""},
    {"__near", "", ""},
    {"_near", "", ""},
    {"__far", "", ""},
    {"_far", "", ""},
    {"__huge", "", ""},
    {"_huge", "", ""},
    {"__VEXALOR__", "1", "// Vexalor internal symbol"},
    {"__int8", "int", "// Microsoft sized integer types as int"},
    {"__int16", "int", ""},
    {"__int32", "int", ""},
    {"__int64", "int", ""},
    {"_inline", "", "// for _inline"},
    {"__inline", "", "// for __inline"},
    {"__forceinline", "", "// for __forceinline"},
    {nullptr, nullptr, nullptr},
};

CMacroWnd::CMacroWnd()
{
    m_sizeThickness = CSize(192, 112);
    m_sizeFloating = CSize(476, 124);
    m_sizeLength = CSize(476, 124);
    m_cxLeftBorder = m_cyTopBorder = m_cxRightBorder = m_cyBottomBorder = 2;
}

// Returns -1 when the base, the list or the toolbar cannot be made, which ends the creation of the
// bar.
int CMacroWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSizeControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT | LVS_SHOWSELALWAYS |
                              LVS_EDITLABELS | LVS_NOSORTHEADER,
                          CRect(0, 0, 0, 0), this, IDC_MACRO_LIST))
        return -1;
    m_wndList.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    if (!m_wndToolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE,
                             CRect(0, 0, 0, 0), this, IDC_MACRO_TOOLBAR))
        return -1;
    m_wndToolBar.AddBitmap(4, IDB_MACROTOOLS);
    for (int i = 0; i < 4; ++i) {
        TBBUTTON b;
        b.iBitmap = i;
        // The four command ids must be consecutive and in the order insert, delete, move up, move
        // down, and the images in the toolbar bitmap must follow the same order.
        b.idCommand = int(ID_MACRO_INSERT) + i;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = TBSTYLE_BUTTON;
        m_wndToolBar.AddButtons(1, &b);
    }
    // The null symbol of the last table row ends the loop; a table without it would be read past
    // its end.
    for (int i = 0; g_predefinedMacros[i].symbol; ++i) {
        m_wndList.InsertItem(i, "#define");
        m_wndList.SetItemText(i, 1, g_predefinedMacros[i].symbol);
        m_wndList.SetItemText(i, 2, g_predefinedMacros[i].definition);
        m_wndList.SetItemText(i, 3, g_predefinedMacros[i].comment);
    }
    // Comes after the rows, since the widths are fitted to their text as well as to the headers.
    // The comment column keeps the width CMacroList gave it.
    for (int col = 0; col < 3; ++col) m_wndList.SetColumnWidth(col, LVSCW_AUTOSIZE_USEHEADER);
    return 0;
}

void CMacroWnd::OnSize(UINT nType, int cx, int cy)
{
    CSizeControlBar::OnSize(nType, cx, cy);
    LayoutToolAndList(m_wndToolBar, m_wndList);
}

void CMacroWnd::DoPaint(CDC* pDC)
{
    CSizeControlBar::DoPaint(pDC);
    PaintToolStrip(pDC, m_wndToolBar);
}

// Replaces what str held. With ';' the rows __cplusplus and __cdecl give
// "__cplusplus=1;__cdecl=;", so the last entry also ends with the separator. Nothing is escaped,
// so the separator must be a character that no definition contains.
void CMacroWnd::GetMacroString(CString& str, char chSeparator) const
{
    str.Empty();
    for (int i = 0; i < m_wndList.GetItemCount(); ++i) {
        CString symbol = m_wndList.GetItemText(i, 1);
        // A row just inserted has no symbol until its edit is accepted.
        if (symbol.IsEmpty()) continue;
        str += symbol;
        str += '=';
        str += m_wndList.GetItemText(i, 2);
        str += chSeparator;
    }
}

void CMacroWnd::OnInsert()
{
    // Not while a row is being edited.
    if (m_wndList.GetEditControl()) return;
    int focused = m_wndList.GetNextItem(-1, LVNI_FOCUSED);
    // The new row goes below the focused one, or to the end when no row has the focus.
    int row = focused >= 0 ? focused + 1 : m_wndList.GetItemCount();
    row = m_wndList.InsertItem(row, "#define");
    // Label editing needs the focus on the list, which a click elsewhere may have taken.
    m_wndList.SetFocus();
    m_wndList.EditLabel(row);
}

void CMacroWnd::OnDelete()
{
    // Each search starts from the top again because a deletion shifts the rows below: with 2 and 3
    // selected, deleting 2 turns the old 3 into the new 2.
    for (int row = m_wndList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_wndList.GetNextItem(-1, LVNI_SELECTED))
        m_wndList.DeleteItem(row);
}

void CMacroWnd::SwapRows(int a, int b)
{
    // Column 0 is left out, as it holds "#define" in every row.
    for (int col = 1; col <= 3; ++col) {
        CString first = m_wndList.GetItemText(a, col);
        m_wndList.SetItemText(a, col, m_wndList.GetItemText(b, col));
        m_wndList.SetItemText(b, col, first);
    }
}

void CMacroWnd::FocusRow(int row)
{
    m_wndList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndList.EnsureVisible(row, FALSE);
}

void CMacroWnd::OnMoveUp()
{
    int focused = m_wndList.GetNextItem(-1, LVNI_FOCUSED);
    // FocusRow only adds a selection, so the old ones are cleared first; otherwise several rows
    // would stay selected and Delete would take them all.
    for (int i = 0; i < m_wndList.GetItemCount(); ++i) m_wndList.SetItemState(i, 0, LVIS_SELECTED);
    // Focus on row 3 gives 2, and rows 2 and 3 change places. Focus on row 0 gives -1 and no focus
    // gives -2; both end at row 0 without a swap.
    int t = focused >= 0 ? focused - 1 : -2;
    if (t < 0) t = 0;
    else SwapRows(t, t + 1);
    FocusRow(t);
}

void CMacroWnd::OnMoveDown()
{
    int focused = m_wndList.GetNextItem(-1, LVNI_FOCUSED);
    for (int i = 0; i < m_wndList.GetItemCount(); ++i) m_wndList.SetItemState(i, 0, LVIS_SELECTED);
    int count = m_wndList.GetItemCount();
    // With four rows, focus on 1 gives 2 and swaps 1 with 2. Focus on 3 gives 4, which is past the
    // end, so nothing moves and t returns to 3. No focus gives 0, which selects the first row
    // without a swap.
    int t = focused >= 0 ? focused + 1 : 0;
    if (t > 0 && t < count) SwapRows(t - 1, t);
    else t = t > 0 ? count - 1 : 0;
    FocusRow(t);
}
