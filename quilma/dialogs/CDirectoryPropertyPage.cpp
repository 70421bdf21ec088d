#include "quilma/dialogs/CDirectoryPropertyPage.h"

#include "framework/core/Assert.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CChooseDirectoryDialog.h"

IMPLEMENT_DYNAMIC(CDirectoryPropertyPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CDirectoryPropertyPage, CPropertyPage)
    ON_COMMAND(CDirectoryPropertyPage::kNew, OnNew)
    ON_COMMAND(CDirectoryPropertyPage::kDelete, OnDelete)
    ON_COMMAND(CDirectoryPropertyPage::kUp, OnUp)
    ON_COMMAND(CDirectoryPropertyPage::kDown, OnDown)
    ON_CONTROL(CBN_SELCHANGE, CDirectoryPropertyPage::kCategory, OnSelChangeCategory)
    ON_NOTIFY(LVN_KEYDOWN, CDirectoryPropertyPage::kList, OnListKeyDown)
END_MESSAGE_MAP()

namespace
{
constexpr UINT kSectionName = 61212;
} // namespace

CDirectoryPropertyPage::CDirectoryPropertyPage() : CPropertyPage(IDD) {}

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

void CDirectoryPropertyPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kCategory, m_category);
    DDX_Control(pDX, kList, m_list);
}

BOOL CDirectoryPropertyPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (const auto& [id, text] : m_categories)
    {
        CString name;
        name.LoadString(id);
        const int index = m_category.AddString(name);
        m_category.SetItemData(index, id);
    }
    // New, Delete, Up and Down at the placeholder's top-right corner.
    CRect place;
    if (CWnd* placeholder = GetDlgItem(kPlaceholder))
    {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_TOP, CRect(0, 0, 0, 0), this,
                     kToolBar);
    const UINT bitmaps[] = {301, 290, 291, 292};
    TBBUTTON buttons[4];
    for (int i = 0; i < 4; ++i)
    {
        m_toolBar.AddBitmap(1, bitmaps[i]);
        buttons[i].iBitmap = i;
        buttons[i].idCommand = int(kNew) + i;
        buttons[i].fsState = TBSTATE_ENABLED;
    }
    m_toolBar.AddButtons(4, buttons);
    const CSize button = m_toolBar.GetButtonSize();
    const CRect bar(place.right - 4 * button.cx, place.top, place.right, place.top + button.cy + 2);
    if (CWnd* placeholder = GetDlgItem(kPlaceholder))
        placeholder->MoveWindow(bar);
    m_toolBar.MoveWindow(bar);
    CRect client;
    m_list.GetClientRect(&client);
    CString header;
    header.LoadString(kSectionName);
    m_list.InsertColumn(0, header, LVCFMT_LEFT, client.Width());
    if (m_category.GetCount() > 0)
        m_category.SetCurSel(0);
    FillList();
    return TRUE;
}

UINT CDirectoryPropertyPage::SelectedCategory() const
{
    const int selected = m_category.GetCurSel();
    return selected >= 0 ? UINT(m_category.GetItemData(selected)) : 0;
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
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        text += m_list.GetItemText(i, 0) + ";";
    AddCategory(SelectedCategory(), text);
    SetModified(TRUE);
}

void CDirectoryPropertyPage::SelectItem(int item)
{
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    // One selected folder: a row the list selected by itself goes.
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(item, FALSE);
}

void CDirectoryPropertyPage::OnSelChangeCategory()
{
    FillList();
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

void CDirectoryPropertyPage::OnDelete()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0)
        return;
    m_list.DeleteItem(selected);
    StoreList();
    SelectItem(m_list.GetNextItem(-1, LVNI_FOCUSED) >= 0 ? m_list.GetNextItem(-1, LVNI_FOCUSED)
                                                          : std::min(selected, m_list.GetItemCount() - 1));
}

void CDirectoryPropertyPage::Move(int step)
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    const int target = selected + step;
    if (selected < 0 || target < 0 || target >= m_list.GetItemCount())
        return;
    const CString text = m_list.GetItemText(selected, 0);
    const DWORD_PTR data = m_list.GetItemData(selected);
    m_list.DeleteItem(selected);
    const int item = m_list.InsertItem(target, text);
    m_list.SetItemData(item, data);
    SelectItem(item);
    StoreList();
}

void CDirectoryPropertyPage::OnUp()
{
    Move(-1);
}

void CDirectoryPropertyPage::OnDown()
{
    Move(1);
}

void CDirectoryPropertyPage::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR);
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (control && key->wVKey == 'N')
        OnNew();
    else if (key->wVKey == VK_DELETE)
        OnDelete();
    else if (alt && key->wVKey == VK_UP)
        OnUp();
    else if (alt && key->wVKey == VK_DOWN)
        OnDown();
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
        const BOOL written = app != nullptr && app->WriteProfileString(section, key, text);
        ASSERT(written);
        (void)written;
    }
    return CPropertyPage::OnApply();
}

void CDirectoryPropertyPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    if (m_lastSize.cx != 0 && m_list.GetSafeHwnd() != nullptr)
    {
        const int dx = cx - m_lastSize.cx;
        const int dy = cy - m_lastSize.cy;
        auto shift = [this](UINT id, int moveX, int growX, int growY)
        {
            CWnd* control = GetDlgItem(int(id));
            if (control == nullptr)
                return;
            CRect r;
            control->GetWindowRect(&r);
            ScreenToClient(&r);
            control->MoveWindow(r.left + moveX, r.top, r.Width() + growX, r.Height() + growY);
        };
        shift(kList, 0, dx, dy);
        shift(kPlaceholder, dx, 0, 0);
        shift(kToolBar, dx, 0, 0);
        shift(kCategory, dx, 0, 0);
    }
    m_lastSize = CSize(cx, cy);
}
