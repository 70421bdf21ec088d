/*
 * Lets the user pick how many commands to undo or redo from a list with the newest at the top. A
 * pick covers an unbroken run from the first row, since steps cannot be skipped: picking a row
 * highlights it and the rows above it. Clicks and item changes both lead to PickThroughCurrentRow,
 * which restores that run, stores the count in m_selected and enables OK. Two flags, m_shown and
 * m_picking, keep changes made by the code itself from counting as picks.
 */
#include "quilma/dialogs/DLGCommandList.h"

#include "framework/core/Assert.h"
#include "quilma/commands/CmdCommand.h"

IMPLEMENT_DYNAMIC(DLGCommandList, CDialog)

BEGIN_MESSAGE_MAP(DLGCommandList, CDialog)
    ON_NOTIFY(NM_CLICK, DLGCommandList::kList, OnClickList)
    ON_NOTIFY(LVN_ITEMCHANGED, DLGCommandList::kList, OnItemChangedList)
END_MESSAGE_MAP()

DLGCommandList::DLGCommandList(int kind, const CmdCommandList& commands, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_kind(kind), m_commands(commands)
{
}

void DLGCommandList::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kList, m_list);
}

BOOL DLGCommandList::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_kind != 0 ? "Redo list" : "Undo list");
    CRect client;
    m_list.GetClientRect(&client);
    m_list.InsertColumn(0, "Command list", LVCFMT_LEFT, client.Width() - 5);
    // The most recent command first: the order the next steps take them.
    for (POSITION position = m_commands.GetTailPosition(); position != nullptr;)
    {
        // GetPrev returns this command and moves the position towards the head; it becomes null
        // after the oldest one, which ends the loop.
        CmdCommand* command = m_commands.GetPrev(position);
        // A null command still gets an empty row, so row numbers keep matching the places in the
        // command list.
        CString text = command != nullptr ? command->GetDescription() : CString();
        if (text.GetLength() > 499)
            text = text.Left(499);
        m_list.InsertItem(m_list.GetItemCount(), text);
    }
    // The first row gets the focus without the highlight, so keys have a starting point while
    // nothing is picked yet.
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    SetDlgItemText(kStatus, "No command selected");
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    // Set last, because OnItemChangedList ignores changes until then; filling the list and
    // focusing its first row therefore pick nothing.
    m_shown = true;
    return TRUE;
}

void DLGCommandList::OnClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    ASSERT(m_list.GetItemCount() > 0);
    PickThroughCurrentRow();
}

void DLGCommandList::OnItemChangedList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    // Keys and the mouse move the current row and the highlighting in
    // steps of their own (a press on a highlighted row highlights it alone
    // only at the release): each step gives the pick again.
    if (m_shown && !m_picking)
        PickThroughCurrentRow();
}

void DLGCommandList::PickThroughCurrentRow()
{
    const int rows = m_list.GetItemCount();
    int picked = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (picked < 0)
    {
        // Without a focused row the lowest highlighted one counts: the loop runs to the end and
        // keeps the last match.
        for (int row = 0; row < rows; ++row)
            if (m_list.GetItemState(row, LVIS_SELECTED) != 0)
                picked = row;
    }
    // With neither focus nor highlight, the earlier pick, status text and OK button stay as they
    // were.
    if (picked < 0)
        return;
    // SetItemState sends LVN_ITEMCHANGED while it runs; without this flag each changed row would
    // start the whole pick again from inside the loop.
    m_picking = true;
    for (int row = 0; row < rows; ++row)
    {
        const UINT wanted = row <= picked ? LVIS_SELECTED : 0;
        if (m_list.GetItemState(row, LVIS_SELECTED) != wanted)
            m_list.SetItemState(row, wanted, LVIS_SELECTED);
    }
    m_picking = false;
    // Rows count from 0: picking row 2 highlights rows 0, 1 and 2 and gives 3 commands.
    m_selected = picked + 1;
    ASSERT(m_selected <= rows);
    CString status;
    status.Format("%d commands selected", m_selected);
    SetDlgItemText(kStatus, status);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
}
