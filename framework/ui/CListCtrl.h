#pragma once
// The list control in report view: columns, rows of text with a small image,
// item data, a focused row and a selection. Its default handling is the Qt
// view's (arrows move the focus and the selection); it tells its parent of
// clicks, double clicks, keys and item changes with WM_NOTIFY.

#include "framework/ui/CImageList.h"
#include "framework/ui/CWnd.h"

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class CEdit;
class CHeaderCtrl;
class QlmLabelDelegate;

constexpr DWORD LVS_EDITLABELS = 0x0200;
constexpr UINT LVN_BEGINLABELEDIT = UINT(-105);
constexpr UINT LVN_ENDLABELEDIT = UINT(-106);
// A column header was clicked: NMLISTVIEW with the column in iSubItem.
constexpr UINT LVN_COLUMNCLICK = UINT(-108);

struct LVITEM
{
    UINT mask = 0;
    int iItem = 0;
    int iSubItem = 0;
    UINT state = 0;
    UINT stateMask = 0;
    LPTSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    LPARAM lParam = 0;
};

struct NMLVDISPINFO
{
    NMHDR hdr;
    LVITEM item;
};

class CListCtrl : public CWnd
{
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl();
    ~CListCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const { return m_dwListExStyle; }

    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL SetColumnWidth(int nCol, int cx);
    int GetColumnWidth(int nCol) const;
    int GetColumnCount() const;

    int InsertItem(int nItem, LPCTSTR lpszItem);
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                   LPARAM lParam);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    int GetItemCount() const;

    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemImage(int nItem, int nImage);
    int GetItemImage(int nItem) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetItemState(int nItem, UINT nMask) const;
    // LVNI_FOCUSED: the focused row; LVNI_SELECTED: the next selected row after
    // nItem; LVNI_ALL: the next row. -1 when there is none.
    int GetNextItem(int nItem, int nFlags) const;
    int GetSelectedCount() const;
    int GetSelectionMark() const { return m_nSelectionMark; }
    int SetSelectionMark(int iIndex);

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    // The column header (its images); it lives as long as the list.
    CHeaderCtrl* GetHeaderCtrl();

    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    // The row under a client point, or -1.
    int HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;

    // Starts editing a row's label (LVN_BEGINLABELEDIT may refuse); the edit
    // control while it lasts, null otherwise.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    CWndNative* CreateNative(QWidget* pParent) override;
    void PreSubclassWindow() override;
    QTreeWidget* Tree() const;
    QTreeWidgetItem* Item(int nItem) const;
    void NotifyItemChanged(int nItem, UINT uOld, UINT uNew);
    void ApplyImage(QTreeWidgetItem* item, int nImage) const;
    // The images the items show: the large ones in the icon view, else the small ones.
    CImageList* ShownImages() const;

    DWORD m_dwListExStyle = 0;
    CImageList* m_pSmallImages = nullptr;
    CImageList* m_pNormalImages = nullptr;
    int m_nSelectionMark = -1;
    int m_nLastFocus = -1;
    bool m_bFilling = false;
    QlmLabelDelegate* m_pLabels = nullptr;
    std::unique_ptr<CHeaderCtrl> m_pHeader;

    friend class CListCtrlNativeAccess;
};
