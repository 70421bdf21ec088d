/*
 * Turns mouse, key, menu and label-edit messages of a label list into calls on its page, which
 * makes the actual changes. IsLibrary is the shared test that blocks label editing and the Delete
 * key and disables both menu commands. The list keeps no copy of the labels: it reads the
 * control's items and passes on an index and a text.
 */
#include "quilma/dialogs/KXEnumItemList.h"

#include "framework/ui/CCmdUI.h"
#include "framework/ui/MessageMap.h"
#include "quilma/dialogs/CContextMenu.h"
#include "quilma/dialogs/DLGEnumeratedTypePage.h"
#include "quilma/kernel/QLMEnumeratedType.h"

IMPLEMENT_DYNAMIC(KXEnumItemList, KXListCtrl)

namespace
{
constexpr UINT kItemsMenu = 144;
constexpr UINT ID_ADD_ITEM = 30988;
constexpr UINT ID_DELETE_ITEM = 30992;
} // namespace

BEGIN_MESSAGE_MAP(KXEnumItemList, KXListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_COMMAND(ID_ADD_ITEM, OnAddItem)
    ON_COMMAND(ID_DELETE_ITEM, OnDeleteItem)
    ON_UPDATE_COMMAND_UI(ID_ADD_ITEM, OnUpdateAddItem)
    ON_UPDATE_COMMAND_UI(ID_DELETE_ITEM, OnUpdateDeleteItem)
    ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

bool KXEnumItemList::IsLibrary() const
{
    // Without a page or a type the answer is true, so the list is then treated as read-only.
    QLMEnumeratedType* type = m_page != nullptr ? m_page->GetType() : nullptr;
    return type == nullptr || type->IsLibraryEntity();
}

bool KXEnumItemList::HasFocusedItem() const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItemState(i, LVIS_FOCUSED) != 0)
            return true;
    return false;
}

void KXEnumItemList::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    KXListCtrl::OnLButtonDown(nFlags, point);
}

void KXEnumItemList::OnLButtonDblClk(UINT, CPoint)
{
    // The base handler is not called, so a double click does no more than take the focus.
    SetFocus();
}

void KXEnumItemList::OnRButtonDown(UINT, CPoint point)
{
    SetFocus();
    // The point arrives in client coordinates, but the menu is placed in screen coordinates.
    ClientToScreen(&point);
    CContextMenu menu(kItemsMenu, 0);
    menu.Track(point.x, point.y, this);
}

void KXEnumItemList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // The key does not pass through OnUpdateDeleteItem, so the library test is repeated here.
    if (nChar == VK_DELETE && !IsLibrary() && m_page != nullptr)
        m_page->DeleteFocusedLabel();
    KXListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}

void KXEnumItemList::OnAddItem()
{
    if (m_page != nullptr)
        m_page->AddLabel();
}

void KXEnumItemList::OnDeleteItem()
{
    if (m_page != nullptr)
        m_page->DeleteFocusedLabel();
}

void KXEnumItemList::OnUpdateAddItem(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsLibrary());
}

void KXEnumItemList::OnUpdateDeleteItem(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsLibrary() && HasFocusedItem());
}

// A TRUE result keeps the control from opening its in-place edit.
void KXEnumItemList::OnBeginLabelEdit(NMHDR*, LRESULT* pResult)
{
    // A library type's labels are only shown.
    *pResult = IsLibrary() ? TRUE : FALSE;
}

void KXEnumItemList::OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(pNMHDR);
    // The page sets the item's text itself when it takes the label.
    *pResult = FALSE;
    // Escape cancels the typing, not the check: the label's own text is
    // checked, so that a "NewItem" added twice cannot stay twice.
    CString text;
    // A null text means that the edit was cancelled.
    if (info->item.pszText == nullptr)
        text = GetItemText(info->item.iItem, 0);
    else if (CEdit* edit = GetEditControl())
        edit->GetWindowText(text);
    else
        text = info->item.pszText;
    if (m_page != nullptr)
        m_page->ChangeLabel(info->item.iItem, text);
}
