/*
 * Answers the diagram symbols and the diagram-file dialogs on behalf of the application. Interface
 * pointers are cast back to the concrete diagram and symbol classes, and a failed cast ends the
 * request without a change. Edits run through the application's command manager, while opening and
 * creating diagrams goes to the application itself. SetNextDiagramOwner leaves an id in
 * m_nextOwner, which the next new state, class or module diagram takes over and clears, so it has
 * to be called before the diagram is created.
 */
#include "quilma/shell/ShellDiagramShell.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "quilma/commands/CmdSetPrincipal.h"
#include "quilma/commands/CmdTranslateToAttribute.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/MemberHandOffs.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/dialogs/CDlgShowHide.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CQuilmaApp.h"

namespace
{

// Gives null when no project is open, when the id is unknown and when the entity is not a
// QLMClass. The project is checked before the kernel is asked for the entity, and the IsKindOf
// test is what makes the static_cast valid.
QLMClass* ClassOf(CQuilmaApp& app, QLMKERNELID id)
{
    QLMKernelInterface& kernel = app.GetKernel();
    QLMProjectEntity* entity = kernel.GetProject() != nullptr ? kernel.GetEntity(id) : nullptr;
    return entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMClass)) ? static_cast<QLMClass*>(entity) : nullptr;
}

} // namespace

IGraficDoc* ShellDiagramShell::GetArchiveDocument(CArchive& ar)
{
    return CGraficDoc::FromArchive(ar);
}

void ShellDiagramShell::SelectPage(int page)
{
    if (auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd))
        if (CProjectBar* bar = frame->GetProjectBar())
            bar->SelectPage(page);
}

BOOL ShellDiagramShell::IsLiveDrag()
{
    return m_app.IsLiveDrag();
}

BOOL ShellDiagramShell::ChooseFont(LOGFONT& font, COLORREF& color)
{
    CFontDialog dialog(&font, CF_EFFECTS | CF_SCREENFONTS, nullptr, m_app.m_pMainWnd);
    // The starting colour must be set before DoModal so that the dialog opens with it. The
    // caller's colour is replaced only after IDOK.
    dialog.m_cf.rgbColors = color;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dialog.GetCurrentFont(&font);
    color = dialog.GetColor();
    return TRUE;
}

void ShellDiagramShell::CmdDelRelatieGrafica(CRelatieGrafica* line)
{
    DeletionCommands::DeleteRelationLine(m_app.GetCommandManager(), line);
}

BOOL ShellDiagramShell::ExecuteCommand(CmdCommand* command)
{
    return m_app.GetCommandManager().Execute(command) != 0 ? TRUE : FALSE;
}

std::vector<IGraficDoc*> ShellDiagramShell::GetOpenDocuments()
{
    std::vector<IGraficDoc*> documents;
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
        documents.push_back(diagram);
    return documents;
}

IGraficView* ShellDiagramShell::FindDiagramView(QLMKERNELID id)
{
    // The application returns a plain view; one that is not an IGraficView comes back as null.
    return dynamic_cast<IGraficView*>(m_app.FindDiagramView(id));
}

IGraficDoc* ShellDiagramShell::NewStateDiagram()
{
    return Owned(m_app.NewStateDiagram());
}

IGraficDoc* ShellDiagramShell::OpenStateDiagram(const CString& path)
{
    CDocument* document = m_app.OpenDocumentFile(path);
    // A result that stands for a request handled without a document is sorted out first, so it is
    // never put through the dynamic_cast.
    return CQuilmaApp::IsHandledWithoutDocument(document) ? nullptr : dynamic_cast<CGraficDoc*>(document);
}

CString ShellDiagramShell::GetDiskFileName(QLMKERNELID id)
{
    return m_app.GetDiskFileName(id);
}

void ShellDiagramShell::SetDiskFile(QLMKERNELID id, IGraficDoc* document)
{
    auto* diagram = dynamic_cast<CGraficDoc*>(document);
    // Records the file name without its folder, the form that OpenDiagramFile joins to the project
    // folder again.
    if (diagram != nullptr)
        m_app.SetDiskFile(id, AfxGetFileName(diagram->GetPathName()));
}

CString ShellDiagramShell::AskOpenFileName(const CString& fileName, const CString& filter)
{
    CFileDialog dialog(TRUE, nullptr, fileName, OFN_HIDEREADONLY, filter, m_app.m_pMainWnd);
    // A cancelled dialog gives an empty string, which OpenDiagramFile answers with null.
    return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

void ShellDiagramShell::ShowStopMessage(const CString& text)
{
    AfxMessageBox(text, MB_ICONSTOP);
}

BOOL ShellDiagramShell::AskYesNo(const CString& text)
{
    return AfxMessageBox(text, MB_YESNO) == IDYES ? TRUE : FALSE;
}

BOOL ShellDiagramShell::CmdNewAttribute(QLMKERNELID cls)
{
    return RunNewAttribute(m_app.GetCommandManager(), ClassOf(m_app, cls)) != 0 ? TRUE : FALSE;
}

BOOL ShellDiagramShell::CmdNewMethod(QLMKERNELID cls)
{
    return RunNewMethod(m_app.GetCommandManager(), ClassOf(m_app, cls)) != 0 ? TRUE : FALSE;
}

BOOL ShellDiagramShell::CmdSetPrincipal(CObiectGrafic* box, IGraficDoc* document)
{
    auto* symbol = dynamic_cast<COMTClass*>(box);
    auto* diagram = dynamic_cast<CGraficDoc*>(document);
    if (symbol == nullptr || diagram == nullptr)
        return FALSE;
    // The leading :: is needed because inside this class the plain name means this method and
    // hides the command class. The command is not kept here, since ExecuteOrFree takes charge of
    // it.
    return m_app.GetCommandManager().ExecuteOrFree(new ::CmdSetPrincipal(symbol, diagram)) != 0 ? TRUE : FALSE;
}

void ShellDiagramShell::ShowInProperties(CObjectWithProperties* object)
{
    m_app.GetPropertiesObject().Refresh(object);
}

// Gives a newly made diagram the waiting owner's id and refreshes its frame titles. With
// SetNextDiagramOwner(7), the next diagram passed here gets element id 7 and the one after it
// keeps its own.
IGraficDoc* ShellDiagramShell::Owned(CGraficDoc* document)
{
    const QLMKERNELID owner = m_nextOwner;
    // Cleared before the document is tested, so a creation that failed also uses up the owner and
    // cannot pass it to a later, unrelated diagram.
    m_nextOwner = 0;
    if (document != nullptr && owner != 0)
    {
        document->SetElementId(owner);
        CQuilmaApp::UpdateFrameTitles(document);
    }
    return document;
}

IGraficDoc* ShellDiagramShell::OpenDiagramFile(const CString& path)
{
    if (path.IsEmpty())
        return nullptr;
    // A path without a slash is taken as lying in the project folder: "main" is joined to that
    // folder, while "sub/main" is used as it stands.
    const CString full = path.Find('/') < 0 ? AfxPathJoin(m_app.GetKernel().GetProjectDir(), path) : path;
    CDocument* document = m_app.OpenDocumentFile(full);
    return CQuilmaApp::IsHandledWithoutDocument(document) ? nullptr : dynamic_cast<CGraficDoc*>(document);
}

IGraficDoc* ShellDiagramShell::NewClassDiagram()
{
    return Owned(m_app.NewClassDiagram());
}

IGraficDoc* ShellDiagramShell::OpenClassDiagram(const CString& path)
{
    return OpenDiagramFile(path);
}

IGraficDoc* ShellDiagramShell::NewModuleDiagram()
{
    return Owned(m_app.NewModuleDiagram());
}

IGraficDoc* ShellDiagramShell::NewObjectDiagram()
{
    return m_app.NewObjectDiagram();
}

IGraficDoc* ShellDiagramShell::NewUseCaseDiagram()
{
    return m_app.NewUseCaseDiagram();
}

IGraficDoc* ShellDiagramShell::OpenObjectDiagram(const CString& path)
{
    return OpenDiagramFile(path);
}

IGraficDoc* ShellDiagramShell::OpenUseCaseDiagram(const CString& path)
{
    return OpenDiagramFile(path);
}

IGraficDoc* ShellDiagramShell::OpenModuleDiagram(const CString& path)
{
    return OpenDiagramFile(path);
}

std::vector<IGraficView*> ShellDiagramShell::GetChildDiagramViews(QLMKERNELID id)
{
    std::vector<IGraficView*> views;
    // An id of 0 names no element, so it is never compared with the diagrams' parent ids.
    if (id == 0)
        return views;
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
    {
        if (diagram->GetParentElementId() != id)
            continue;
        POSITION position = diagram->GetFirstViewPosition();
        // Each matching diagram contributes at most its first view, so a diagram with several
        // windows is listed once. A diagram without views adds nothing.
        if (auto* view = dynamic_cast<IGraficView*>(position != nullptr ? diagram->GetNextView(position) : nullptr))
            views.push_back(view);
    }
    return views;
}

// Deletes the diagram's contents as one command over a full selection, rather than removing
// symbols directly. FALSE means that the view has no diagram or that the deletion did not run.
BOOL ShellDiagramShell::EmptyDiagram(IGraficView* view)
{
    auto* diagram = view != nullptr ? dynamic_cast<CGraficDoc*>(view->GetDocument()) : nullptr;
    if (diagram == nullptr)
        return FALSE;
    diagram->SelectAll(view, nullptr);
    // Nothing selected after SelectAll means there is nothing to delete; that counts as success,
    // and no command reaches the manager.
    if (diagram->GetSelectionList().empty())
        return TRUE;
    CommandManager& manager = m_app.GetCommandManager();
    return DeletionCommands::RunDeletion(manager, DeletionCommands::MakeDeleteSelection(diagram, view, 1, manager)) != 0
               ? TRUE
               : FALSE;
}

void ShellDiagramShell::CloseDiagram(IGraficView* view)
{
    auto* diagram = view != nullptr ? dynamic_cast<CGraficDoc*>(view->GetDocument()) : nullptr;
    // Closing is itself run as a command, so it goes through the same manager as the deletions.
    if (diagram != nullptr)
        DeletionCommands::RunDeletion(m_app.GetCommandManager(), DeletionCommands::MakeCloseDocument(diagram));
}

BOOL ShellDiagramShell::EmptyAndCloseDiagram(IGraficView* view)
{
    // The order matters: the diagram is closed only after its contents were deleted, and a
    // deletion that fails leaves it open.
    if (!EmptyDiagram(view))
        return FALSE;
    CloseDiagram(view);
    return TRUE;
}

BOOL ShellDiagramShell::ShowClients(QLMKERNELID id, CObiectGrafic* symbol)
{
    QLMKernelInterface& kernel = m_app.GetKernel();
    QLMProjectEntity* entity = kernel.GetProject() != nullptr ? kernel.GetEntity(id) : nullptr;
    // TRUE lets the caller go on as if the dialog had been accepted, since there is nothing to
    // show for this id.
    if (entity == nullptr)
        return TRUE;
    DLGClients dialog(entity, symbol, m_app.m_pMainWnd);
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

BOOL ShellDiagramShell::IsRecording()
{
    return m_app.GetCommandManager().IsRecording() != 0 ? TRUE : FALSE;
}

BOOL ShellDiagramShell::CmdTranslateToAttribute(CObiectGrafic* line, IGraficDoc* document)
{
    auto* diagram = dynamic_cast<CGraficDoc*>(document);
    if (line == nullptr || diagram == nullptr)
        return FALSE;
    CommandManager& manager = m_app.GetCommandManager();
    // As in CmdSetPrincipal, the :: picks the command class over the method of the same name.
    return manager.ExecuteOrFree(new ::CmdTranslateToAttribute(line, diagram, manager)) != 0 ? TRUE : FALSE;
}

void ShellDiagramShell::ShowHideEntities(IGraficDoc* document)
{
    auto* diagram = dynamic_cast<CGraficDoc*>(document);
    if (diagram == nullptr)
        return;
    CDlgShowHide dialog(diagram, AfxGetMainWnd());
    dialog.DoModal();
}
