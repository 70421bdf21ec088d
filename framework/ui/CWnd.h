#pragma once
// CWnd: a window over a Qt widget, kept in the original platform's model.
// Child windows sit at absolute positions in their parent's client area;
// every Qt event becomes a message that runs through WindowProc to a virtual
// handler (OnPaint, OnLButtonDown ...) or the message map, and a handler's
// call of the base class (Default) gives the widget its own default handling.
// Sent messages run at once (sent from another thread, on the window's thread:
// CrossThreadSend.h); posted messages run from the event loop after the
// current message has returned.

#include "framework/com/ComTypes.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/MessageMap.h"
#include "framework/ui/UiTypes.h"

#include <map>
#include <memory>
#include <vector>

class QWidget;
class QEvent;
class CMenu;
class CDC;
class CFont;
class CScrollBar;
struct CCreateContext;
class CWndNative;
class COleControlSite;
struct AFX_EVENTSINKMAP;
struct HDROP__;
using HDROP = HDROP__*;
// Closes and releases the control a window hosts (its window goes with it).
void AfxCloseControlSite(CWnd* pWnd);

class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // ---- creation and the handle -----------------------------------------------------
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    // The window's creation parameters, before it is made (style, size, class).
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    // The window object that handles the handle's messages; null for none.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }
    // Shares another window's handle without handling its messages (a host's
    // wrapper of a control's window).
    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Makes this object the handler of an existing window (a control a dialog
    // template made); the previous handler lets go of it. The widget's class
    // must be the one this class expects.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    static QWidget* WidgetOf(HWND hWnd) { return reinterpret_cast<QWidget*>(hWnd); }
    QWidget* GetWidget() const { return WidgetOf(m_hWnd); }

    // ---- relations -------------------------------------------------------------------------
    CWnd* GetParent() const;
    // Moves the window into another parent's client area, keeping its place
    // in client coordinates and whether it shows; the old parent.
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const { return m_pOwner ? m_pOwner : GetParent(); }
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const { return int(m_nID); }
    int SetDlgCtrlID(int nID);
    CWnd* GetTopLevelParent() const;
    // Whether the top-level window this one lies in is the active window.
    BOOL IsTopParentActive() const;
    // Siblings and children in z-order (GW_CHILD, GW_HWNDNEXT ...), or null.
    CWnd* GetWindow(UINT nCmd) const;
    BOOL IsChild(const CWnd* pWnd) const;
    // A control below this window with the id, at any depth.
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    // The next (or previous) control that takes the Tab key.
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);

    // ---- geometry ------------------------------------------------------------------------------
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const; // screen coordinates
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);

    // ---- state -------------------------------------------------------------------------------------
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    DWORD GetStyle() const { return m_dwStyle; }
    DWORD GetExStyle() const { return m_dwExStyle; }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // ---- fonts, device contexts, placement ------------------------------------------------------
    // The font is the caller's and must outlive its use by the window.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const { return m_pFont; }
    // A client-area context the caller gives back with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC() { return GetDC(); }
    int ReleaseDC(CDC* pDC);
    void SetRedraw(BOOL bRedraw = TRUE);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void BringWindowToTop();
    BOOL SetForegroundWindow();
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsWindow() const { return m_hWnd != nullptr; }
    // Sentinels for SetWindowPos's z-order argument.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // ---- painting ----------------------------------------------------------------------------------
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // The area waiting to be painted (empty when none).
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE) const;
    // The window's background colour, used to erase before painting.
    void SetBackgroundColor(COLORREF color) { m_background = color; }
    COLORREF GetBackgroundColor() const { return m_background; }

    // ---- scroll bars (WS_HSCROLL, WS_VSCROLL) -----------------------------------------------------
    // As on the platform: the window moves the position itself when it gets
    // WM_HSCROLL / WM_VSCROLL; a bar shows while its range exceeds its page
    // (or always, disabled, with SIF_DISABLENOSCROLL or ShowScrollBar).
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
    int GetScrollLimit(int nBar) const;
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    // Moves the backing image's content and invalidates what it uncovered.
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);
    // Used by the bridge: places the bars after a resize.
    void LayoutScrollBars();

    // ---- input ----------------------------------------------------------------------------------------
    CWnd* SetFocus();
    static CWnd* GetFocus();
    // The window that held the capture before gets WM_CAPTURECHANGED.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    // The active top-level window (the one taking the keyboard), or null.
    static CWnd* GetActiveWindow();
    // Holds the window's updates: what it shows stays as it is (children
    // included) until UnlockWindowUpdate; meanwhile GetDCEx with
    // DCX_LOCKWINDOWUPDATE draws over that picture (drag feedback). One
    // window at a time; FALSE when another is locked.
    BOOL LockWindowUpdate();
    void UnlockWindowUpdate();
    CDC* GetDCEx(void* prgnClip, DWORD flags);
    std::shared_ptr<bool> AliveFlag() const { return m_alive; }
    // The system caret (see Caret.h).
    void CreateSolidCaret(int nWidth, int nHeight);
    void ShowCaret();
    void HideCaret();
    static void SetCaretPos(POINT point);
    static CPoint GetCaretPos();
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
    BOOL KillTimer(UINT_PTR nIDEvent);

    // ---- messages -------------------------------------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Sends WM_COMMAND with a notification code and this window's id to the parent.
    void SendNotifyToParent(UINT nCode);
    // Sends WM_NOTIFY to the parent (hwndFrom and idFrom filled in).
    LRESULT SendNotify(NMHDR* pNMHDR);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window's own default handling (the widget's default for the message).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Runs the default handling of the message being handled.
    LRESULT Default();
    const MSG* GetCurrentMessage() const;
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A control's chance to handle its own notification before its parent
    // (the reflected entries of its message map).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // Runs CCmdUI for every item of a menu before it opens (WM_INITMENUPOPUP).
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    virtual void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    // The status-line prompt of a command: the text of the string resource with
    // the command's id, up to its first line break.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;

    // ---- hosting a control -----------------------------------------------------------------------
    // Creates the component by class id (or ProgID) through the component
    // registry and makes its window this object's window (a child of the
    // parent at the rectangle). FALSE when the class or its window cannot be made.
    BOOL CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID);
    BOOL CreateControl(LPCTSTR pszProgID, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID);
    IUnknown* GetControlUnknown() const;
    COleControlSite* GetControlSite() const { return m_pCtrlSite; }
    // Automation calls on the hosted control (see framework/com/DispatchDriver.h).
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    // The type goes on as an int, so reading the arguments after it is defined.
    template <class... Value> void SetProperty(DISPID dwDispID, VARTYPE vtProp, Value... value)
    {
        SetPropertyV(dwDispID, int(vtProp), value...);
    }
    void SetPropertyV(DISPID dwDispID, int vtProp, ...);
    // An event of a control hosted in this window (its id, the event's dispatch
    // id and arguments); TRUE when handled.
    // The default looks the event up in the window's event sink map.
    virtual BOOL OnControlEvent(UINT nCtrlID, DISPID dispid, const std::vector<VARIANT>& args);
    virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const { return nullptr; }
    static const AFX_EVENTSINKMAP* GetThisEventSinkMap() { return nullptr; }
    // Hands a hosted control over to another wrapper (a dialog member taking
    // over the template's control).
    void MoveControlSiteTo(CWnd* pWrapper);

    // ---- handlers ------------------------------------------------------------------------------------
    virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    virtual void OnDestroy();
    virtual void PostNcDestroy() {}
    virtual void OnSize(UINT nType, int cx, int cy);
    virtual void OnMove(int x, int y);
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* pDC);
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnRButtonDown(UINT nFlags, CPoint point);
    virtual void OnRButtonUp(UINT nFlags, CPoint point);
    virtual void OnRButtonDblClk(UINT nFlags, CPoint point);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    // The pointer left the client area after TrackMouseEvent asked (MouseLeave.h).
    virtual void OnMouseLeave();
    virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnTimer(UINT_PTR nIDEvent);
    virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // What part of the window lies under a screen point (HTCLIENT unless the
    // window answers otherwise, e.g. HTSIZE over a splitter it draws in its
    // client area); a left press over any other part arrives as
    // OnNcLButtonDown with that code and the screen point.
    virtual LRESULT OnNcHitTest(CPoint point);
    virtual void OnNcLButtonDown(UINT nHitTest, CPoint point);
    // A mode the window runs (a drag, a pressed button) must end now.
    virtual void OnCancelMode();
    // The window lost the mouse capture (pWnd: the new holder, or null).
    virtual void OnCaptureChanged(CWnd* pWnd);
    // The system colours changed (GdiSetSysColor).
    virtual void OnSysColorChange();
    virtual void OnSetFocus(CWnd* pOldWnd);
    virtual void OnKillFocus(CWnd* pNewWnd);
    // The program came to the front (bActive) or went behind another one's
    // windows; the main window hears it (WM_ACTIVATEAPP).
    virtual void OnActivateApp(BOOL bActive, DWORD dwThreadID);
    virtual void OnContextMenu(CWnd* pWnd, CPoint pos);
    virtual UINT OnGetDlgCode();
    virtual void OnClose();
    virtual void OnShowWindow(BOOL bShow, UINT nStatus);
    // A control asks its parent for its colours before it paints (WM_CTLCOLOR...):
    // the default offers the question to the control itself (reflected) and
    // answers its brush, or null for the standard colours.
    virtual HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // Runs the command-update handlers of the child controls (ids as commands).
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    // Files dropped on the window (DragAcceptFiles): the handler frees the
    // handle with DragFinish (the default does).
    void DragAcceptFiles(BOOL bAccept = TRUE);
    virtual void OnDropFiles(HDROP hDropInfo);
    virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    HWND m_hWnd = nullptr;

protected:
    // Makes the widget; classes over a Qt control return theirs.
    virtual CWndNative* CreateNative(QWidget* pParent);
    // After the widget exists and before WM_CREATE (controls set their styles).
    virtual void PreSubclassWindow() {}

    DECLARE_MESSAGE_MAP()

public:
    // ---- used by the bridge ----------------------------------------------------------------------------
    LRESULT DispatchFromNative(UINT message, WPARAM wParam, LPARAM lParam, QEvent* pEvent, bool viewport);
    void NativeDestroyed();
    CWndNative* GetNative() const { return m_pNative; }
    UINT_PTR TimerIdFromQt(int qtId) const;

protected:
    friend void AfxCloseControlSite(CWnd* pWnd);
    CWndNative* m_pNative = nullptr;
    COleControlSite* m_pCtrlSite = nullptr;
    CWnd* m_pOwner = nullptr;
    CFont* m_pFont = nullptr;
    std::vector<std::unique_ptr<CDC>> m_dcs;
    UINT m_nID = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwExStyle = 0;
    COLORREF m_background = 0x00FFFFFF;
    bool m_bAttached = false; // shares a handle it does not handle
    bool m_bDestroying = false;

    struct CurrentMessage
    {
        MSG msg;
        QEvent* pEvent;
        bool viewport;
        bool defaultDone;
    };
    std::vector<CurrentMessage> m_messages;
    std::map<UINT_PTR, int> m_timers; // our id -> Qt's
    CSize m_lastSize{-1, -1};
    struct ScrollState
    {
        SCROLLINFO info;
        bool forced = false; // ShowScrollBar or SIF_DISABLENOSCROLL keeps it shown
        bool tracking = false;
    };
    ScrollState m_scroll[2];
    void ApplyScrollBar(int nBar);
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

struct HACCEL__;
using HACCEL = HACCEL__*;
// The current resource module's accelerator table, or null.
HACCEL LoadAccelerators(UINT nIDResource);
// A key message that matches an entry becomes WM_COMMAND (notification code 1)
// sent to the window; answers whether it matched.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);
// The command of the table's entry that the key message matches, or 0.
UINT AfxAcceleratorCommand(HACCEL hAccTable, const MSG* lpMsg);
// Offers a message to the window and its parents (PreTranslateMessage), then
// to the application; TRUE when one of them took it.
BOOL AfxPreTranslateMessage(MSG* pMsg);

// Processes the posted messages and other pending events until none is left
// (bounded), as the message loop would between user actions.
void AfxPumpMessages();
// The picture a locked window shows while its updates are held (tests read
// the drag feedback drawn on it), or null.
class QImage;
const QImage* AfxGetLockedPicture(CWnd* pWnd);
// Releases the mouse capture (its holder gets WM_CAPTURECHANGED).
BOOL ReleaseCapture();
// The modifier keys of the event being handled: negative (high bit) when down.
SHORT GetKeyState(int nVirtKey);
// The pointer's position in screen coordinates.
BOOL GetCursorPos(LPPOINT lpPoint);
