#include "quilma/shell/ShellVcProject.h"

#include "quilma/codegen/CLWManager.h"
#include "framework/ui/CDocument.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/codegen/ui/CDlgClassWizard.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"

namespace
{
// Whether the view still belongs to an open document.
bool IsViewOfOpenDocument(CView* view)
{
    auto* app = dynamic_cast<CQuilmaApp*>(AfxGetApp());
    if (app == nullptr)
        return false;
    for (CDocument* document : app->GetOpenDocuments())
        for (POSITION p = document->GetFirstViewPosition(); p != nullptr;)
            if (document->GetNextView(p) == view)
                return true;
    return false;
}
} // namespace

BOOL ShellVcProject::IsProjectAttached()
{
    return CLWManager::HasInstance() && CLWManager::GetInstance()->IsProjectAttached();
}

void ShellVcProject::AttachProject(CGraficDoc* classDiagram)
{
    CLWManager::GetInstance()->AttachProject(classDiagram);
}

void ShellVcProject::UpdateCodeFromModel()
{
    CLWManager::GetInstance()->UpdateCodeFromModel();
}

void ShellVcProject::ReloadProject()
{
    // The reload redraws the object diagram and may change the module uses
    // other diagrams show, each of which would come forward: the window the
    // command came from, with its menu, is put back in front.
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    CMDIChildWnd* child = frame != nullptr ? frame->MDIGetActive() : nullptr;
    CView* view = child != nullptr ? child->GetActiveView() : nullptr;
    CLWManager::GetInstance()->ReloadProject();
    CMDIChildWnd* now = frame != nullptr ? frame->MDIGetActive() : nullptr;
    if (view == nullptr || now == child || !IsViewOfOpenDocument(view))
        return;
    frame->MDIActivate(child);
    frame->SetupToolsForView(view);
}

void ShellVcProject::ChangeProjectPath()
{
    CLWManager::GetInstance()->ChangeProjectPath();
}

void ShellVcProject::RunClassWizard()
{
    CDlgClassWizard dialog(nullptr);
    dialog.DoModal();
    // The boxes that grew by the handlers and variables added make room.
    if (!CLWManager::HasInstance())
        return;
    if (CGraficDoc* diagram = CLWManager::FindOpenDiagram(CLWManager::GetInstance()->GetClassDiagramId()))
    {
        diagram->SettlePlacement();
        diagram->UpdateAllViews(0);
    }
}
