#pragma once
// The toolbar control: a row of buttons with images from one strip, drawn by
// the window layer. A click on an enabled button sends WM_COMMAND with its id
// to the notify window (the parent); check buttons toggle themselves. The
// flat style (TBSTYLE_FLAT) raises a button only under the pointer; with the
// extended style TBSTYLE_EX_DRAWDDARROWS a drop-down button carries an arrow
// whose press sends TBN_DROPDOWN (without it the whole button does).
//
// CToolBar keeps its buttons in one of these, attached to the bar's own
// window (GetToolBarCtrl): what is done through either shows in the bar.

#include "framework/ui/CImageList.h"
#include "framework/ui/CWnd.h"

#include <vector>

constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_PRESSED = 0x02;
constexpr BYTE TBSTATE_ENABLED = 0x04;
constexpr BYTE TBSTATE_HIDDEN = 0x08;
constexpr BYTE TBSTATE_INDETERMINATE = 0x10;
constexpr BYTE TBSTATE_WRAP = 0x20;

constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_CHECK = 0x02;
constexpr BYTE TBSTYLE_GROUP = 0x04;
constexpr BYTE TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE BTNS_WHOLEDROPDOWN = 0x80;

// Window styles of the control.
constexpr DWORD CCS_TOP = 0x0001;
constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_BOTTOM = 0x0003;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_NODIVIDER = 0x0040;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x00000001;

constexpr UINT TBN_FIRST = UINT(-700);
constexpr UINT TBN_DROPDOWN = TBN_FIRST - 10; // -710
constexpr LRESULT TBDDRET_DEFAULT = 0;
constexpr LRESULT TBDDRET_NODEFAULT = 1;
constexpr LRESULT TBDDRET_TREATPRESSED = 2;

struct TBBUTTON
{
    int iBitmap = 0; // image index; a separator's width (0: the default)
    int idCommand = 0;
    BYTE fsState = TBSTATE_ENABLED;
    BYTE fsStyle = TBSTYLE_BUTTON;
    DWORD_PTR dwData = 0;
    INT_PTR iString = -1;
};
using LPTBBUTTON = TBBUTTON*;

struct NMTOOLBAR
{
    NMHDR hdr;
    int iItem = 0; // the button's command id
    TBBUTTON tbButton;
    int cchText = 0;
    LPTSTR pszText = nullptr;
    RECT rcButton{0, 0, 0, 0};
};

class CToolBarCtrl : public CWnd
{
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- images and sizes ---------------------------------------------------------------------
    BOOL SetBitmapSize(CSize size);
    BOOL SetButtonSize(CSize size);
    CSize GetButtonSize() const { return m_sizeButton; }
    CSize GetBitmapSize() const { return m_sizeBitmap; }
    // Adds the bitmap resource's images (light grey is transparent); the index of the first.
    int AddBitmap(int nNumButtons, UINT nBitmapID);
    CImageList* SetImageList(CImageList* pImageList);
    CImageList* GetImageList() { return &m_images; }

    // ---- buttons ----------------------------------------------------------------------------------
    BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons);
    // Adds the button texts of a list of null-terminated strings ended by an
    // empty one; the index of the first. A button whose iString names one
    // shows it as its tooltip when its command has no tip of its own.
    int AddStrings(LPCTSTR lpszStrings);
    BOOL InsertButton(int nIndex, LPTBBUTTON lpButton);
    BOOL DeleteButton(int nIndex);
    BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const;
    int GetButtonCount() const { return int(m_buttons.size()); }
    UINT CommandToIndex(UINT nID) const;
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
    // The button under a client point; a separator's index as -(index + 1);
    // -(count + 1) beside every button.
    int HitTest(LPPOINT ppt) const;
    // The size of all buttons in one row (or column).
    CSize GetTotalSize() const;

    // ---- states, by command id --------------------------------------------------------------
    BOOL EnableButton(int nID, BOOL bEnable = TRUE);
    BOOL CheckButton(int nID, BOOL bCheck = TRUE);
    BOOL PressButton(int nID, BOOL bPress = TRUE);
    BOOL HideButton(int nID, BOOL bHide = TRUE);
    BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE);
    BOOL IsButtonEnabled(int nID) const { return (GetState(nID) & TBSTATE_ENABLED) != 0; }
    BOOL IsButtonChecked(int nID) const { return (GetState(nID) & TBSTATE_CHECKED) != 0; }
    BOOL IsButtonPressed(int nID) const { return (GetState(nID) & TBSTATE_PRESSED) != 0; }
    BOOL IsButtonHidden(int nID) const { return (GetState(nID) & TBSTATE_HIDDEN) != 0; }
    BOOL IsButtonIndeterminate(int nID) const { return (GetState(nID) & TBSTATE_INDETERMINATE) != 0; }
    BOOL SetState(int nID, UINT nState);
    int GetState(int nID) const;
    // By index (the toolbar bar's styles are built from these).
    BOOL SetButtonInfoAt(int nIndex, const TBBUTTON& button);

    // ---- styles -------------------------------------------------------------------------------------
    DWORD GetExtendedStyle() const { return m_dwExStyleCtrl; }
    DWORD SetExtendedStyle(DWORD dwExStyle);
    // The control's own style bits (TBSTYLE_FLAT ...), as the window style holds them.
    DWORD GetToolBarStyle() const { return GetStyle(); }
    void SetToolBarStyle(DWORD dwStyle);
    int GetHotItem() const { return m_nHot; }
    // Lays the buttons out in a column instead of a row.
    void SetVertical(BOOL bVertical);
    BOOL IsVertical() const { return m_bVertical; }

    // ---- the window ------------------------------------------------------------------------------
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;

    // ---- used by CToolBar, which shares its window with one of these -----------------------------
    // Where the first button starts in the window's client area.
    void SetOrigin(CPoint origin) { m_origin = origin; }
    // Commands and notifications go to this window instead of the parent; posted when asked.
    void SetNotifyWindow(CWnd* pWnd, BOOL bPostCommands);
    // Draws the buttons on the context (the window's painting does it too).
    void DrawButtons(CDC* pDC);
    // Mouse handling with the owner's window; answer whether the press was on a button.
    BOOL HandleLButtonDown(CPoint point);
    void HandleLButtonUp(CPoint point);
    // The hot button changed to this index (-1 for none).
    BOOL HandleMouseMove(CPoint point);
    void HandleMouseLeave();
    // The index of the button held down with the mouse, or -1.
    int GetCapturedButton() const { return m_nCaptured; }

protected:
    CWnd* NotifyWindow() const;
    int SeparatorWidth(const TBBUTTON& b) const;
    int ButtonWidth(const TBBUTTON& b) const;
    BOOL HasArrow(const TBBUTTON& b) const;
    void InvalidateButton(int nIndex);
    void SendDropDown(int nIndex);
    void ShowTip(int nIndex);
    int IndexOf(int nID) const;

    std::vector<TBBUTTON> m_buttons;
    std::vector<CString> m_strings;
    CImageList m_images;
    CImageList* m_pExternalImages = nullptr;
    CSize m_sizeButton{23, 22};
    CSize m_sizeBitmap{16, 15};
    DWORD m_dwExStyleCtrl = 0;
    CPoint m_origin{0, 0};
    CWnd* m_pNotify = nullptr;
    BOOL m_bPostCommands = FALSE;
    BOOL m_bVertical = FALSE;
    int m_nHot = -1;
    int m_nCaptured = -1; // pressed with the mouse
    bool m_bOnArrow = false; // the press was on a drop-down arrow
};
