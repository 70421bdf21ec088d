/*
 * Lets the user edit one constraint of a model element, check it and pick from its earlier
 * expressions. The mode given to the constructor decides in OnInitDialog which record of the
 * element supplies the history. OnCheck analyses the text, marks the error places in the
 * expression editor and shows the translation or the error in the other editor; a history choice
 * runs it too, and so does an edit while the check box is clear. OnOK stores the typed text. The
 * dialogs share one last size, from which OnSize works out how far the controls move.
 */
#include "quilma/ocl/ui/DlgInvariant.h"

#include "framework/core/Assert.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/OclConstraintAnalysis.h"
#include "quilma/ocl/OclReport.h"

#include <vector>

IMPLEMENT_DYNAMIC(DlgInvariant, CDialog)

BEGIN_MESSAGE_MAP(DlgInvariant, CDialog)
    ON_BN_CLICKED(DlgInvariant::kCheck, OnCheck)
    ON_BN_CLICKED(DlgInvariant::kDelete, OnDeleteButton)
    ON_CONTROL(CBN_SELCHANGE, DlgInvariant::kHistory, OnSelchangeHistory)
    ON_COMMAND(DlgInvariant::kDeleteCurrent, OnDeleteCurrent)
    ON_COMMAND(DlgInvariant::kDeleteAll, OnDeleteAll)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(DlgInvariant, CDialog)
    ON_EVENT(DlgInvariant, 1446, 100, OnContextInfo, VTS_NONE)
    ON_EVENT(DlgInvariant, 1446, 101, OnModifiedExpression, VTS_NONE)
END_EVENTSINK_MAP()

namespace
{

// Shared by every dialog: the size the next one opens with, and which way an
// odd height's extra pixel goes.
CSize g_lastSize(0, 0);
int g_roundingToggle = 0;

constexpr const char* kPressCheck = "Press <Check> to verify the expression.";

} // namespace

DlgInvariant::DlgInvariant(BOOL readOnly, QLMProjectEntity* element, int mode, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_readOnly(readOnly), m_element(element), m_mode(mode)
{
}

CSize DlgInvariant::GetLastSize()
{
    return g_lastSize;
}

void DlgInvariant::ResetSharedState()
{
    g_lastSize = CSize(0, 0);
    g_roundingToggle = 0;
}

CString DlgInvariant::StripComments(const CString& text)
{
    return QLMSemanticInfo::StripComments(text);
}

void DlgInvariant::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kHistory, m_history);
    DDX_Control(pDX, kDelete, m_deleteButton);
    DDX_Control(pDX, kExpressionEditor, m_expressionEditor);
    DDX_Control(pDX, kTranslationEditor, m_translationEditor);
}

BOOL DlgInvariant::PreTranslateMessage(MSG* pMsg)
{
    // Escape becomes a Cancel click here, before the window with the focus can take the key.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
    {
        SendMessage(WM_COMMAND, MAKEWPARAM(WORD(IDCANCEL), WORD(BN_CLICKED)), 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL DlgInvariant::OnInitDialog()
{
    // The base call runs DoDataExchange, which binds the editors, the history list and the delete
    // button; everything below that uses them has to come after it.
    CDialog::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    m_initialSize = CSize(client.Width(), client.Height());
    // The window's size beyond its client area, as the window layer counts
    // it: the least window size keeps the client area the template gives,
    // whatever frame the windows have.
    CRect window;
    GetWindowRect(&window);
    m_frameSize = CSize(window.Width() - client.Width(), window.Height() - client.Height());

    // The small "&Delete" button shows the picture; its caption keeps the key.
    if (!m_deleteButton.SetBitmap(kDeleteBitmap, 12, 12, RGB(192, 192, 192)))
        AfxAssertFailedLine(__FILE__, __LINE__, "bitmap 290");

    m_translationEditor.SetReadOnly(1);
    m_expressionEditor.SetReadOnly(m_readOnly ? 1 : 0);
    m_expressionEditor.SetText(m_expression);

    // Stays in the title only when the mode matches no case.
    const char* suffix = "BUG";
    auto* cls = dynamic_cast<QLMClass*>(m_element);
    auto* method = dynamic_cast<QLMMethod*>(m_element);
    switch (m_mode)
    {
    case classInvariant:
        suffix = " class invariant";
        m_record = cls != nullptr ? cls->GetInvariant() : nullptr;
        break;
    case precondition:
        suffix = " precondition";
        m_record = method != nullptr ? method->GetPrecondition() : nullptr;
        break;
    case postcondition:
        suffix = " postcondition";
        m_record = method != nullptr ? method->GetPostcondition() : nullptr;
        // Snapshot declarations are emptied when a postcondition is opened and again in OnOK.
        if (method != nullptr)
            method->GetSnapshotDeclarations().RemoveAll();
        break;
    case stateInvariant:
        suffix = " state invariant";
        if (auto* state = dynamic_cast<QLMConcreteState*>(m_element))
            m_record = state->GetInvariant();
        break;
    case transitionPrecondition:
        suffix = " transition precondition";
        if (auto* transition = dynamic_cast<QLMTransition*>(m_element))
            m_record = transition->GetPrecondition();
        break;
    case transitionPostcondition:
        suffix = " transition postcondition";
        if (auto* transition = dynamic_cast<QLMTransition*>(m_element))
            m_record = transition->GetPostcondition();
        break;
    default: break;
    }
    // The dialog still opens without a record: the history stays empty, and the methods that use
    // the record test it for null.
    if (m_record == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "constraint record of the mode");

    const CString name = m_element != nullptr ? m_element->GetName() : CString();
    SetWindowText(name + suffix);
    m_expressionEditor.SetFocus();

    FillHistory();
    // Selecting from code sends no CBN_SELCHANGE, so the editor keeps the text set above and no
    // check runs.
    if (m_record != nullptr && m_record->GetHistory().GetSize() > 0)
        m_history.SetCurSel(0);

    // Starts with automatic checking off: an edit then shows only the prompt until the user asks
    // for a check.
    CheckDlgButton(kDisableCheck, BST_CHECKED);
    // From here on OnSize lays out the controls; before, it only recorded the client size.
    m_initialised = TRUE;

    // The shared size is read before it is overwritten. The controls still stand where the
    // template put them, so the minimum becomes the base for the next move. For the first dialog
    // the previous size is 0 by 0 and the maximum below picks the minimum.
    const CSize previous = g_lastSize;
    g_lastSize = MinimumSize();
    const CSize minimum = MinimumSize();
    SetWindowPos(nullptr, 0, 0, std::max(previous.cx, minimum.cx), std::max(previous.cy, minimum.cy),
                 SWP_NOMOVE | SWP_NOZORDER);
    // FALSE because the focus was set by hand above; TRUE would let the dialog manager move it.
    return FALSE;
}

CSize DlgInvariant::MinimumSize() const
{
    // With a client area of 400 by 300 in a window of 410 by 330, the frame size is 10 by 30 and
    // the result is 410 by 330.
    return CSize(m_initialSize.cx + m_frameSize.cx, m_initialSize.cy + m_frameSize.cy);
}

void DlgInvariant::FillHistory()
{
    m_history.ResetContent();
    if (m_record == nullptr)
        return;
    const CStringArray& history = m_record->GetHistory();
    // Adds the record's entries from last to first, so list positions are not record positions:
    // with three entries, 2 is added first and 0 last.
    for (INT_PTR i = history.GetSize() - 1; i >= 0; --i)
        m_history.AddString(history[i]);
}

void DlgInvariant::Analyse(CString& result, CString& warnings, CString& translation, OclMarkList& marks,
                           QLMType*& type)
{
    // A failed analysis fills result, which OnCheck shows in place of a translation.
    if (!OclConstraintAnalysis::CheckConstraint(m_mode, m_element, m_expression, result, warnings, translation,
                                                marks, type))
        result = "The constraint of this element cannot be analysed.";
}

void DlgInvariant::OnCheck()
{
    m_expressionEditor.clearMarks();
    const CString typed = m_expressionEditor.GetText();
    // Analyse and MarkPlaces both read the text without comments, so m_expression holds it for the
    // length of the check; the typed text, comments included, is put back near the end.
    m_expression = StripComments(typed);
    CString result, warnings, translation;
    OclMarkList marks;
    QLMType* type = nullptr;
    Analyse(result, warnings, translation, marks, type);

    CString report = result;
    // An empty result means that the check found no error; warnings are shown only in that case,
    // below the translation.
    if (result.IsEmpty())
    {
        report = translation;
        if (!warnings.IsEmpty())
            report += "\r\n\r\n//Warnings\r\n" + warnings;
    }
    // The editor puts a mark over the column-th character counted from 1.
    for (const CPoint& place : MarkPlaces(m_expression, marks))
        m_expressionEditor.addMark(place.y, place.x + 1);
    SetDlgItemText(kType, type != nullptr ? "<" + type->GetCppLabel() + ">" : CString("<Unable to achieve>"));
    m_expression = typed;
    ShowReport(report);
}

// Breaks lines longer than the given number of columns, at a space where possible, and ends the
// output lines with CR LF whichever of LF or CR LF the input uses. Zero or fewer columns leaves
// the lengths alone.
CString DlgInvariant::WrapLines(const CString& text, int columns)
{
    const std::string in = text.GetString();
    std::string out;
    std::size_t from = 0;
    while (from <= in.size())
    {
        std::size_t end = in.find('\n', from);
        const bool last = end == std::string::npos;
        if (last)
            end = in.size();
        std::string line = in.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        while (columns > 0 && int(line.size()) > columns)
        {
            // The search includes the position just past the limit, so a word that fits exactly
            // stays whole: "abc de" at 3 columns finds the space at 3 and gives "abc" and "de".
            // The space itself is dropped.
            std::size_t cut = line.rfind(' ', std::size_t(columns));
            std::size_t next = cut + 1;
            // With no space, or only one at the very start, the line is cut at the limit: "abcdef"
            // at 4 columns gives "abcd" and "ef". Cutting at 0 would put out an empty line.
            if (cut == std::string::npos || cut == 0)
                cut = next = std::size_t(columns);
            out += line.substr(0, cut) + "\r\n";
            line.erase(0, next);
        }
        out += line;
        if (last)
            break;
        out += "\r\n";
        from = end + 1;
    }
    return CString(out.c_str());
}

void DlgInvariant::ShowReport(const CString& report)
{
    // Columns of the editor's fixed font that its client area holds.
    int columns = 0;
    // Without a window columns stays 0 and WrapLines does not wrap.
    if (m_translationEditor.GetSafeHwnd() != nullptr)
    {
        CRect client;
        m_translationEditor.GetClientRect(&client);
        CClientDC dc(&m_translationEditor);
        CGdiObject* old = dc.SelectStockObject(ANSI_FIXED_FONT);
        const int width = dc.GetTextExtent("x", 1).cx;
        // The former font goes back in before the device context is released.
        if (old != nullptr)
            dc.SelectObject(old);
        // One column is kept free: a client width of 485 with characters 8 wide gives 60 - 1 = 59.
        columns = width > 0 ? client.Width() / width - 1 : 0;
    }
    const CString wrapped = WrapLines(report, columns);
    m_translationEditor.SetText(wrapped);
    // The editor leaves its caret, and its view, at the end: back to the start.
    int lines = 1;
    for (int i = 0; i < wrapped.GetLength(); ++i)
        lines += wrapped[i] == '\n' ? 1 : 0;
    if (m_translationEditor.GetSafeHwnd() != nullptr)
    {
        // One page up for each line of the wrapped text, so the count grows with the text and
        // needs no knowledge of the page height.
        for (int i = 0; i < lines; ++i)
            m_translationEditor.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
        m_translationEditor.SendMessage(WM_HSCROLL, SB_PAGELEFT, 0);
    }
}

std::vector<CPoint> DlgInvariant::MarkPlaces(const CString& expression, const OclMarkList& marks)
{
    std::vector<CPoint> places;
    for (const OclMark& mark : marks)
    {
        // The grammar gives "true", "false" and an empty collection no
        // place in the text: an error at such a node, or at an operation
        // that takes its place from it, is reported without a mark.
        if (mark.nLine == -1 && mark.nOffset == -1)
            continue;
        int row = 0, column = 0;
        // A mark whose place cannot be found is asserted and dropped, and the remaining marks are
        // still shown.
        if (!OclReport::PlaceOf(expression, mark, row, column))
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "mark inside the expression's lines");
            continue;
        }
        // x is the column and y the row, the reverse of addMark's order; OnCheck swaps them and
        // adds 1 to the column, so column 4 here is sent as 5.
        places.emplace_back(column, row);
    }
    return places;
}

void DlgInvariant::OnModifiedExpression()
{
    m_expressionEditor.clearMarks();
    if (IsDlgButtonChecked(kDisableCheck))
        m_translationEditor.SetText(kPressCheck);
    else
        OnCheck();
}

void DlgInvariant::OnContextInfo() {}

void DlgInvariant::OnSelchangeHistory()
{
    const int selected = m_history.GetCurSel();
    // GetCurSel is negative when nothing is selected.
    if (selected < 0)
        return;
    CString text;
    m_history.GetLBText(selected, text);
    m_expressionEditor.SetText(text);
    // A chosen expression is checked at once, whatever the check box says.
    OnCheck();
}

void DlgInvariant::OnDeleteButton()
{
    CWnd* button = GetDlgItem(kDelete);
    if (button == nullptr)
        return;
    CRect place;
    button->GetWindowRect(&place);
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kDeleteCurrent, "&Current expression");
    menu.AppendMenu(MF_STRING, kDeleteAll, "&All expressions");
    // TPM_RETURNCMD makes the call return the chosen id instead of sending a command, so the
    // handlers are called by hand below. The menu opens just under the button, in screen
    // coordinates.
    const UINT chosen = UINT(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, place.left, place.bottom + 1, this));
    if (chosen == kDeleteCurrent)
        OnDeleteCurrent();
    else if (chosen == kDeleteAll)
        OnDeleteAll();
}

void DlgInvariant::OnDeleteCurrent()
{
    const int selected = m_history.GetCurSel();
    if (selected < 0 || m_record == nullptr)
        return;
    CString text;
    m_history.GetLBText(selected, text);
    // Removal goes by text, as the list runs in the opposite order to the record; the list is then
    // rebuilt from what remains.
    m_record->RemoveFromHistory(text);
    FillHistory();
}

void DlgInvariant::OnDeleteAll()
{
    m_expressionEditor.SetText("<none>");
    if (m_record != nullptr)
        m_record->GetHistory().RemoveAll();
    m_history.ResetContent();
}

void DlgInvariant::OnOK()
{
    m_expression = m_expressionEditor.GetText();
    // Searching from -1 covers the whole list, so an expression already in the history is not
    // added again. No check runs here: the text is kept whether or not it is valid.
    if (m_record != nullptr && m_history.FindStringExact(-1, m_expression) < 0)
        m_record->AddToHistory(m_expression);
    if (m_mode == postcondition)
        if (auto* method = dynamic_cast<QLMMethod*>(m_element))
            method->GetSnapshotDeclarations().RemoveAll();
    EndDialog(IDOK);
}

// Shifts each edge of the child by its own amount. Equal left and right values move it at the same
// width, while 0 and 20 widen it by 20; top and bottom work likewise. A child that is null or has
// no window is passed over.
void DlgInvariant::MoveEdges(CWnd* child, int left, int top, int right, int bottom)
{
    if (child == nullptr || child->GetSafeHwnd() == nullptr)
        return;
    CRect place;
    child->GetWindowRect(&place);
    // MoveWindow takes a child's place in the parent's client coordinates, while GetWindowRect
    // gives screen coordinates.
    ScreenToClient(&place);
    child->MoveWindow(place.left + left, place.top + top, place.Width() + right - left,
                      place.Height() + bottom - top, FALSE);
}

void DlgInvariant::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_initialised)
    {
        m_initialSize = CSize(cx, cy);
        return;
    }
    const CSize minimum = MinimumSize();
    if (cx < minimum.cx || cy < minimum.cy)
    {
        // g_lastSize is left alone here, so the next accepted size is still measured from the last
        // one laid out.
        SetWindowPos(nullptr, 0, 0, std::max(cx, minimum.cx), std::max(cy, minimum.cy), SWP_NOMOVE | SWP_NOZORDER);
        return;
    }
    // After ResetSharedState there is no earlier size: this one becomes the base, both differences
    // are 0 and nothing moves.
    if (g_lastSize == CSize(0, 0))
        g_lastSize = CSize(cx, cy);
    const int dx = cx - g_lastSize.cx;
    const int dy = cy - g_lastSize.cy;
    int half = dy / 2;
    if (dy > 0 && dy % 2 == 1)
    {
        // Two growths of 5 give halves of 2 and then 3, so over time the two editors share the odd
        // pixels evenly.
        half += g_roundingToggle;
        g_roundingToggle = 1 - g_roundingToggle;
    }
    if (dx != 0 || dy != 0)
    {
        // With dx 10, dy 5 and half 2, the expression editor grows by 2 in height; this one starts
        // 2 lower, ends 5 lower and so grows by 3. Both widen by 10, and the buttons below move
        // down by the full 5.
        MoveEdges(&m_translationEditor, 0, half, dx, dy);
        MoveEdges(&m_expressionEditor, 0, 0, dx, half);
        MoveEdges(GetDlgItem(kDisableCheck), dx, half, dx, half);
        MoveEdges(GetDlgItem(kTranslationLabel), 0, half, 0, half);
        for (UINT id : {UINT(IDOK), UINT(IDCANCEL), kCheck})
            MoveEdges(GetDlgItem(id), 0, dy, 0, dy);
        g_lastSize = CSize(cx, cy);
    }
    // MoveEdges moves without repainting, so the whole dialog is redrawn once here.
    Invalidate();
}
