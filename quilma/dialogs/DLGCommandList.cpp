#include "quilma/dialogs/DLGCommandList.h"

#include "framework/core/Assert.h"
#include "quilma/commands/CmdCommand.h"

IMPLEMENT_DYNAMIC(DLGCommandList, CDialog)

BEGIN_MESSAGE_MAP(DLGCommandList, CDialog)
    ON_NOTIFY(NM_CLICK, DLGCommandList::kList, OnClickList)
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
        CmdCommand* command = m_commands.GetPrev(position);
        CString text = command != nullptr ? command->GetDescription() : CString();
        if (text.GetLength() > 499)
            text = text.Left(499);
        m_list.InsertItem(m_list.GetItemCount(), text);
    }
    if (m_list.GetItemCount() > 0)
        m_list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    SetDlgItemText(kStatus, "No command selected");
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(FALSE);
    return TRUE;
}

void DLGCommandList::OnClickList(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    ASSERT(m_list.GetItemCount() > 0);
    const int first = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (first < 0)
        return;
    m_selected = first + 1;
    ASSERT(m_selected <= m_list.GetItemCount());
    CString status;
    status.Format("%d commands selected", m_selected);
    SetDlgItemText(kStatus, status);
    for (int row = 0; row <= first; ++row)
        m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(TRUE);
}
