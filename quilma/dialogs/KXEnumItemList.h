#pragma once
// The label list of an enumerated type: in-place label editing, a popup
// menu ("&Add item", "&Delete item") and the Delete key, all handed to the
// owning label page.

#include "quilma/dialogs/KXListCtrl.h"

class CCmdUI;
class DLGEnumeratedTypePage;

class KXEnumItemList : public KXListCtrl
{
    DECLARE_DYNAMIC(KXEnumItemList)
public:
    explicit KXEnumItemList(DLGEnumeratedTypePage* page) : m_page(page) {}

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    void OnAddItem();
    void OnDeleteItem();
    void OnUpdateAddItem(CCmdUI* pCmdUI);
    void OnUpdateDeleteItem(CCmdUI* pCmdUI);
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    bool IsLibrary() const;
    bool HasFocusedItem() const;

    DLGEnumeratedTypePage* m_page;
};
