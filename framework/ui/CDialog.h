#pragma once
// Dialogs made from dialog templates (C++ tables in dialog units), the
// controls they hold, data exchange, and property pages and sheets. Modal
// loops go through the modal hook when one is installed.

#include "framework/core/CString.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/Resources.h"

#include <memory>
#include <vector>

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
    // Stops the exchange: UpdateData answers FALSE (the caller has said why).
    [[noreturn]] void Fail();
    CWnd* PrepareCtrl(int nIDC);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

struct CDataExchangeFailure
{
};

// ---- controls -------------------------------------------------------------------------------

class CStatic : public CWnd
{
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xFFFF);

protected:
    CWndNative* CreateNative(QWidget* pParent) override;
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

constexpr DWORD BS_OWNERDRAW = 0x0000000B;

// The draw request of an owner-drawn control: what to draw (action), how the
// item stands (state) and where.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

class CDC;

struct DRAWITEMSTRUCT
{
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = nullptr;
    CDC* pDC = nullptr; // the context to draw with (clipped to the window)
    RECT rcItem{0, 0, 0, 0};
    DWORD_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

class CButton : public CWnd
{
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCheck() const;
    void SetCheck(int nCheck);
    // BS_OWNERDRAW: the button draws itself here whenever it paints (after a
    // press, a release, a focus or enabling change); a click still notifies
    // the parent with BN_CLICKED.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnSetFocus(CWnd* pOldWnd) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    bool IsOwnerDraw() const { return (m_dwStyle & 0xF) == BS_OWNERDRAW; }
    // An owner-drawn button held down by the mouse (drawn pressed while the
    // pointer stays on it).
    bool m_bTracking = false;
    bool m_bPressed = false;

    // An automatic radio button checked: the others of its WS_GROUP group clear.
    void UncheckGroupOthers();
    CWndNative* CreateNative(QWidget* pParent) override;
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CEdit : public CWnd
{
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void SetReadOnly(BOOL bReadOnly = TRUE);
    void LimitText(int nChars);
    // The selection (start, end in characters; equal for the caret alone).
    void GetSel(int& nStartChar, int& nEndChar) const;
    // Deletes the selected text.
    void Clear();

protected:
    CWndNative* CreateNative(QWidget* pParent) override;
    void PreSubclassWindow() override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// ---- dialogs ----------------------------------------------------------------------------------

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless: a child window when the template has WS_CHILD.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(const DialogResource& dialogTemplate, CWnd* pParentWnd = nullptr);
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    BOOL IsModalEnded() const { return m_bEnded; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void MapDialogRect(LPRECT lpRect) const;
    // Moves the focus to a control (an edit's text is selected), or to the next one.
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl();
    void PrevDlgCtrl();
    // The object the template made for a control (before a member took it over).
    CWnd* FindTemplateControl(int nID) const;
    CSize GetDialogBaseUnits() const { return m_baseUnits; }

    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;

    UINT m_nIDHelp = 0;
    UINT m_nIDTemplate = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Dialog keys: Esc cancels; Enter presses OK unless the focused control wants it.
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // Builds the window and the template's controls; answers FALSE on failure.
    BOOL CreateFromTemplate(const DialogResource& t, CWnd* pParentWnd, bool modal);
    void GiveLabelsTheirMnemonics();
    void OnClose() override;

    CWnd* m_pParentWnd = nullptr;
    CSize m_baseUnits{6, 13};
    std::vector<std::unique_ptr<CWnd>> m_controls;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    bool m_bModal = false;
    void* m_pLoop = nullptr;
};

// Exchange helpers (the subset the system's dialogs use).
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Makes the member the handler of the template's control.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// The dialog base units of a template's font, and the pixel rectangle of a
// rectangle in dialog units.
CSize AfxDialogBaseUnits(const char* fontName, int pointSize);
CRect AfxDialogUnitsToPixels(const CRect& dialogUnits, CSize baseUnits);

// ---- property pages and sheets ----------------------------------------------------------------

class CPropertySheet;

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    // A page showing a window made elsewhere (a component's page).
    CPropertyPage() = default;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }
    CString GetCaption() const;
    void SetCaption(LPCTSTR lpszCaption) { m_strCaption = lpszCaption; }
    // The page's size in pixels (from its template).
    virtual CSize GetPageSize() const;
    // Creates the page's window inside the sheet.
    virtual BOOL CreatePage(CWnd* pSheet, const CRect& rect);

    CPropertySheet* m_pSheet = nullptr;

protected:
    UINT m_nIDCaption = 0;
    CString m_strCaption;
    BOOL m_bModified = FALSE;
};

class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    int GetPageCount() const { return int(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const { return m_nActive; }
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText);
    // The text of a page's tab (the page's caption stays).
    void SetPageTitle(int nPage, LPCTSTR lpszText);
    CString GetPageTitle(int nPage) const;
    // After the window, its buttons (OK 1, Cancel 2, Apply ID_APPLY_NOW) and
    // the first page are made: the sheet may hide, rename or move buttons.
    virtual BOOL OnInitDialog() { return TRUE; }

    virtual INT_PTR DoModal();
    // Modeless.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU);
    void EndDialog(int nEndID);
    BOOL IsModalEnded() const { return m_bEnded; }

    // The buttons, as the user presses them.
    void PressButton(int nButton);
    static constexpr int PSBTN_OK = 1;
    static constexpr int PSBTN_CANCEL = 2;
    static constexpr int PSBTN_APPLYNOW = 3;
    void OnPageModified();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Esc cancels, Enter presses the focused push button, else OK.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Lets the user make the sheet larger, never smaller than it is now (call
    // it once the window exists): the tabs and the pages follow the size, the
    // buttons keep to the bottom right corner.
    void EnableResizing();
    void OnSize(UINT nType, int cx, int cy) override;

protected:
    BOOL BuildWindow(CWnd* pParentWnd, bool modal);
    void OnClose() override;

    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    std::vector<CPropertyPage*> m_pages;
    int m_nActive = 0;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    bool m_bModal = false;
    void* m_pLoop = nullptr;
    std::unique_ptr<CWnd> m_pTabs;
    CSize m_pageSize;
    std::vector<std::unique_ptr<CButton>> m_buttons;
    // The client size the layout was last made for; empty while not resizable.
    CSize m_laidOut;
};
