/*
 * Lets a whole macro line be edited in the label of a row whose parts stand in four columns.
 * OnBeginLabelEdit joins the columns into m_strEditLine and posts a message, OnFillEditor puts
 * that line into the editor, and OnEndLabelEdit splits the result with ParseMacroLine and writes
 * the columns back.
 */
#include "vexalor/ui/CMacroList.h"

#include "framework/ui/CDialog.h"

namespace {

constexpr UINT WM_FILL_EDITOR = WM_APP + 0x120;

// Letters, digits and underscores, with no digit in front: "_A1" passes, while "1A", "F(A)" and an
// empty string do not.
bool IsMacroSymbol(const CString& s)
{
    if (s.IsEmpty()) return false;
    for (int i = 0; i < s.GetLength(); ++i) {
        char c = s[i];
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0)) return false;
    }
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CMacroList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
    ON_MESSAGE(WM_FILL_EDITOR, OnFillEditor)
END_MESSAGE_MAP()

BOOL CMacroList::ParseMacroLine(const CString& line, CString& symbol, CString& definition, CString& comment)
{
    CString work;
    int slashes = line.Find("//");
    if (slashes < 0) {
        work = line;
        comment.Empty();
    } else {
        work = line.Left(slashes);
        // The comment keeps its slashes, so the line can be joined and split again unchanged.
        comment = line.Mid(slashes);
        comment.TrimRight();
    }
    work.Trim();
    if (work.IsEmpty()) return FALSE;
    if (work[0] == '#') {
        work = work.Mid(1);
        work.TrimLeft();
        // Spaces after '#' are accepted, but one must follow "define". A bare "#define", as left
        // by a new row with nothing typed, is refused.
        if (work.Left(7) != "define ") return FALSE;
        work = work.Mid(7);
        work.TrimLeft();
    }
    int space = work.Find(' ');
    int equals = work.Find('=');
    if (space < 0 && equals < 0) {
        definition.Empty();
        symbol = work;
    } else {
        // The first separator wins: "A=1 2" gives A and "1 2", and "A 1=2" gives A and "1=2".
        int at = space < 0 ? equals : equals < 0 ? space : std::min(space, equals);
        if (at == 0) return FALSE;
        definition = work.Mid(at + 1);
        definition.TrimLeft();
        symbol = work.Left(at);
    }
    return IsMacroSymbol(symbol) ? TRUE : FALSE;
}

int CMacroList::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CListCtrl::OnCreate(lpCreateStruct) == -1) return -1;
    SetExtendedStyle(LVS_EX_FULLROWSELECT);
    InsertColumn(0, "Directive", LVCFMT_LEFT, 100);
    InsertColumn(1, "Symbol", LVCFMT_LEFT, 100);
    InsertColumn(2, "Definition", LVCFMT_LEFT, 100);
    InsertColumn(3, "Comments", LVCFMT_LEFT, 200);
    return 0;
}

void CMacroList::OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    int row = info->item.iItem;
    // Columns are joined in order, as in "#define A 1 // one"; the extra spaces of empty columns
    // are trimmed when the line is parsed.
    m_strEditLine = GetItemText(row, 0);
    for (int col = 1; col <= 3; ++col) m_strEditLine += CString(" ") + GetItemText(row, col);
    // The editor is made after this answer; the line goes in once it is there.
    PostMessage(WM_FILL_EDITOR);
    *pResult = FALSE;
}

LRESULT CMacroList::OnFillEditor(WPARAM, LPARAM)
{
    // The editor may already be gone when the posted message arrives.
    if (CEdit* edit = GetEditControl()) {
        edit->SetWindowText(m_strEditLine);
        edit->SetSel(0, -1);
    }
    return 0;
}

void CMacroList::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    // The editor's text counts whether the edit was confirmed or cancelled.
    CString line;
    // Without an editor the notification's text is used, which is null after a cancel; the line
    // then stays empty and the row unchanged. The FALSE result at the end stops the control from
    // putting the whole line into the first column.
    if (CEdit* edit = GetEditControl()) edit->GetWindowText(line);
    else if (info->item.pszText) line = info->item.pszText;
    CString symbol, definition, comment;
    if (ParseMacroLine(line, symbol, definition, comment)) {
        int row = info->item.iItem;
        SetItemText(row, 0, "#define");
        SetItemText(row, 1, symbol);
        SetItemText(row, 2, definition);
        SetItemText(row, 3, comment);
    }
    *pResult = FALSE;
}
