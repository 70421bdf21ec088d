/*
 * Carries a text between m_text and one edit control, and lays the controls out again when the
 * window changes size.
 */
#include "quilma/dialogs/DLGTextDialog.h"

IMPLEMENT_DYNAMIC(DLGTextDialog, CDialog)

DLGTextDialog::DLGTextDialog(int value, const CString& title, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_title(title), m_value(value)
{
}

void DLGTextDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kEdit, m_edit);
    // A read-only text goes into the edit but never comes back from it.
    if (!pDX->m_bSaveAndValidate || !IsReadOnlyText())
        DDX_Text(pDX, kEdit, m_text);
}

BOOL DLGTextDialog::OnInitDialog()
{
    // The base call runs the data exchange that attaches m_edit, so SetReadOnly has to come after
    // it.
    CDialog::OnInitDialog();
    SetWindowText(m_title);
    m_edit.SetReadOnly(IsReadOnlyText());
    return TRUE;
}

void DLGTextDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // The first size is only the baseline for later differences; nothing moves for it.
    if (m_lastWidth == 0 && m_lastHeight == 0)
    {
        m_lastWidth = cx;
        m_lastHeight = cy;
        return;
    }
    // From a width of 300 to 340, dx is 40: the edit grows by 40 and both buttons move right by
    // 40.
    const int dx = cx - m_lastWidth;
    const int dy = cy - m_lastHeight;
    m_lastWidth = cx;
    m_lastHeight = cy;
    // The edit takes the change; OK and Cancel keep their distance to the right edge.
    auto place = [this](UINT id, int grow, int growHeight, int shift)
    {
        CWnd* item = GetDlgItem(int(id));
        if (item == nullptr || !item->GetSafeHwnd())
            return;
        CRect rect;
        item->GetWindowRect(&rect);
        ScreenToClient(&rect);
        item->MoveWindow(rect.left + shift, rect.top, rect.Width() + grow, rect.Height() + growHeight, TRUE);
    };
    place(kEdit, dx, dy, 0);
    place(IDOK, 0, 0, dx);
    place(IDCANCEL, 0, 0, dx);
}
