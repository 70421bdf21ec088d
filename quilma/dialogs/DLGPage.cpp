/*
 * Reaches the page's controls and the sheet's buttons through the window tree, so the page's
 * window must exist first. Without a parent or the button, the two sheet helpers change nothing.
 */
#include "quilma/dialogs/DLGPage.h"

#include "framework/ui/CComboBox.h"

IMPLEMENT_DYNAMIC(DLGPage, CPropertyPage)

void DLGPage::SetReadOnly(BOOL readOnly)
{
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    {
        // Text in a read-only edit can still be selected and copied. Other kinds of control, such
        // as lists, are left alone.
        if (auto* edit = dynamic_cast<CEdit*>(child))
            edit->SetReadOnly(readOnly);
        else if (dynamic_cast<CButton*>(child) != nullptr || dynamic_cast<CComboBox*>(child) != nullptr)
            child->EnableWindow(!readOnly);
    }
}

void DLGPage::EnableSheetOk(BOOL enable)
{
    CWnd* sheet = GetParent();
    if (CWnd* ok = sheet != nullptr ? sheet->GetDlgItem(IDOK) : nullptr)
        ok->EnableWindow(enable);
}

void DLGPage::CancelToClose()
{
    CWnd* sheet = GetParent();
    if (sheet == nullptr)
        return;
    if (CWnd* ok = sheet->GetDlgItem(IDOK))
        ok->SetWindowText("Close");
    if (CWnd* cancel = sheet->GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
}
