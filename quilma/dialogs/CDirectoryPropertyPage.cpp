/*
 * Keeps one text of folders per category and lets the user edit them one category at a time.
 * Categories have to be added before the page opens, because OnInitDialog fills the combo box from
 * them once. FillList splits the selected category's text into rows, and StoreList joins the rows
 * back after an edit, so m_categories is current before OnApply writes it to the profile.
 */
#include "quilma/dialogs/CDirectoryPropertyPage.h"

#include "framework/core/Assert.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CChooseDirectoryDialog.h"

IMPLEMENT_DYNAMIC(CDirectoryPropertyPage, CListToolBarPage)

namespace
{
constexpr UINT kSectionName = 61212;
} // namespace

CDirectoryPropertyPage::CDirectoryPropertyPage() : CListToolBarPage(IDD) {}

void CDirectoryPropertyPage::AddCategory(UINT nIDName, const CString& folders)
{
    for (auto& [id, text] : m_categories)
        if (id == nIDName)
        {
            text = folders;
            return;
        }
    m_categories.emplace_back(nIDName, folders);
}

CString CDirectoryPropertyPage::GetCategory(UINT nIDName) const
{
    for (const auto& [id, text] : m_categories)
        if (id == nIDName)
            return text;
    return CString();
}

BOOL CDirectoryPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (const auto& [id, text] : m_categories)
    {
        CString name;
        name.LoadString(id);
        const int index = m_combo.AddString(name);
        // The id travels with the combo row, so SelectedCategory does not depend on the rows
        // having the order of m_categories.
        m_combo.SetItemData(index, id);
    }
    // New, Delete, Up and Down at the placeholder's top-right corner.
    CreateToolBar(CCS_TOP, 2, true);
    InsertListColumn(kSectionName);
    if (m_combo.GetCount() > 0)
        m_combo.SetCurSel(0);
    FillList();
    return TRUE;
}

UINT CDirectoryPropertyPage::SelectedCategory() const
{
    const int selected = m_combo.GetCurSel();
    // With no selection the result is 0, for which GetCategory finds no text and FillList shows an
    // empty list.
    return selected >= 0 ? UINT(m_combo.GetItemData(selected)) : 0;
}

void CDirectoryPropertyPage::FillList()
{
    m_list.DeleteAllItems();
    const CString text = GetCategory(SelectedCategory());
    for (const CString& folder : AfxSplitFolderList(text))
        m_list.InsertItem(m_list.GetItemCount(), folder);
}

void CDirectoryPropertyPage::StoreList()
{
    CString text;
    // Each folder is followed by its separator, the last one too: rows C:\a and C:\b give
    // "C:\a;C:\b;", and an empty list gives an empty text.
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        text += m_list.GetItemText(i, 0) + ";";
    AddCategory(SelectedCategory(), text);
    SetModified(TRUE);
}

CString CDirectoryPropertyPage::ChooseFolder()
{
    CChooseDirectoryDialog dialog(this);
    return dialog.DoModal() == IDOK ? dialog.GetPath() : CString();
}

void CDirectoryPropertyPage::OnNew()
{
    const CString folder = ChooseFolder();
    if (folder.IsEmpty())
        return;
    // The list is stored as one ";"-separated text: such a name would come
    // back as two folders.
    if (folder.Find(';') >= 0)
    {
        AfxMessageBox("The folder \"" + folder + "\" cannot be listed: its name holds \";\".", MB_ICONEXCLAMATION);
        return;
    }
    // A folder already listed is selected again instead of being added twice; the first match ends
    // the loop.
    int found = -1;
    for (int i = 0; i < m_list.GetItemCount() && found < 0; ++i)
        if (m_list.GetItemText(i, 0) == folder)
            found = i;
    if (found < 0)
    {
        found = m_list.InsertItem(m_list.GetItemCount(), folder);
        StoreList();
    }
    SelectItem(found);
}

BOOL CDirectoryPropertyPage::OnApply()
{
    CString section;
    section.LoadString(kSectionName);
    CWinApp* app = AfxGetApp();
    for (const auto& [id, text] : m_categories)
    {
        CString key;
        key.LoadString(id);
        // The write stands outside the ASSERT so that it still happens where ASSERT compiles to
        // nothing.
        const BOOL written = app != nullptr && app->WriteProfileString(section, key, text);
        ASSERT(written);
        (void)written;
    }
    return CPropertyPage::OnApply();
}
