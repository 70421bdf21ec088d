/*
 * Keeps a list of selected items beside the native tree's single selection, which serves as the
 * caret. The adding, removing and clearing methods change the list and the items' TVIS_SELECTED
 * state together, so the two agree. A mouse click goes to the native control through Default(),
 * which may move the caret and alter item states; the handler therefore reads what it needs before
 * that call and sets the selection right after it.
 */
#include "vexalor/ui/CXTreeCtrl.h"

#include <algorithm>

void CXTreeCtrl::AddToSelection(HTREEITEM hItem)
{
    if (!hItem) return;
    if (std::find(m_selection.begin(), m_selection.end(), hItem) == m_selection.end()) m_selection.push_back(hItem);
    SetItemState(hItem, TVIS_SELECTED, TVIS_SELECTED);
}

void CXTreeCtrl::RemoveFromSelection(HTREEITEM hItem)
{
    if (!hItem) return;
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), hItem), m_selection.end());
    SetItemState(hItem, 0, TVIS_SELECTED);
}

void CXTreeCtrl::ClearSelection()
{
    std::vector<HTREEITEM> old;
    old.swap(m_selection);
    for (HTREEITEM item : old) SetItemState(item, 0, TVIS_SELECTED);
}

HTREEITEM CXTreeCtrl::GetSelectedItemAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetSelectionCount() ? m_selection[std::size_t(nIndex)] : nullptr;
}

BOOL CXTreeCtrl::IsSelected(HTREEITEM hItem) const
{
    return hItem && (GetItemState(hItem, TVIS_SELECTED) & TVIS_SELECTED) != 0;
}

HTREEITEM CXTreeCtrl::GetNextTreeItem(HTREEITEM hItem) const
{
    if (!hItem) return nullptr;
    if (HTREEITEM child = GetChildItem(hItem)) return child;
    // Without a child or sibling, the walk climbs until an ancestor has a next sibling; past the
    // last item it ends with null.
    for (HTREEITEM at = hItem; at; at = GetParentItem(at))
        if (HTREEITEM next = GetNextSiblingItem(at)) return next;
    return nullptr;
}

void CXTreeCtrl::SelectRange(HTREEITEM hFirst, HTREEITEM hLast)
{
    if (!hLast) return;
    if (!hFirst) {
        AddToSelection(hLast);
        return;
    }
    // Downwards through the visible items: when the last one is not met, the two change places.
    HTREEITEM walk = hFirst;
    while (walk && walk != hLast) walk = GetNextVisibleItem(walk);
    // With A, B, C visible, caret C and a click on A, the walk runs out, so the range becomes A to
    // C.
    if (!walk) std::swap(hFirst, hLast);
    for (HTREEITEM at = hFirst; at && at != hLast; at = GetNextTreeItem(at)) AddToSelection(at);
    AddToSelection(hLast);
}

void CXTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT where = 0;
    HTREEITEM item = HitTest(point, &where);
    if (!item || !(where & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))) {
        // The copied flag outlives this object, so it can still be read if the window is destroyed
        // inside Default().
        std::shared_ptr<bool> alive = m_alive;
        Default();
        if (!*alive) return;
        ClearSelection();
        SelectItem(item);
        return;
    }
    if (nFlags & MK_CONTROL) {
        // Read before Default(), which would itself mark the clicked item as selected.
        const BOOL wasSelected = IsSelected(item);
        HTREEITEM caret = GetSelectedItem();
        const BOOL caretSelected = caret && std::find(m_selection.begin(), m_selection.end(), caret) != m_selection.end();
        if (item != caret) {
            Default();
            // The caret moved on; the item it left keeps its place in the selection.
            if (caretSelected) SetItemState(caret, TVIS_SELECTED, TVIS_SELECTED);
        }
        if (wasSelected) RemoveFromSelection(item);
        else AddToSelection(item);
        return;
    }
    if (nFlags & MK_SHIFT) {
        HTREEITEM caret = GetSelectedItem();
        Default();
        ClearSelection();
        // Without a caret the range is the clicked item alone.
        SelectRange(caret, item);
        return;
    }
    ClearSelection();
    Default();
    AddToSelection(item);
}

void CXTreeCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CTreeCtrl::OnSetFocus(pOldWnd);
    for (HTREEITEM item : m_selection) {
        // Items without a rectangle, such as those in closed branches, need no repaint.
        CRect r;
        if (GetItemRect(item, &r, TRUE)) InvalidateRect(&r);
    }
}

void CXTreeCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CTreeCtrl::OnKillFocus(pNewWnd);
    for (HTREEITEM item : m_selection) {
        CRect r;
        if (GetItemRect(item, &r, TRUE)) InvalidateRect(&r);
    }
}
