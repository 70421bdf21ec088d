#pragma once
// Frames, control bars and the status bar. A frame lays out its control bars
// along its edges in creation order and gives the rest to its view
// (RecalcLayout); it routes commands to the active view (which routes to its
// document), then itself, then the application; it shows the prompts of
// highlighted commands in its status bar and updates its bars at idle.

#include "framework/ui/CControlBar.h"
#include "framework/ui/CWnd.h"

#include <vector>

class CView;
class CDocument;
class CMenu;
class CFrameWnd;
class CDockBar;
class CDC;
class QMenu;

constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT SBPS_DISABLED = 0x04000000;

struct CCreateContext
{
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CStatusBar : public CControlBar
{
    DECLARE_DYNAMIC(CStatusBar)
public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // Pane 0 shows messages; the others show the strings of their ids.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    int GetCount() const { return int(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    // SBPS_DISABLED while the pane's update turns it off (its text is not drawn).
    UINT GetPaneStyle(int nIndex) const;
    // A pane's rectangle in the bar's client area (empty for no such pane).
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    // Its height across the whole edge.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void OnPaint() override;

private:
    std::vector<CRect> PaneRects(CDC* pDC) const;
    struct Pane
    {
        UINT id;
        CString text;
        BOOL enabled = TRUE;
    };
    std::vector<Pane> m_panes;
};

class CFrameWnd : public CWnd
{
    DECLARE_DYNAMIC(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;
    // Frames are made with new and delete themselves when their window goes.
    void PostNcDestroy() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = CRect(0, 0, 640, 480), CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // The title (string nIDResource, up to its first line break) and menu nIDResource.
    // A frame without a parent opens on three quarters of the primary screen's
    // free area, centred.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW, CWnd* pParentWnd = nullptr,
                           CCreateContext* pContext = nullptr);
    CView* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    // Shows the frame and brings it forward (an MDI child becomes the active one).
    virtual void ActivateFrame(int nCmdShow = -1);
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // Lays out the bars along the edges and the view in what is left.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // The client area the view gets.
    void GetViewRect(LPRECT lpRect) const;

    // The title: the frame's own, with the active document's after it (FWS_ADDTOTITLE).
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle ? lpszTitle : ""; }

    // Docking: EnableDocking makes a dock bar (CDockBar) on each of the given
    // edges; DockControlBar puts a bar into the dock bar of an id (0: the one of
    // the bar's own edge) at the rectangle (screen coordinates) or in a row of
    // its own; FloatControlBar puts it into a mini frame of its own at the
    // point. A frame without dock bars keeps each bar along the edge it asks for.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Any bar of the frame by its id, docked, floating or neither.
    CControlBar* GetControlBar(UINT nID);
    // Used by the bars: every bar made in the frame is listed while it lives.
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    const std::vector<CControlBar*>& GetControlBars() const { return m_listControlBars; }
    // View menu items whose ids are the bars' ids show and hide them.
    void OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    // The status bar's CAP (0xE701), NUM (0xE702) and SCRL (0xE703) panes
    // show their text while the lock key is on.
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    CWnd* GetMessageBar() const;
    CString GetMessageText() const;

    // The frame's menu bar (a copy of the menu; pop-ups are updated before they open).
    virtual BOOL SetMenu(CMenu* pMenu);
    CMenu* GetMenu() const { return m_pMenu.get(); }

    // The frame's keyboard accelerators (LoadFrame loads the table of its resource id).
    BOOL LoadAccelTable(UINT nIDResource);
    HACCEL m_hAccelTable = nullptr;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnClose() override;
    void OnDestroy() override;
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

protected:
    CWndNative* CreateNative(QWidget* pParent) override;
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void RebuildMenuBar();
    void FillQtMenu(QMenu* menu, CMenu* data);
    DECLARE_MESSAGE_MAP()

    CView* m_pViewActive = nullptr;
    std::unique_ptr<CMenu> m_pMenu;
    CCreateContext* m_pCreateContext = nullptr;
    UINT m_nIDHelp = 0;
    CString m_strIdle;
    CString m_strTitle;
    DWORD m_dwDockStyle = 0;
    std::vector<CControlBar*> m_listControlBars;
};
