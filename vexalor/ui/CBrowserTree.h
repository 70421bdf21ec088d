#pragma once
// The project tree: one item per shown node, the item's data being the node.
// Hides entities by the application's options, renames projects, deletes
// modules, adds sources as modules, loads analysis results, opens sources on
// a double click, offers context menus and sorting, takes dropped files.

#include "framework/ui/COleDropTarget.h"
#include "framework/ui/CTreeCtrl.h"

#include <cstddef>
#include <vector>

class CHidePredicate;
class CMenu;
class VxlNode;

class CBrowserTree;

class CBrowserDropTarget : public COleDropTarget
{
public:
    explicit CBrowserDropTarget(CBrowserTree& tree) : m_tree(tree) {}
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;

private:
    CBrowserTree& m_tree;
    BOOL m_bFileName = FALSE;
};

class CBrowserTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CBrowserTree)
public:
    CBrowserTree();

    void FillTree(VxlNode* pNode, HTREEITEM hParent = TVI_ROOT, BOOL bKeepRedraw = FALSE);
    void FillChildren(VxlNode* pNode, HTREEITEM hParent);
    // Whether a fill is under way (its slices let the window's events run
    // while an analysis runs).
    BOOL IsFilling() const { return m_pFill != nullptr; }
    // Shows the whole tree anew after a hide option. With no analysis running
    // it runs in slices too, the window's events running between them; what
    // would change the project or the tree meanwhile waits until it is done.
    void RefreshShown(VxlNode* pRoot);
    // Whether such a refresh is under way.
    BOOL IsRefreshPending() const;
    // During a pending refresh the message is kept and posted again to the
    // window once the refresh is done (TRUE); else FALSE: it runs now.
    BOOL DeferWhileRefreshing(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);
    HTREEITEM InsertNodeItem(VxlNode* pNode, HTREEITEM hParent, HTREEITEM hBefore = nullptr);
    // The node's item out of the tree, for InsertItems to place.
    HTREEITEM CreateNodeItem(VxlNode* pNode);
    VxlNode* GetNodeOfItem(HTREEITEM hItem) const;
    VxlNode* GetSelectedNode() const { return GetNodeOfItem(GetSelectedItem()); }
    void GetSelectedNodeText(CString& str) const;
    HTREEITEM FindProjectItem(HTREEITEM hItem, UINT nKindMask) const;
    HTREEITEM FindChildItemByName(HTREEITEM hItem, LPCTSTR lpszName) const;
    BOOL AddModuleToSelectedProject(LPCTSTR lpszPath);
    BOOL AddModule(LPCTSTR lpszPath, HTREEITEM hProject);
    void RenameSelected(LPCTSTR lpszName = nullptr) { RenameItem(lpszName, GetSelectedItem()); }
    void RenameRootItem(LPCTSTR lpszName) { RenameItem(lpszName, GetRootItem()); }
    void RenameItem(LPCTSTR lpszName, HTREEITEM hItem);
    void DeleteSelected();
    void DeleteNodeItem(HTREEITEM hItem);
    HTREEITEM DeleteItemAndGetNext(HTREEITEM hItem);
    BOOL GetModuleToAnalyse(CString& strPath, HTREEITEM& hItem, VxlNode*& pNode);
    // 1 when a file was at the path (a damaged one changes nothing), 0 when none was.
    int LoadAnalysisResult(LPCTSTR lpszPath, HTREEITEM hModule);
    static void ReplaceFilePath(VxlNode* pNode, const char* oldPath, const char* newPath);
    void SetContextMenuState(CMenu* pPopup, VxlNode* pNode);
    void HandleDroppedFiles(const std::vector<CString>& paths);
    // The item the last Analyze Module took.
    HTREEITEM GetAnalysedItem() const { return m_hAnalysedItem; }
    // The text an item of the node shows.
    static CString ItemText(VxlNode* pNode);
    // The same, the node's own name when that is all it shows (no copy is
    // made for each of a large result's entities); else kept in `made`.
    static const char* ItemTextOf(VxlNode* pNode, CString& made);
    // Whether an item is the analysed item or holds it.
    BOOL HoldsAnalysedItem(HTREEITEM hItem) const;
    // Opens the node's source (a double click on its item).
    void OpenSource(HTREEITEM hItem);
    // The first line a generated Visual C++ project file starts with.
    static const char* GeneratedFileMark();

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // The popup of the row's kind (none: the empty browser's) at a client point.
    void ShowItemMenu(HTREEITEM hItem, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnDropFiles(HDROP hDropInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The context menus keep the states of their resource and of
    // SetContextMenuState: a chosen item meets its command's rule when it runs.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;

    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

protected:
    DECLARE_MESSAGE_MAP()

private:
    struct FillRun;
    // FillTree, after deleting the parent's items when asked; FALSE when Stop
    // ended a stoppable fill before it was done.
    // A sliced fill lets the events through between slices even with no
    // analysis running.
    BOOL RunFill(VxlNode* pNode, HTREEITEM hParent, BOOL bKeepRedraw, BOOL bStoppable, BOOL bClearFirst,
                 BOOL bSliced = FALSE);
    // Posts the messages kept during a refresh.
    void PostDeferredMessages();
    // Counts one item made (and the entity shown, when so) or deleted;
    // between slices runs the window's events. FALSE when the fill is to end now.
    BOOL FillTick(BOOL bShown);
    // Items for the node's shown children and all their shown descendants,
    // made out of the tree in slices that Stop may end (FALSE), for
    // InsertItems to place.
    BOOL FillDetached(VxlNode* pNode, std::vector<TVPLACE>& made);
    // A hide option chosen while a fill ran: the whole tree follows it now.
    void FollowHideOptionsChosenMeanwhile();
    // FillChildren, told the predicate that found the node shown when no
    // events ran since (else null): the children's tests then skip what
    // the node's own answered.
    void FillChildren(VxlNode* pNode, HTREEITEM hParent, const CHidePredicate* pShownBy);
    // The predicate that found a node shown, while no events ran since
    // PumpsSoFar() gave `pumps`; else null.
    const CHidePredicate* StillShownBy(const CHidePredicate& visible, size_t pumps) const;
    // How many times the running fill let the events run.
    size_t PumpsSoFar() const;
    BOOL EventsRanSince(size_t pumps) const;
    // Deletes the item's child items; inside a fill, in slices.
    void DeleteChildItems(HTREEITEM hItem);
    // Deletes the item and its following siblings, the last first.
    void DeleteItemsFrom(HTREEITEM hFirst);
    // Sets the item's text anew when the node's differs.
    void RefreshItemText(HTREEITEM hItem, VxlNode* pNode);
    // The selected item's node and its ancestor items' nodes, the top first;
    // and the item of the deepest of them still shown, selected.
    std::vector<VxlNode*> SelectedPath() const;
    void SelectPath(const std::vector<VxlNode*>& path);

    CBrowserDropTarget m_dropTarget;
    FillRun* m_pFill = nullptr;
    // A fill asked for while another ran: the whole tree is filled after it.
    BOOL m_bRefillWanted = FALSE;
    struct DeferredMessage
    {
        HWND hWnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<DeferredMessage> m_deferred;
    HTREEITEM m_hAnalysedItem = nullptr;
    BOOL m_bTracking = FALSE;
};
