#pragma once
// The tree control: items with text, images, data and states under a hidden
// root, expanded and selected by the user or the program. It tells its parent
// of selection changes, expansion, clicks, double clicks and keys (WM_NOTIFY);
// programmatic expansion sends nothing, as on the platform.

#include "framework/ui/CImageList.h"
#include "framework/ui/CWnd.h"

#include <memory>
#include <vector>

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(-0x0FFFD));

constexpr DWORD TVS_HASBUTTONS = 0x0001;
constexpr DWORD TVS_HASLINES = 0x0002;
constexpr DWORD TVS_LINESATROOT = 0x0004;
constexpr DWORD TVS_EDITLABELS = 0x0008;
constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;
// A check box before each item; a click on it toggles it (on the button's release).
constexpr DWORD TVS_CHECKBOXES = 0x0100;

constexpr UINT TVGN_ROOT = 0x0;
constexpr UINT TVGN_NEXT = 0x1;
constexpr UINT TVGN_PREVIOUS = 0x2;
constexpr UINT TVGN_PARENT = 0x3;
constexpr UINT TVGN_CHILD = 0x4;
constexpr UINT TVGN_FIRSTVISIBLE = 0x5;
constexpr UINT TVGN_NEXTVISIBLE = 0x6;
constexpr UINT TVGN_PREVIOUSVISIBLE = 0x7;
constexpr UINT TVGN_DROPHILITE = 0x8;
constexpr UINT TVGN_CARET = 0x9;

constexpr UINT TVE_COLLAPSE = 0x1;
constexpr UINT TVE_EXPAND = 0x2;
constexpr UINT TVE_TOGGLE = 0x3;

constexpr UINT TVIS_SELECTED = 0x0002;
constexpr UINT TVIS_CUT = 0x0004;
constexpr UINT TVIS_DROPHILITED = 0x0008;
constexpr UINT TVIS_BOLD = 0x0010;
constexpr UINT TVIS_EXPANDED = 0x0020;

constexpr UINT TVIF_TEXT = 0x0001;
constexpr UINT TVIF_IMAGE = 0x0002;
constexpr UINT TVIF_PARAM = 0x0004;
constexpr UINT TVIF_STATE = 0x0008;
constexpr UINT TVIF_HANDLE = 0x0010;
constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
constexpr UINT TVIF_CHILDREN = 0x0040;

constexpr int TVSIL_NORMAL = 0;
constexpr int TVSIL_STATE = 2;

constexpr UINT TVHT_NOWHERE = 0x0001;
constexpr UINT TVHT_ONITEMICON = 0x0002;
constexpr UINT TVHT_ONITEMLABEL = 0x0004;
constexpr UINT TVHT_ONITEM = 0x0046;
constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;

constexpr UINT TVC_UNKNOWN = 0x0;
constexpr UINT TVC_BYMOUSE = 0x1;
constexpr UINT TVC_BYKEYBOARD = 0x2;

constexpr UINT TVN_SELCHANGING = UINT(-401);
constexpr UINT TVN_SELCHANGED = UINT(-402);
constexpr UINT TVN_ITEMEXPANDING = UINT(-405);
constexpr UINT TVN_ITEMEXPANDED = UINT(-406);
constexpr UINT TVN_DELETEITEM = UINT(-409);
constexpr UINT TVN_KEYDOWN = UINT(-412);
constexpr UINT TVN_BEGINLABELEDIT = UINT(-410);
constexpr UINT TVN_ENDLABELEDIT = UINT(-411);

struct TVITEM
{
    UINT mask = 0;
    HTREEITEM hItem = nullptr;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    int cChildren = 0;
    LPARAM lParam = 0;
};

struct NMTREEVIEW
{
    NMHDR hdr;
    UINT action = 0; // TVE_ for expansion, TVC_ for selection
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag{0, 0};
};

struct NMTVKEYDOWN
{
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct NMTVDISPINFO
{
    NMHDR hdr;
    TVITEM item;
};

using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// An item made by CreateItem and where InsertItems places it: before a child
// of the parent (null: after the last child).
struct TVPLACE
{
    HTREEITEM hItem = nullptr;
    HTREEITEM hBefore = nullptr;
};

class QIcon;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;
class CEdit;
class QlmLabelDelegate;

struct CTreeCtrlCache;

class CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    CTreeCtrl();
    ~CTreeCtrl() override;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    // Makes an item as InsertItem makes it, kept out of the tree until
    // InsertItems places it; meanwhile it may be given data and children
    // (InsertItem with it as the parent). The control deletes the items it
    // never placed when it goes.
    HTREEITEM CreateItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, LPARAM lParam = 0);
    // Places items made by CreateItem under one parent (TVI_ROOT: the top
    // level) in one pass over the parent's children, however many and
    // wherever they go among the present ones: each before the child it
    // names (items naming the same child keep their order; a place that is
    // not a child of the parent is the end). The present items keep their
    // handles, order, expanded state and that of their expanded descendants,
    // the caret, the selection and the scroll position; nothing is notified,
    // as for InsertItem. Items not made by CreateItem, or placed already,
    // are left alone.
    BOOL InsertItems(HTREEITEM hParent, const std::vector<TVPLACE>& items);
    // Deletes items made by CreateItem and not placed, with what was inserted
    // below them; nothing is notified, as they were never in the tree. Other
    // items are left alone.
    void DiscardItems(const std::vector<TVPLACE>& items);
    // An owner that takes no TVN_DELETEITEM (its window neither handles nor
    // reflects it) may say so: items then go without a notice each, which for
    // a large tree costs more than the deleting. On by default.
    void SetNotifyDeletions(BOOL bNotify) { m_bNotifyDeletions = bNotify != FALSE; }
    // Removes the item and everything below it (TVN_DELETEITEM for each, children first).
    BOOL DeleteItem(HTREEITEM hItem);
    // Removes several children of one parent (TVI_ROOT: top-level items) in
    // one pass over the parent's children, however they lie among the kept
    // ones: each removed item notifies as DeleteItem does, in the order given;
    // the kept items keep their handles, order, expanded state and that of
    // their expanded descendants, the caret, the selection and the scroll
    // position. A caret that goes moves as DeleteItem moves it (to the next
    // kept sibling, else the previous one, else the parent), with its
    // TVN_SELCHANGED. Items that are not children of the parent are left alone.
    BOOL DeleteItems(HTREEITEM hParent, const std::vector<HTREEITEM>& items);
    BOOL DeleteAllItems();
    // The items DeleteAllItems would delete, taken out of the tree and
    // notified as it does: the tree is empty at once, and the items go when
    // the answer does, on any thread (a tree of a million items takes a while
    // to free them). They hold nothing of the control: what they draw with
    // stays with it.
    class DetachedItems
    {
    public:
        DetachedItems() = default;
        ~DetachedItems();
        DetachedItems(const DetachedItems&) = delete;
        DetachedItems& operator=(const DetachedItems&) = delete;
        std::size_t Count() const { return m_items.size(); }

    private:
        friend class CTreeCtrl;
        std::vector<QTreeWidgetItem*> m_items;
    };
    std::unique_ptr<DetachedItems> TakeAllItems();

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const { return m_hDropHilite; }
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetCount() const;

    BOOL SelectItem(HTREEITEM hItem);
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);

    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetItem(TVITEM* pItem) const;
    // The item's check box (TVS_CHECKBOXES).
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    // Sorts the children by text, ignoring case (TVI_ROOT: the top level).
    BOOL SortChildren(HTREEITEM hItem);
    BOOL SortChildrenCB(HTREEITEM hParent, PFNTVCOMPARE lpfnCompare, LPARAM lParamSort);

    // Starts editing the item's label (TVN_BEGINLABELEDIT may refuse); the
    // edit control while it lasts, null otherwise.
    CEdit* EditLabel(HTREEITEM hItem);
    CEdit* GetEditControl() const;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CWndNative* CreateNative(QWidget* pParent) override;
    void PreSubclassWindow() override;
    QTreeWidget* Tree() const;
    void ApplyImages(QTreeWidgetItem* item) const;
    // The icon that items showing these images share.
    const QIcon& SharedIcon(int nImage, int nSelectedImage) const;
    // With the item's index given, its state is read without the view
    // looking for the item in its parent's list.
    void NotifyDelete(QTreeWidgetItem* item, const QModelIndex* index = nullptr);
    // Every item told as deleted, before the whole tree goes.
    void NotifyDeleteAll(QTreeWidget* t);
    LRESULT NotifyTree(UINT code, UINT action, QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem,
                       const QModelIndex* oldIndex = nullptr);
    void FillItem(TVITEM& tv, QTreeWidgetItem* item, const QModelIndex* index = nullptr) const;
    // An item with its text, images and data, in no list yet.
    QTreeWidgetItem* MakeItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, LPARAM lParam) const;
    // Changes one parent's list of children in one pass (see CTreeCtrlBatch.cpp).
    struct Batch;
    void Relist(Batch& batch);

    CImageList* m_pImages = nullptr;
    CImageList* m_pStateImages = nullptr;
    HTREEITEM m_hDropHilite = nullptr;
    bool m_bQuiet = false; // programmatic changes notify nothing
    bool m_bNotifyDeletions = true;
    UINT m_nSelAction = TVC_UNKNOWN;
    QlmLabelDelegate* m_pLabels = nullptr;
    // Icons shared by the items that show the same images, and where the
    // last sibling step ended, so that walks along long sibling lists take
    // constant time a step.
    std::unique_ptr<CTreeCtrlCache> m_pCache;

    int RowOf(QTreeWidgetItem* parent, QTreeWidgetItem* item) const;

    friend class CTreeCtrlAccess;
};
