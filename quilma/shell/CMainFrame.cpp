#include "quilma/shell/CMainFrame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace
{
BOOL g_fullScreen = FALSE;
}

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle, LPCTSTR lpszProjectName)
{
    SetProjectName(lpszProjectName);
    OnUpdateFrameTitle(bAddToTitle);
}

void CMainFrame::SetProjectName(LPCTSTR lpszProjectName)
{
    m_hasProjectName = lpszProjectName != nullptr;
    m_projectName = lpszProjectName ? lpszProjectName : "";
}

void CMainFrame::SetupToolsForView(CView*) {}
void CMainFrame::BeginDiagramScan() {}
CGraficDoc* CMainFrame::FindNextDiagram(QLMKERNELID) { return nullptr; }
CView* CMainFrame::FindDiagramView(QLMKERNELID) { return nullptr; }
CView* CMainFrame::FindSymbolView(QLMKERNELID) { return nullptr; }
void CMainFrame::SetProgress(int) {}
void CMainFrame::SetStatusText(LPCTSTR lpszText) { SetMessageText(lpszText); }
CStatusBar* CMainFrame::GetStatusBar() const { return nullptr; }
CEditToolBar* CMainFrame::GetStandardToolBar() const { return nullptr; }
CFlatToolBar* CMainFrame::GetToolsToolBar() const { return nullptr; }
CFlatToolBar* CMainFrame::GetFormatToolBar() const { return nullptr; }
CFlatToolBar* CMainFrame::GetTextToolBar() const { return nullptr; }
CFlatToolBar* CMainFrame::GetFullScreenToolBar() const { return nullptr; }
CZoomBox* CMainFrame::GetZoomBox() const { return nullptr; }
COutputBar* CMainFrame::GetOutputBar() const { return nullptr; }
COstrel* CMainFrame::GetOutputCtrl() const { return nullptr; }
void CMainFrame::ShowOutputBar(BOOL) {}
CProjectBar* CMainFrame::GetProjectBar() const { return nullptr; }
CPraxtel* CMainFrame::GetPropertiesGrid() const { return nullptr; }
void CMainFrame::OnToggleFullScreen() { g_fullScreen = !g_fullScreen; }
BOOL CMainFrame::IsFullScreen() { return g_fullScreen; }
void CMainFrame::OnVerifyModel() {}
void CMainFrame::GetMessageString(UINT nID, CString& rMessage) const { CMDIFrameWnd::GetMessageString(nID, rMessage); }
BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) { return CMDIFrameWnd::OnNotify(wParam, lParam, pResult); }
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CMDIFrameWnd::OnCreate(lpCreateStruct); }
