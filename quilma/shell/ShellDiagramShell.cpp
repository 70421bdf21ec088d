#include "quilma/shell/ShellDiagramShell.h"

#include "framework/core/PathUtil.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "quilma/commands/CmdSetPrincipal.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/MemberHandOffs.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/shell/CQuilmaApp.h"

namespace
{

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

void ShellDiagramShell::SelectPage(int)
{
    // The project bar's pages come with the project bar.
}

BOOL ShellDiagramShell::IsLiveDrag()
{
    return m_app.IsLiveDrag();
}

BOOL ShellDiagramShell::ChooseFont(LOGFONT& font, COLORREF& color)
{
    CFontDialog dialog(&font, CF_EFFECTS | CF_SCREENFONTS, nullptr, m_app.m_pMainWnd);
    dialog.m_cf.rgbColors = color;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    dialog.GetCurrentFont(&font);
    color = dialog.GetColor();
    return TRUE;
}

void ShellDiagramShell::CmdDelRelatieGrafica(CRelatieGrafica* line)
{
    DeletionCommands::RunDeletion(m_app.GetCommandManager(), DeletionCommands::MakeDeleteRelationLine(line));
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
    return dynamic_cast<IGraficView*>(m_app.FindDiagramView(id));
}

IGraficDoc* ShellDiagramShell::NewStateDiagram()
{
    return m_app.NewStateDiagram();
}

IGraficDoc* ShellDiagramShell::OpenStateDiagram(const CString& path)
{
    CDocument* document = m_app.OpenDocumentFile(path);
    return CQuilmaApp::IsHandledWithoutDocument(document) ? nullptr : dynamic_cast<CGraficDoc*>(document);
}

CString ShellDiagramShell::GetDiskFileName(QLMKERNELID id)
{
    return m_app.GetDiskFileName(id);
}

void ShellDiagramShell::SetDiskFile(QLMKERNELID id, IGraficDoc* document)
{
    auto* diagram = dynamic_cast<CGraficDoc*>(document);
    if (diagram != nullptr)
        m_app.SetDiskFile(id, AfxGetFileName(diagram->GetPathName()));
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
    return m_app.GetCommandManager().ExecuteOrFree(new ::CmdSetPrincipal(symbol, diagram)) != 0 ? TRUE : FALSE;
}

void ShellDiagramShell::ShowInProperties(CObjectWithProperties* object)
{
    m_app.GetPropertiesObject().Refresh(object);
}
