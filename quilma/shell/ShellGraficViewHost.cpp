/*
 * Lets diagram views reach the main frame, the overview window, the dialogs and the application
 * without knowing them. Calls that need a window look it up each time and quietly do nothing when
 * it is absent. The refresh flag lives in the application and is consumed by reading it.
 */
#include "quilma/shell/ShellGraficViewHost.h"

#include "framework/ui/CDocument.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/dialogs/CDlgShowStereotypedMembers.h"
#include "quilma/dialogs/CZoomBox.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/COverview.h"
#include "quilma/shell/CQuilmaApp.h"

// The cast turns a null or foreign main window into null, and the handle test drops a frame object
// whose window does not exist.
CMainFrame* ShellGraficViewHost::MainFrame() const
{
    auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
    return frame != nullptr && frame->GetSafeHwnd() ? frame : nullptr;
}

void ShellGraficViewHost::SetupToolsForView(CGraficView* view)
{
    if (CMainFrame* frame = MainFrame())
        frame->SetupToolsForView(view);
}

void ShellGraficViewHost::SelectZoomEntry(int entry)
{
    CMainFrame* frame = MainFrame();
    CZoomBox* box = frame != nullptr ? frame->GetZoomBox() : nullptr;
    if (box != nullptr && box->GetSafeHwnd())
        box->SetCurSel(entry);
}

void ShellGraficViewHost::AttachOverview(CGraficView* view)
{
    if (COverview* overview = COverview::GetInstance())
        overview->SetView(view);
}

void ShellGraficViewHost::UpdateOverview(CGraficView* view)
{
    COverview* overview = COverview::GetInstance();
    // Another view may have been attached since, and the overview's frame must not follow this
    // view's scrolling then.
    if (overview != nullptr && overview->GetView() == view && overview->GetSafeHwnd() != nullptr)
        overview->UpdateVisibleRect();
}

BOOL ShellGraficViewHost::OpenModuleDiagram(const char* path)
{
    IDiagramShell* shell = GetDiagramShell();
    return shell != nullptr && path != nullptr && shell->OpenModuleDiagram(path) != nullptr ? TRUE : FALSE;
}

void ShellGraficViewHost::PreparePrintDialog(CPrintInfo* info)
{
    if (info != nullptr && info->m_pPD != nullptr)
        m_app.DoPrintDialog(info->m_pPD);
}

BOOL ShellGraficViewHost::TakeRefreshPending()
{
    // Reading clears the flag: after one TRUE the next call gives FALSE until it is set again.
    const BOOL pending = m_app.m_refreshPending;
    m_app.m_refreshPending = FALSE;
    return pending;
}

void ShellGraficViewHost::ShowStereotypeSheet()
{
    if (CMainFrame* frame = MainFrame())
        frame->OnStereotypeManager();
}

BOOL ShellGraficViewHost::ShowStereotypedMembers(const std::vector<QLMMember*>& members)
{
    CDlgShowStereotypedMembers dialog(MainFrame());
    for (QLMMember* member : members)
        dialog.GetMembers().Add(member);
    return dialog.DoModal() == IDOK;
}
