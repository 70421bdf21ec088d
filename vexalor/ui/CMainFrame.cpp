/*
 * Builds the main window's bars, feeds them the open project and carries the analysis worker's
 * calls over to the window's thread. OnCreate depends on its order: the dock bars exist before a
 * bar is docked, and the macro bar is placed by the rectangle of the already docked directory bar.
 * A worker call leaves through AfxSendMessageFromThread as a WM_VXL message and arrives at its
 * handler in the message map. Commands and closing first ask the browser tree whether they must
 * wait for a refresh.
 */
#include "vexalor/ui/CMainFrame.h"

#include "browsefile/vxlpriv.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/HelpWindow.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CrossThreadSend.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/CResourceException.h"
#include "vexalor/ui/CEDockBar.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CTextEditView.h"
#include "vexalor/ui/CVexalorApp.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_MESSAGE(WM_VXL_LOADRESULT, OnLoadAnalysisResult)
    ON_MESSAGE(WM_VXL_REFRESH, OnRefreshBrowser)
    ON_MESSAGE(WM_VXL_RUNWORK, OnRunWork)
    ON_MESSAGE(WM_VXL_ENDED, OnAnalysisThreadEnded)
    ON_COMMAND_RANGE(ID_VIEW_BROWSER, ID_VIEW_BROWSER, OnViewBar)
    ON_COMMAND_RANGE(ID_VIEW_MACROS, ID_VIEW_MACROS, OnViewBar)
    ON_COMMAND_RANGE(ID_VIEW_DIRECTORIES, ID_VIEW_DIRECTORIES, OnViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BROWSER, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_MACROS, OnUpdateViewBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DIRECTORIES, OnUpdateViewBar)
END_MESSAGE_MAP()

namespace {

// The 0 is the separator pane, where message text goes. OnCreate passes the count 4 as a literal,
// so a changed list needs that number changed as well.
const UINT kIndicators[] = {0, ID_INDICATOR_NUM, ID_INDICATOR_CAP, ID_INDICATOR_SCRL};

// The toolbar's entries (0: a separator); the pictures of bitmap 256 in the order of the buttons.
const UINT kButtons[] = {ID_FILE_NEW_PROJECT, ID_FILE_OPEN, ID_FILE_SAVE_PROJECT, 0, 57635, 57634, 57637, 0,
                         ID_VIEW_BROWSER, ID_VIEW_MACROS, ID_VIEW_DIRECTORIES, 0, ID_PROJECT_ANALYZE, ID_PROJECT_STOP,
                         ID_PROJECT_EXPORT, 0, ID_APP_ABOUT, ID_CONTEXT_HELP};

// The dock bars: id and style (side and the border toward the client area), in the order they are made.
constexpr std::pair<UINT, DWORD> kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, 0x2800},
    {AFX_IDW_DOCKBAR_LEFT, 0x1400},
    {AFX_IDW_DOCKBAR_RIGHT, 0x4100},
    {AFX_IDW_DOCKBAR_BOTTOM, 0x8200},
};

UINT BarOfCommand(UINT nID)
{
    switch (nID) {
    case ID_VIEW_BROWSER: return IDW_BROWSER_BAR;
    case ID_VIEW_MACROS: return IDW_MACRO_BAR;
    case ID_VIEW_DIRECTORIES: return IDW_DIR_BAR;
    default: return 0;
    }
}

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // F1 anywhere the keyboard is without a section of its own shows the guide's start.
    AfxSetHelpSection(this, "contents");
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, ID_VIEW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, 4))
        return -1;
    // The DockControlBar calls below look the dock bars up by id; if this came later they would
    // find none and leave the bars undocked without an error.
    EnableDocking(CBRS_ALIGN_ANY);

    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_VIEW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) || !m_wndToolBar.SetButtons(kButtons, int(std::size(kButtons))))
        return -1;
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
    m_wndToolBar.SetWindowText("Toolbar");
    // This gives the bar its dock context, and DockControlBar returns at once for a bar without
    // one, so it has to come before docking.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);

    if (!m_wndBrowser.Create(this, WS_CHILD | WS_VISIBLE | CBRS_LEFT, IDW_BROWSER_BAR)) return -1;
    // The mask clears the alignment bits (0xF000) so that a single side is set afterwards: 0x1400
    // becomes 0x0400, and CBRS_ALIGN_LEFT makes it 0x1400 again.
    m_wndBrowser.SetBarStyle((m_wndBrowser.GetBarStyle() & 0xFFFF0FFF) | CBRS_TOOLTIPS | CBRS_FLYBY |
                             CBRS_SIZE_DYNAMIC | CBRS_ALIGN_LEFT);
    m_wndBrowser.SetWindowText("Project Browser");
    m_wndBrowser.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndBrowser, AFX_IDW_DOCKBAR_LEFT);

    if (!m_wndMacroBar.Create(this, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM, IDW_MACRO_BAR))
        return -1;
    m_wndMacroBar.SetBarStyle((m_wndMacroBar.GetBarStyle() & 0xFFFF0FFF) | CBRS_TOOLTIPS | CBRS_FLYBY |
                              CBRS_SIZE_DYNAMIC | CBRS_ALIGN_BOTTOM);
    m_wndMacroBar.SetWindowText("Predefined Macros");
    m_wndMacroBar.EnableDocking(CBRS_ALIGN_ANY);

    if (!m_wndDirBar.Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM,
                            IDW_DIR_BAR))
        return -1;
    m_wndDirBar.SetBarStyle((m_wndDirBar.GetBarStyle() & 0xFFFF0FFF) | CBRS_TOOLTIPS | CBRS_FLYBY |
                            CBRS_SIZE_DYNAMIC | CBRS_ALIGN_BOTTOM);
    m_wndDirBar.SetWindowText("Include Directories");
    m_wndDirBar.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndDirBar, AFX_IDW_DOCKBAR_BOTTOM);
    // The macro bar goes first into the include-directory bar's row, so that
    // it shows beside it, sharing the row through one splitter.
    CRect dirs;
    m_wndDirBar.GetWindowRect(&dirs);
    dirs.right = dirs.left + 1;
    DockControlBar(&m_wndMacroBar, AFX_IDW_DOCKBAR_BOTTOM, &dirs);
    ShowControlBar(&m_wndMacroBar, FALSE, FALSE);
    // An edit of the include list marks the project as changed, but with no project open there is
    // nothing to mark.
    m_wndDirBar.SetModifiedHandler([] {
        if (CVexalorApp* app = VxlGetApp())
            if (app->IsProjectOpen()) app->SetModified(TRUE);
    });

    // The list belongs to the directory bar, a member of this frame, so the application's pointer
    // must not be used after the frame object is gone.
    if (CVexalorApp* app = VxlGetApp()) app->m_pDirList = m_wndDirBar.GetDirList();
    return 0;
}

void CMainFrame::EnableDocking(DWORD dwDockStyle)
{
    for (const auto& [id, style] : kDockBars) {
        // Sides that were not asked for, or already have a dock bar, are passed over, so a second
        // call adds just the missing ones. For the top bar 0x2800 & 0xF000 leaves 0x2000.
        if (!(dwDockStyle & style & CBRS_ALIGN_ANY) || GetControlBar(id)) continue;
        auto* dock = new CEDockBar;
        // The dock bar deletes itself when its window is destroyed, which is why no pointer to it
        // is kept here.
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, style | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, id)) {
            delete dock;
            AfxThrowResourceException();
        }
    }
    RecalcLayout();
}

// Finds the dock bar and leaves the docking to the overload below. With id 0 the bar's alignment
// chooses: the toolbar's CBRS_TOP matches the first table entry. If no dock bar is found, the bar
// stays as it is.
void CMainFrame::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (!pBar || !pBar->m_pDockContext) return;
    CDockBar* dock = nullptr;
    if (nDockBarID) {
        dock = dynamic_cast<CDockBar*>(GetControlBar(nDockBarID));
    } else {
        for (const auto& [id, style] : kDockBars)
            if ((pBar->GetBarStyle() & CBRS_ALIGN_ANY) == (style & CBRS_ALIGN_ANY)) {
                dock = dynamic_cast<CDockBar*>(GetControlBar(id));
                break;
            }
    }
    if (dock) DockControlBar(pBar, dock, lpRect);
}

void CMainFrame::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, const RECT* pRect)
{
    if (!pBar || !pDockBar) return;
    pBar->m_pDockSite = this;
    if (auto* dock = dynamic_cast<CEDockBar*>(pDockBar)) dock->DockControlBar(pBar, pRect);
    else CMDIFrameWnd::DockControlBar(pBar, pDockBar, pRect);
}

// TRUE reports the command as handled: the tree has taken it over with its parameters, and passing
// it on as well would run it during the refresh.
BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Commands wait for the browser's refresh under way: most change the
    // project or the tree it walks.
    if (m_wndBrowser.GetTree().DeferWhileRefreshing(this, WM_COMMAND, wParam, lParam)) return TRUE;
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

// A refused CloseProjectForExit leaves the window open. After consent the window is destroyed
// directly; the framework's OnClose runs only when there is no application object.
void CMainFrame::OnClose()
{
    if (m_wndBrowser.GetTree().DeferWhileRefreshing(this, WM_CLOSE, 0, 0)) return;
    CVexalorApp* app = VxlGetApp();
    if (!app) {
        CMDIFrameWnd::OnClose();
        return;
    }
    // Every question comes before anything closes; the framework's close
    // would ask the text windows answered No a second time.
    if (!app->CloseProjectForExit()) return;
    DestroyWindow();
}

void CMainFrame::OnActivateApp(BOOL bActive, DWORD dwThreadID)
{
    CMDIFrameWnd::OnActivateApp(bActive, dwThreadID);
    CMDIChildWnd* child = bActive ? MDIGetActive() : nullptr;
    if (auto* text = child ? dynamic_cast<CTextEditView*>(child->GetActiveView()) : nullptr) text->CheckFileSoon();
}

void CMainFrame::OnDestroy()
{
    // The workers call this window: they end before it goes.
    StopStatusTimer();
    if (CVexalorApp* app = VxlGetApp()) app->ReleaseAnalyses();
    // The include list goes to the profile while the bars are still whole:
    // they go with this object, past the point where their own end could.
    m_wndDirBar.GetDirList()->SaveToProfile();
    CMDIFrameWnd::OnDestroy();
}

// Shows the tree under pRoot, or clears everything for null. With a root, the directory bar is set
// only if the first child is of kind VXL_K_PROJECT, which is what makes the cast valid. The title
// is then left to SetTitleText.
void CMainFrame::SetProject(VxlNode* pRoot, BOOL bPush)
{
    m_wndBrowser.GetTree().FillTree(pRoot);
    if (!pRoot) {
        m_wndDirBar.GetDirList()->SetProject(nullptr, FALSE);
        // No project: the title names the program alone, not the closed project.
        CString name;
        if (!AfxLoadResourceString(IDS_APP_NAME, name)) name = "Vexalor";
        // SetTitle just stores the text; OnUpdateFrameTitle brings it into the caption.
        SetTitle(name);
        OnUpdateFrameTitle(TRUE);
        return;
    }
    VxlNode* project = pRoot->GetFirstChild();
    if (project && project->GetKind() == VXL_K_PROJECT)
        m_wndDirBar.SetProject(static_cast<VxlProject*>(project), bPush);
}

void CMainFrame::SetTitleText(LPCTSTR lpszText)
{
    if (!lpszText || !*lpszText) return;
    CString name;
    if (!AfxLoadResourceString(IDS_APP_NAME, name)) name = "Vexalor";
    SetTitle(name + " - [" + lpszText + "]");
    OnUpdateFrameTitle(TRUE);
}

// The flag is set before the text is fetched because GetMessageString reads it. With FALSE,
// IDS_IDLE then yields the framework's idle text; with TRUE, the tree's id yields the selected
// node's text.
void CMainFrame::SetNodeStatus(BOOL bSet)
{
    m_bNodeStatus = bSet;
    CString text;
    GetMessageString(bSet ? IDC_BROWSER_TREE : IDS_IDLE, text);
    SetMessageText(text);
}

void CMainFrame::ShowIdleText()
{
    CString text;
    GetMessageString(IDS_IDLE, text);
    SetMessageText(text);
}

// Chooses the status text in three ways: the framework's idle text while the node flag is off, the
// selected node's text for the browser's ids or for idle with the flag on, and the framework's
// text for other ids. An empty result falls back to the idle text.
void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    if (nID == IDS_IDLE && !m_bNodeStatus) {
        CMDIFrameWnd::GetMessageString(IDS_IDLE, rMessage);
        return;
    }
    if (nID == IDS_IDLE || nID == IDW_BROWSER_BAR || nID == IDC_BROWSER_TREE) {
        const_cast<CMainFrame*>(this)->m_wndBrowser.GetTree().GetSelectedNodeText(rMessage);
        if (rMessage.IsEmpty()) CMDIFrameWnd::GetMessageString(IDS_IDLE, rMessage);
        return;
    }
    // A message for another id ends the node display, so the next idle text is the framework's
    // until SetNodeStatus(TRUE). The cast is needed because the override is const.
    const_cast<CMainFrame*>(this)->m_bNodeStatus = FALSE;
    CMDIFrameWnd::GetMessageString(nID, rMessage);
    if (rMessage.IsEmpty()) CMDIFrameWnd::GetMessageString(IDS_IDLE, rMessage);
}

void CMainFrame::OnViewBar(UINT nID)
{
    // The last FALSE asks for the change at once instead of a delayed one.
    if (CControlBar* bar = GetControlBar(BarOfCommand(nID)))
        ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
}

void CMainFrame::OnUpdateViewBar(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(BarOfCommand(pCmdUI->m_nID));
    pCmdUI->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}

void CMainFrame::StartStatusTimer()
{
    // m_bTimer keeps a second call from setting the timer again. It records whether SetTimer
    // worked, so after a failure a later call tries once more.
    if (!m_bTimer && GetSafeHwnd()) m_bTimer = SetTimer(VXL_STATUS_TIMER, 500, nullptr) != 0;
}

void CMainFrame::StopStatusTimer()
{
    if (m_bTimer && GetSafeHwnd()) KillTimer(VXL_STATUS_TIMER);
    m_bTimer = FALSE;
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != VXL_STATUS_TIMER) {
        CMDIFrameWnd::OnTimer(nIDEvent);
        return;
    }
    CVexalorApp* app = VxlGetApp();
    CAnalysisThread* thread = app ? app->GetRunningAnalysis() : nullptr;
    // With no analysis running the status text is left alone.
    if (!thread) return;
    // A stop may reach a tool just before it starts its work and takes back older requests.
    if (thread->IsStopping()) thread->Stop();
    // No text shows as none, not as what the status bar held before.
    SetMessageText(thread->GetStatusText().value_or(std::string()).c_str());
}

// ---- the worker's side ---------------------------------------------------------------------

void CMainFrame::NotifyResult(const char* resultPath, uintptr_t moduleItem)
{
    // The path travels as a bare pointer, which holds because the send returns after the handler
    // has run. The tree item passes as an integer and is cast back in OnLoadAnalysisResult.
    AfxSendMessageFromThread(GetSafeHwnd(), WM_VXL_LOADRESULT, reinterpret_cast<WPARAM>(resultPath),
                             LPARAM(moduleItem));
}

void CMainFrame::RefreshTree() { AfxSendMessageFromThread(GetSafeHwnd(), WM_VXL_REFRESH, 0, 0); }

void CMainFrame::MessageBox(const char* text, unsigned style)
{
    const std::string copy = text ? text : "";
    RunOnUiThread([copy, style] { AfxMessageBox(copy.c_str(), style); });
}

// On the window's own thread the work runs directly. From a worker, the address of the caller's
// function object is sent and OnRunWork calls it in place, so the object has to live until the
// send returns.
void CMainFrame::RunOnUiThread(const std::function<void()>& work)
{
    if (AfxIsUiThread()) {
        work();
        return;
    }
    AfxSendMessageFromThread(GetSafeHwnd(), WM_VXL_RUNWORK, reinterpret_cast<WPARAM>(&work), 0);
}

void CMainFrame::ServiceUiCalls() { AfxProcessSentMessages(); }

LRESULT CMainFrame::OnLoadAnalysisResult(WPARAM wParam, LPARAM lParam)
{
    return m_wndBrowser.GetTree().LoadAnalysisResult(reinterpret_cast<const char*>(wParam),
                                                     reinterpret_cast<HTREEITEM>(lParam));
}

LRESULT CMainFrame::OnRefreshBrowser(WPARAM, LPARAM)
{
    CVexalorApp* app = VxlGetApp();
    // The analysis changed nothing the browser shows since it last showed
    // the project: the rebuild would walk every item to find it in place.
    if (app && app->GetRunningAnalysis() && app->GetRunningAnalysis()->IsShownTreeCurrent()) return 0;
    SetProject(app ? app->GetRoot() : nullptr, FALSE);
    return 0;
}

LRESULT CMainFrame::OnRunWork(WPARAM wParam, LPARAM)
{
    (*reinterpret_cast<const std::function<void()>*>(wParam))();
    return 0;
}

LRESULT CMainFrame::OnAnalysisThreadEnded(WPARAM, LPARAM)
{
    if (CVexalorApp* app = VxlGetApp()) app->ReapEndedAnalysis();
    return 0;
}
