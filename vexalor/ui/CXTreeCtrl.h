#pragma once
// A tree with a selection of several items, made with the mouse: a click
// selects one item, Ctrl+click adds or removes one, Shift+click selects the
// range from the caret (the tree's own selection) to the clicked item, in
// tree order, the items of closed branches between them included.

#include "framework/ui/CTreeCtrl.h"

#include <vector>

class CXTreeCtrl : public CTreeCtrl
{
public:
    CXTreeCtrl() = default;

    void AddToSelection(HTREEITEM hItem);
    void RemoveFromSelection(HTREEITEM hItem);
    void ClearSelection();
    int GetSelectionCount() const { return int(m_selection.size()); }
    HTREEITEM GetSelectedItemAt(int nIndex) const;
    BOOL IsSelected(HTREEITEM hItem) const;
    // The item after this one in pre-order over the whole tree, or null.
    HTREEITEM GetNextTreeItem(HTREEITEM hItem) const;
    void SelectRange(HTREEITEM hFirst, HTREEITEM hLast);

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;

private:
    std::vector<HTREEITEM> m_selection; // in the order the items were selected
};
