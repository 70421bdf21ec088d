#include "quilma/dialogs/DLGExternalDependenciesPage.h"

#include "quilma/kernel/QLMModule.h"

IMPLEMENT_DYNAMIC(DLGExternalDependenciesPage, CListToolBarPage)

BEGIN_MESSAGE_MAP(DLGExternalDependenciesPage, CListToolBarPage)
    ON_NOTIFY(LVN_BEGINLABELEDIT, DLGExternalDependenciesPage::kList, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, DLGExternalDependenciesPage::kList, OnEndLabelEdit)
    ON_MESSAGE(DLGExternalDependenciesPage::kDropEdited, OnDropEdited)
END_MESSAGE_MAP()

namespace
{
constexpr UINT kFilesHeader = 61223;
} // namespace

DLGExternalDependenciesPage::DLGExternalDependenciesPage(QLMModule* module)
    : CListToolBarPage(IDD), m_module(module)
{
}

BOOL DLGExternalDependenciesPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (m_module != nullptr)
    {
        m_angleBracket.Copy(m_module->GetSystemIncludes());
        m_quoted.Copy(m_module->GetUserIncludes());
    }
    if (m_combo.GetCount() == 0)
    {
        m_combo.AddString("Angle-bracket");
        m_combo.AddString("Quoted");
    }
    // The toolbar sits at the hidden placeholder's top-right corner.
    CreateToolBar(CCS_NOPARENTALIGN | CCS_NORESIZE, 0, false);
    InsertListColumn(kFilesHeader);
    m_combo.SetCurSel(kAngleBracket);
    FillList();
    return TRUE;
}

CStringArray& DLGExternalDependenciesPage::SelectedCopy()
{
    return m_combo.GetCurSel() == kAngleBracket ? m_angleBracket : m_quoted;
}

void DLGExternalDependenciesPage::FillList()
{
    m_list.DeleteAllItems();
    const CStringArray& files = SelectedCopy();
    for (int i = 0; i < int(files.GetSize()); ++i)
        m_list.InsertItem(m_list.GetItemCount(), files[i]);
}

void DLGExternalDependenciesPage::StoreList()
{
    CStringArray& files = SelectedCopy();
    files.RemoveAll();
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        files.Add(m_list.GetItemText(i, 0));
    SetModified(TRUE);
}

void DLGExternalDependenciesPage::EnableButtons(BOOL enable)
{
    for (UINT id = kNew; id <= kDown; ++id)
        m_toolBar.EnableButton(int(id), enable);
}

void DLGExternalDependenciesPage::OnNew()
{
    const int item = m_list.InsertItem(m_list.GetItemCount(), "");
    m_list.SetFocus();
    m_list.EditLabel(item);
}

void DLGExternalDependenciesPage::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    EnableButtons(FALSE);
    *pResult = FALSE;
}

void DLGExternalDependenciesPage::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    const int item = info->item.iItem;
    // The page sets the text itself; the control takes nothing.
    *pResult = FALSE;
    // What the edit box holds, also when Escape ended the edit: a new row
    // left empty goes.
    CString text;
    if (CEdit* edit = m_list.GetEditControl())
        edit->GetWindowText(text);
    else if (info->item.pszText != nullptr)
        text = info->item.pszText;
    else
        text = m_list.GetItemText(item, 0);
    EnableButtons(TRUE);
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    // The row goes once the editor has closed: the list cannot lose the row
    // it is still editing.
    if (text.IsEmpty())
    {
        PostMessage(kDropEdited, WPARAM(-1), LPARAM(item));
        return;
    }
    // A file already listed is not listed twice: the edited row goes and the
    // listed one is chosen. File names differ by case, as the compiler
    // looks them up.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
    {
        if (i == item || m_list.GetItemText(i, 0) != text)
            continue;
        PostMessage(kDropEdited, WPARAM(i), LPARAM(item));
        return;
    }
    m_list.SetItemText(item, 0, text);
    StoreList();
}

LRESULT DLGExternalDependenciesPage::OnDropEdited(WPARAM wParam, LPARAM lParam)
{
    const int item = int(lParam);
    const int listed = int(INT_PTR(wParam));
    if (item < 0 || item >= m_list.GetItemCount())
        return 0;
    m_list.DeleteItem(item);
    StoreList();
    if (listed >= 0)
        SelectItem(listed > item ? listed - 1 : listed);
    return 0;
}

BOOL DLGExternalDependenciesPage::OnApply()
{
    if (m_module != nullptr)
    {
        m_module->GetSystemIncludes().Copy(m_angleBracket);
        m_module->GetUserIncludes().Copy(m_quoted);
    }
    return CPropertyPage::OnApply();
}
