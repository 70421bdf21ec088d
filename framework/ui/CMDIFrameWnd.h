#pragma once
// The multiple-document frame: its client area is the MDI client (over
// QMdiArea) holding the child frames. Commands go to the active child frame
// first (its view, its document), then to the main frame and the application;
// the active child's shared menu replaces the frame's own while it is active.

#include "framework/ui/CFrameWnd.h"

#include <memory>
#include <vector>

class CMDIChildWnd;
class QMdiSubWindow;

constexpr UINT MDITILE_VERTICAL = 0x0000;
constexpr UINT MDITILE_HORIZONTAL = 0x0001;

// The frame's own commands: MDI arrangement and moving between panes.
constexpr UINT ID_WINDOW_ARRANGE = 0xE131;
constexpr UINT ID_WINDOW_CASCADE = 0xE132;
constexpr UINT ID_WINDOW_TILE_HORZ = 0xE133;
constexpr UINT ID_NEXT_PANE = 0xE150;
constexpr UINT ID_PREV_PANE = 0xE151;
// The commands of the open windows listed at the end of the window menu.
constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
constexpr UINT AFX_IDM_LAST_MDICHILD = 0xFFFD;

class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDINext();
    void MDICascade();
    // Visible, not minimised children as non-overlapping tiles, rows of
    // equal height; hidden children stay hidden.
    void MDITile(int nType = MDITILE_VERTICAL);
    // Visible minimised children in rows along the bottom of the client.
    void MDIIconArrange();
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    // The active child frame, or this frame when there is none.
    CFrameWnd* GetActiveFrame();
    CDocument* GetActiveDocument() override;
    CWnd* GetMDIClient() const { return m_pMDIClient.get(); }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The window menu (the pop-up holding the arrangement commands) gets the
    // open windows appended before it opens, numbered, the active one checked.
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) override;
    // The shown child windows in the order the window menu lists them.
    std::vector<CMDIChildWnd*> GetWindowList() const;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    // The frame's menu while no child is active (also what SetMenu sets).
    BOOL SetMenu(CMenu* pMenu) override;

    // Called when the active child changes (menus follow it).
    virtual void OnUpdateFrameMenu(CMDIChildWnd* pActive);
    // OnUpdateFrameMenu for the active child, unless a hold is on.
    void FollowActiveChild();

    // While one lives, the menu and the active child are not followed window
    // by window (many windows closing at once); the last hold to end
    // follows them once. A null frame holds nothing.
    class MenuUpdateHold
    {
    public:
        explicit MenuUpdateHold(CMDIFrameWnd* frame);
        ~MenuUpdateHold();
        MenuUpdateHold(const MenuUpdateHold&) = delete;
        MenuUpdateHold& operator=(const MenuUpdateHold&) = delete;

    private:
        CMDIFrameWnd* m_frame;
    };

    // The panes the focus moves through (next pane, previous pane), in
    // order; by default the active child's view alone.
    virtual void GetPanes(std::vector<CWnd*>& panes);
    // Moves the focus to the next (or previous) pane after the one holding it.
    void MoveFocusToPane(BOOL bNext);

protected:
    void OnWindowCascade() { MDICascade(); }
    void OnWindowTile() { MDITile(); }
    void OnWindowArrange() { MDIIconArrange(); }
    void OnNextPane() { MoveFocusToPane(TRUE); }
    void OnPrevPane() { MoveFocusToPane(FALSE); }
    DECLARE_MESSAGE_MAP()

protected:
    std::unique_ptr<CWnd> m_pMDIClient;
    std::unique_ptr<CMenu> m_pDefaultMenu;
    CMDIChildWnd* m_pLastActive = nullptr;
    int m_menuHolds = 0;
    friend class CMDIChildWnd;
};

class CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;

    // A child frame inside the MDI frame's client area.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                const RECT& rect = CRect(0, 0, 400, 300), CMDIFrameWnd* pParentWnd = nullptr,
                CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) override;
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    void MDIDestroy() { DestroyWindow(); }
    // The menu shown in the main frame while this child is active (null: the frame's own).
    void SetSharedMenu(CMenu* pMenu);
    CMenu* GetSharedMenu() const { return m_pSharedMenu.get(); }

    BOOL DestroyWindow() override;
    virtual void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    QMdiSubWindow* SubWindow() const;

protected:
    CMDIFrameWnd* m_pMDIFrame = nullptr;
    std::unique_ptr<CMenu> m_pSharedMenu;
};
