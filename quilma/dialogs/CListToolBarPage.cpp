/*
 * Runs a property page in which a combo box chooses what a list shows and a small toolbar, or the
 * keyboard, edits that list. A new combo selection calls FillList; deleting and moving change the
 * list control first and then call StoreList, so the control holds the current order when it is
 * stored. The toolbar takes its place from a placeholder control, and OnSize keeps everything in
 * line by applying size differences.
 */
#include "quilma/dialogs/CListToolBarPage.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CListToolBarPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CListToolBarPage, CPropertyPage)
    ON_COMMAND(CListToolBarPage::kNew, OnNew)
    ON_COMMAND(CListToolBarPage::kDelete, OnDelete)
    ON_COMMAND(CListToolBarPage::kUp, OnUp)
    ON_COMMAND(CListToolBarPage::kDown, OnDown)
    ON_CONTROL(CBN_SELCHANGE, CListToolBarPage::kCombo, OnSelChangeCombo)
    ON_NOTIFY(LVN_KEYDOWN, CListToolBarPage::kList, OnListKeyDown)
END_MESSAGE_MAP()

CListToolBarPage::CListToolBarPage(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

void CListToolBarPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, kCombo, m_combo);
    DDX_Control(pDX, kList, m_list);
}

void CListToolBarPage::CreateToolBar(DWORD alignment, int extraHeight, bool movePlaceholder)
{
    CRect place;
    if (CWnd* placeholder = GetDlgItem(kPlaceholder))
    {
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    // The bar starts with an empty rectangle because its size follows from the button size, known
    // once the buttons are added.
    m_toolBar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | alignment, CRect(0, 0, 0, 0), this,
                     kToolBar);
    const UINT bitmaps[] = {301, 290, 291, 292};
    TBBUTTON buttons[4];
    for (int i = 0; i < 4; ++i)
    {
        m_toolBar.AddBitmap(1, bitmaps[i]);
        buttons[i].iBitmap = i;
        // The buttons send kNew to kNew + 3, so the four command ids must stay consecutive and in
        // the order of the bitmaps.
        buttons[i].idCommand = int(kNew) + i;
        buttons[i].fsState = TBSTATE_ENABLED;
    }
    m_toolBar.AddButtons(4, buttons);
    const CSize button = m_toolBar.GetButtonSize();
    // The bar is aligned to the placeholder's right edge. With buttons of 24 by 22, a right edge
    // of 300, a top of 10 and 4 extra pixels it becomes 204,10,300,36.
    const CRect bar(place.right - 4 * button.cx, place.top, place.right, place.top + button.cy + extraHeight);
    if (CWnd* placeholder = GetDlgItem(kPlaceholder); placeholder != nullptr && movePlaceholder)
        placeholder->MoveWindow(bar);
    m_toolBar.MoveWindow(bar);
}

void CListToolBarPage::InsertListColumn(UINT nIDHeader)
{
    CRect client;
    m_list.GetClientRect(&client);
    CString header;
    header.LoadString(nIDHeader);
    m_list.InsertColumn(0, header, LVCFMT_LEFT, client.Width());
}

void CListToolBarPage::SelectItem(int item)
{
    // An index out of range is ignored, so callers may pass -1 for an empty list.
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    // One selected row: a row the list selected by itself goes.
    m_list.SetItemState(-1, 0, LVIS_SELECTED);
    m_list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(item, FALSE);
}

void CListToolBarPage::OnSelChangeCombo()
{
    FillList();
}

void CListToolBarPage::OnDelete()
{
    const int selected = SelectedItem();
    if (selected < 0)
        return;
    m_list.DeleteItem(selected);
    StoreList();
    const int focused = m_list.GetNextItem(-1, LVNI_FOCUSED);
    // The row that has the focus after the deletion is preferred, otherwise the row that moved up
    // into the gap. Deleting index 4 of five rows gives min(4, 3) = 3; deleting the only row gives
    // -1, which selects nothing.
    SelectItem(focused >= 0 ? focused : std::min(selected, m_list.GetItemCount() - 1));
}

void CListToolBarPage::Move(int step)
{
    const int selected = SelectedItem();
    const int target = selected + step;
    // The selection needs its own test: with none, -1 + 1 would be 0, a valid target.
    if (selected < 0 || target < 0 || target >= m_list.GetItemCount())
        return;
    // A move deletes the row and inserts it again, so its text and data must be copied first. Only
    // the first column's text and the item data are carried over.
    const CString text = m_list.GetItemText(selected, 0);
    const DWORD_PTR data = m_list.GetItemData(selected);
    m_list.DeleteItem(selected);
    // The target holds for both directions although the row is already gone: moving A down in A,
    // B, C leaves B, C, and inserting at 1 gives B, A, C.
    const int item = m_list.InsertItem(target, text);
    m_list.SetItemData(item, data);
    SelectItem(item);
    StoreList();
}

void CListToolBarPage::OnUp()
{
    Move(-1);
}

void CListToolBarPage::OnDown()
{
    Move(1);
}

void CListToolBarPage::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* key = reinterpret_cast<NMLVKEYDOWN*>(pNMHDR);
    // The high bit of the key state means that the key is down.
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    // Letter keys report the capital's code whatever the shift state, so one comparison is enough.
    if (control && key->wVKey == 'N')
        OnNew();
    else if (key->wVKey == VK_DELETE)
        OnDelete();
    else if (alt && key->wVKey == VK_UP)
        OnUp();
    else if (alt && key->wVKey == VK_DOWN)
        OnDown();
}

void CListToolBarPage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    // While no earlier width is recorded there is no difference to apply, and the size is just
    // noted for the next call.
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
            // Working from the control's present rectangle means that no original positions need
            // to be kept.
            control->GetWindowRect(&r);
            ScreenToClient(&r);
            control->MoveWindow(r.left + moveX, r.top, r.Width() + growX, r.Height() + growY);
        };
        // When the page goes from 400 to 430 wide, the list becomes 30 wider and the other three
        // controls move 30 to the right; a change in height affects the list alone.
        shift(kList, 0, dx, dy);
        shift(kPlaceholder, dx, 0, 0);
        shift(kToolBar, dx, 0, 0);
        shift(kCombo, dx, 0, 0);
    }
    // The size is recorded even when nothing was moved, so the next difference starts from the
    // right base.
    m_lastSize = CSize(cx, cy);
}
