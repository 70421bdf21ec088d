#pragma once
// The analyser's main window: the status bar, the toolbar and the three bars
// (project browser, predefined macros, include directories). It shows the
// open project in its title, the selected entity in the status bar, and is
// the window side of an analysis: the worker's calls run here while it waits.

#include "framework/ui/CMDIFrameWnd.h"
#include "vexalor/engine/AnalyserPorts.h"
#include "vexalor/ui/CBrowserWnd.h"
#include "vexalor/ui/CDirWnd.h"
#include "vexalor/ui/CEToolBar.h"
#include "vexalor/ui/CMacroWnd.h"
#include "vexalor/ui/IEDockSite.h"

class VxlNode;

// The worker's messages and the frame's own.
constexpr UINT WM_VXL_LOADRESULT = 0x8000;   // WM_APP
constexpr UINT WM_VXL_REFRESH = 0x8001;      // WM_APP+1
constexpr UINT WM_VXL_RUNWORK = 0x8002;      // runs a worker's call on this thread
constexpr UINT WM_VXL_ENDED = 0x8003;        // an ended worker can be joined
// The timer that shows the worker's status.
constexpr UINT_PTR VXL_STATUS_TIMER = 0x8000;

class CMainFrame : public CMDIFrameWnd, public IAnalyserHost, public IEDockSite
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    // Back in front: the active text window checks whether its file was changed meanwhile.
    void OnActivateApp(BOOL bActive, DWORD dwThreadID) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void GetMessageString(UINT nID, CString& rMessage) const override;

    // The docking library's dock bars (CEDockBar) on the given sides, made
    // in the order top, left, right, bottom.
    void EnableDocking(DWORD dwDockStyle);
    // Docks through the library's dock bar of the id (0: the first, in that
    // order, whose side is the bar's alignment), at the screen rectangle or
    // in a new last row.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, const RECT* pRect) override;

    void SetProject(VxlNode* pRoot, BOOL bPush);
    void SetTitleText(LPCTSTR lpszText);
    // The status bar's idle text (the selected node's text where that shows).
    void ShowIdleText();
    void SetNodeStatus(BOOL bSet);
    BOOL GetNodeStatus() const { return m_bNodeStatus; }
    // The status timer runs while an analysis does.
    void StartStatusTimer();
    void StopStatusTimer();

    CBrowserWnd& GetBrowser() { return m_wndBrowser; }
    CDirWnd& GetDirBar() { return m_wndDirBar; }
    CMacroWnd& GetMacroBar() { return m_wndMacroBar; }
    CStatusBar& GetStatusBar() { return m_wndStatusBar; }
    CEToolBar& GetToolBar() { return m_wndToolBar; }

    // The worker's side (called on the worker thread).
    void NotifyResult(const char* resultPath, uintptr_t moduleItem) override;
    void RefreshTree() override;
    void MessageBox(const char* text, unsigned style) override;
    void RunOnUiThread(const std::function<void()>& work) override;
    void ServiceUiCalls() override;

    LRESULT OnLoadAnalysisResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshBrowser(WPARAM wParam, LPARAM lParam);
    LRESULT OnRunWork(WPARAM wParam, LPARAM lParam);
    LRESULT OnAnalysisThreadEnded(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void OnViewBar(UINT nID);
    void OnUpdateViewBar(CCmdUI* pCmdUI);

    CDirWnd m_wndDirBar;
    CStatusBar m_wndStatusBar;
    CEToolBar m_wndToolBar;
    CBrowserWnd m_wndBrowser;
    CMacroWnd m_wndMacroBar;
    BOOL m_bNodeStatus = FALSE;
    BOOL m_bTimer = FALSE;
};
