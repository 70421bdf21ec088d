#pragma once
// The list box: strings with item data, one or several selected; it tells its
// parent of selection changes and double clicks and, whatever its style, of
// gaining the focus (WM_COMMAND).

#include "framework/ui/CWnd.h"

constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr int LB_ERR = -1;
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SETFOCUS = 4;

class CListBox : public CWnd
{
    DECLARE_DYNAMIC(CListBox)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // With LBS_SORT, AddString places the string in order (ignoring case).
    int AddString(LPCTSTR lpszItem);
    int InsertString(int nIndex, LPCTSTR lpszItem); // -1 appends
    int DeleteString(UINT nIndex); // answers the count left, or LB_ERR
    void ResetContent();
    int GetCount() const;
    int GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    DWORD_PTR GetItemData(int nIndex) const;
    int GetCurSel() const;
    int SetCurSel(int nSelect); // -1 clears
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE); // -1: every item
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, int* rgIndex) const;
    // The first item after nStartAfter starting with the text (ignoring case), wrapping; LB_ERR for none.
    int FindString(int nStartAfter, LPCTSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCTSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCTSTR lpszItem);
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);

protected:
    CWndNative* CreateNative(QWidget* pParent) override;
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool m_bQuiet = false;
};

constexpr UINT BS_3STATE = 0x0005;
constexpr UINT BS_AUTO3STATE = 0x0006;

// A list box whose items carry a check box: checked (1), unchecked (0) and,
// with a three-state style, indeterminate (2). The user steps an item's
// state by clicking its box.
class CCheckListBox : public CListBox
{
    DECLARE_DYNAMIC(CCheckListBox)
public:
    // BS_AUTOCHECKBOX (two states) or BS_AUTO3STATE.
    void SetCheckStyle(UINT nStyle);
    UINT GetCheckStyle() const { return m_nCheckStyle; }
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;

private:
    UINT m_nCheckStyle = 0x0003;
};
