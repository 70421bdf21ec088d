/*
 * Gives the import its user interface: questions and messages, output lines, and the diagrams it
 * creates, fills and lays out. The import sees documents, views and symbols as opaque handles,
 * which small helpers here turn back into real pointers; a null handle makes a call do nothing or
 * return null. Two pieces of state last between calls: the hold on diagram layouts and the list of
 * collected model messages. Layout after an import first works out which open diagrams were
 * reached, then arranges or refreshes just those.
 */
#include "quilma/shell/ShellImportWindows.h"

#include "framework/ui/CDocument.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/ModalHook.h"
#include "quilma/commands/CmdSetPrincipal.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CYesNoYesToAll.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/diagrams/OwnedEntities.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/MainFrameCalls.h"
#include "quilma/shell/ShellKernelApplication.h"

namespace
{

// Document handles are made from a CDocument pointer, as in NewClassDiagram, so the way back goes
// through CDocument before stepping down to CGraficDoc. Neither cast checks the type at run time,
// so a handle to another kind of document must not come in. Null stays null.
CGraficDoc* DocumentOf(ImportDocument document)
{
    return static_cast<CGraficDoc*>(static_cast<CDocument*>(document));
}

CView* ViewOf(ImportView view)
{
    return static_cast<CView*>(view);
}

CObiectGrafic* SymbolOf(ImportSymbol symbol)
{
    return static_cast<CObiectGrafic*>(symbol);
}

CView* FirstView(CDocument* document)
{
    if (document == nullptr)
        return nullptr;
    POSITION pos = document->GetFirstViewPosition();
    return pos != nullptr ? document->GetNextView(pos) : nullptr;
}

// Places the class with its box's corner on the client point.
void PlaceAtClientPoint(CView* view, QLMKERNELID cls, CPoint point)
{
    // Only class diagram views can place a class; for another view, or null, nothing happens.
    auto* classView = dynamic_cast<CClassDiagView*>(view);
    if (classView == nullptr)
        return;
    // The point is a by-value copy, so converting it in place to screen coordinates for
    // PlaceClassEntity leaves the caller's point alone.
    static_cast<CWnd*>(classView)->ClientToScreen(&point);
    classView->PlaceClassEntity(cls, point);
}

} // namespace

ShellImportWindows::ShellImportWindows(CQuilmaApp& app) : m_app(app) {}

void ShellImportWindows::SetProgress(int percent)
{
    BusyWork::SetProgress(percent);
}

void ShellImportWindows::ShowMessage(const CString& text)
{
    AfxMessageBox(text, MB_OK);
}

bool ShellImportWindows::AskOkCancel(const CString& text)
{
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK;
}

bool ShellImportWindows::AskYesNo(const CString& text)
{
    return AfxMessageBox(text, MB_YESNO) == IDYES;
}

int ShellImportWindows::AskYesNoYesToAll(const CString& text)
{
    CYesNoYesToAll question(text, m_app.m_pMainWnd);
    // Just Yes and Yes to all are passed on; closing or cancelling the dialog counts as No as
    // well.
    const INT_PTR answer = question.DoModal();
    // A dialog that could not be shown answers No rather than asking forever.
    return answer == CYesNoYesToAll::kAnswerYes || answer == CYesNoYesToAll::kAnswerYesToAll ? int(answer)
                                                                                           : CYesNoYesToAll::kAnswerNo;
}

void ShellImportWindows::AddOutputInformation(const CString& text)
{
    QlmAddOutputInformation(m_app.m_pMainWnd, text, 0, 0);
}

void ShellImportWindows::CollectModelMessages(bool on)
{
    // While collecting is on, the kernel application holds a pointer to this object's own list and
    // appends messages there instead of showing them. Collecting must therefore be switched off
    // before this object goes away. Switching it on or off does not empty the list.
    if (auto* kernelApp = dynamic_cast<ShellKernelApplication*>(m_app.GetKernel().GetApplication()))
        kernelApp->SetMessageSink(on ? &m_modelMessages : nullptr);
}

std::vector<CString> ShellImportWindows::TakeModelMessages()
{
    std::vector<CString> taken;
    // The swap leaves an empty list at the same address, so a sink that is still installed stays
    // valid and the next call returns just the messages that came later.
    taken.swap(m_modelMessages);
    return taken;
}

ImportDocument ShellImportWindows::NewClassDiagram()
{
    return static_cast<CDocument*>(m_app.NewClassDiagram());
}

void ShellImportWindows::SetElementId(ImportDocument document, QLMKERNELID id)
{
    if (CGraficDoc* diagram = DocumentOf(document))
        diagram->SetElementId(id);
}

void ShellImportWindows::SetParentElementId(ImportDocument document, QLMKERNELID id)
{
    if (CGraficDoc* diagram = DocumentOf(document))
        diagram->SetParentElementId(id);
}

void ShellImportWindows::SetDiskFile(QLMKERNELID id, ImportDocument document)
{
    if (CGraficDoc* diagram = DocumentOf(document))
        m_app.SetDiskFile(id, diagram->GetPathName());
}

void ShellImportWindows::UpdateFrameTitle(ImportDocument document)
{
    if (CGraficDoc* diagram = DocumentOf(document))
        CQuilmaApp::UpdateFrameTitles(diagram);
}

void ShellImportWindows::HideMemberGroups(ImportDocument document)
{
    CGraficDoc* diagram = DocumentOf(document);
    // A document without class display settings is left as it is.
    CClassGraphicalInfo* info = diagram != nullptr ? diagram->GetClassGraphicalInfo() : nullptr;
    if (info == nullptr)
        return;
    info->SetPublicAttributes(0);
    info->SetProtectedAttributes(0);
    info->SetPrivateAttributes(0);
    info->SetPublicMethods(0);
    info->SetProtectedMethods(0);
    info->SetPrivateMethods(0);
}

ImportView ShellImportWindows::FindModuleView(QLMKERNELID module)
{
    return m_app.FindDiagramView(module);
}

ImportView ShellImportWindows::GetFirstView(ImportDocument document)
{
    return FirstView(DocumentOf(document));
}

ImportDocument ShellImportWindows::GetDocument(ImportView view)
{
    // A view on something other than a diagram gives null. The step back up to CDocument matters,
    // because DocumentOf starts from that type.
    return view != nullptr ? static_cast<CDocument*>(dynamic_cast<CGraficDoc*>(ViewOf(view)->GetDocument()))
                           : nullptr;
}

ImportSymbol ShellImportWindows::FindSymbolOnDocument(ImportDocument document, QLMKERNELID id)
{
    CGraficDoc* diagram = DocumentOf(document);
    return diagram != nullptr ? diagram->FindSymbolOf(id) : nullptr;
}

void ShellImportWindows::PlaceClassEntity(ImportView view, QLMKERNELID cls)
{
    if (view == nullptr)
        return;
    // The class box gets its corner, not its middle, at the centre of the visible area: a client
    // area of 800 by 600 gives the point (400, 300).
    CRect client;
    ViewOf(view)->GetClientRect(&client);
    PlaceAtClientPoint(ViewOf(view), cls, client.CenterPoint());
}

void ShellImportWindows::SetPrincipal(ImportSymbol symbol)
{
    // The principal class is set through a command, which needs both a class box and its document.
    // ExecuteOrFree takes over the new command, so it is not deleted here.
    auto* box = dynamic_cast<COMTClass*>(SymbolOf(symbol));
    if (box == nullptr || box->GetDocument() == nullptr)
        return;
    m_app.GetCommandManager().ExecuteOrFree(new CmdSetPrincipal(box, box->GetDocument()));
}

ImportSymbol ShellImportWindows::FindSymbol(QLMKERNELID id)
{
    return m_app.FindSymbol(id);
}

void ShellImportWindows::RemoveSymbol(ImportSymbol symbol)
{
    CObiectGrafic* removed = SymbolOf(symbol);
    if (removed == nullptr)
        return;
    // The symbol is prepared while it is still in its document, and the document is asked for
    // afterwards; a symbol without one skips the removal but is still registered for reclaiming.
    removed->PrepareToDelete();
    if (IGraficDoc* document = removed->GetDocument())
        document->RemoveObject(removed);
    // The command that drew it may still hold it.
    GarbageCollector::GetInstance()->Register(removed);
}

void ShellImportWindows::HoldDiagramLayouts(bool hold)
{
    // Holds do not nest. A second true builds the new hold before the old one is released, so
    // there is no gap, and a single false then ends it.
    if (hold)
        m_layoutHold = std::make_unique<CGraficDoc::RelayoutHold>();
    else
        m_layoutHold.reset();
}

void ShellImportWindows::ArrangeDiagram(ImportDocument document)
{
    if (CGraficDoc* diagram = DocumentOf(document))
        diagram->OnArrangeDiagram();
}

std::vector<CGraficDoc*> ShellImportWindows::ReachedDiagrams(const std::set<QLMKERNELID>& touchedModules,
                                                              const std::set<QLMKERNELID>& classes) const
{
    std::set<QLMKERNELID> elements = touchedModules;
    QLMKernelInterface& kernel = m_app.GetKernel();
    for (QLMKERNELID module : touchedModules)
    {
        // The owner joins the set one level up, so a diagram of the enclosing module counts as
        // reached too. With module 12 owned by 5, the set becomes {5, 12}; an owner id of 0 adds
        // nothing.
        if (const QLMKERNELID owner = kernel.GetOwner(module))
            elements.insert(owner);
    }
    std::vector<CGraficDoc*> reached;
    for (CGraficDoc* diagram : m_app.GetOpenDiagrams())
    {
        // The cheap element test comes first; the classes are searched only when it fails, and the
        // search stops at the first one shown. A diagram is thus added once, however many classes
        // it shows.
        bool shows = elements.count(diagram->GetElementId()) != 0;
        for (auto cls = classes.begin(); !shows && cls != classes.end(); ++cls)
            shows = diagram->FindSymbolOf(*cls) != nullptr;
        if (shows)
            reached.push_back(diagram);
    }
    return reached;
}

void ShellImportWindows::ArrangeDiagrams(const std::set<QLMKERNELID>& touchedModules,
                                         const std::set<QLMKERNELID>& classes)
{
    for (CGraficDoc* diagram : ReachedDiagrams(touchedModules, classes))
        diagram->OnArrangeDiagram();
}

void ShellImportWindows::Relayout(const std::set<QLMKERNELID>& touchedModules, const std::set<QLMKERNELID>& classes)
{
    // Built once, ahead of the loop, and shared by the reached diagrams. Unlike ArrangeDiagrams,
    // this brings diagrams up to date with the model and redraws them, without calling the arrange
    // command.
    const OwnedEntities owned(m_app.GetKernel());
    for (CGraficDoc* diagram : ReachedDiagrams(touchedModules, classes))
    {
        diagram->UpdateFromModel(owned);
        diagram->UpdateAllViews(0);
    }
}

ImportDocument ShellImportWindows::NewModuleDiagram()
{
    return static_cast<CDocument*>(m_app.NewModuleDiagram());
}

void ShellImportWindows::RegisterDiagramEntity(ImportDocument document)
{
    if (CGraficDoc* diagram = DocumentOf(document))
        diagram->GetDiagramEntity();
}

void ShellImportWindows::LayoutAllDiagrams()
{
    m_app.LayoutAllDiagrams();
}

void ShellImportWindows::LayoutAllDiagramsWithProgress(const std::function<void(int)>& progress)
{
    m_app.LayoutAllDiagrams(progress);
}

// The application lists reported files on the files page as the model's own
// reports do.
void ShellImportWindows::AddHeaderFile(const CString& fileName, QLMProjectEntity* entity)
{
    // Without a kernel application the report is dropped.
    if (IKernelApplication* application = m_app.GetKernel().GetApplication())
        application->ReportHeaderFile(fileName, entity);
}

void ShellImportWindows::AddSourceFile(const CString& fileName, QLMProjectEntity* entity)
{
    if (IKernelApplication* application = m_app.GetKernel().GetApplication())
        application->ReportSourceFile(fileName, entity);
}

CGraficDoc* ShellImportWindows::MakeModuleClassDiagram(QLMKERNELID module)
{
    CGraficDoc* diagram = m_app.NewClassDiagram();
    if (diagram == nullptr)
        return nullptr;
    diagram->SetElementId(module);
    diagram->SetParentElementId(m_app.GetKernel().GetRootModule());
    // The file entry takes the path the new document already has. The upcast makes the kind of
    // handle that DocumentOf expects.
    SetDiskFile(module, static_cast<CDocument*>(diagram));
    CQuilmaApp::UpdateFrameTitles(diagram);
    HideMemberGroups(static_cast<CDocument*>(diagram));
    return diagram;
}

void ShellImportWindows::ShowTemplateOnModuleDiagram(QLMModule* module, QLMTemplateClass* templateClass)
{
    if (module == nullptr || templateClass == nullptr)
        return;
    CView* view = m_app.FindDiagramView(module->GetId());
    // Remembers whether the diagram is new, since the search for an existing box below is needed
    // only for one that was already open.
    const bool made = view == nullptr;
    if (made)
        view = FirstView(MakeModuleClassDiagram(module->GetId()));
    // This one test covers a diagram that could not be made, one without a view, and a view whose
    // document is not a diagram.
    auto* diagram = view != nullptr ? dynamic_cast<CGraficDoc*>(view->GetDocument()) : nullptr;
    if (diagram == nullptr)
        return;
    if (!made && diagram->FindSymbolOf(templateClass->GetId()) != nullptr)
        return;
    // The client point (0, 0) puts the box at the top left of what the view shows at the moment.
    PlaceAtClientPoint(view, templateClass->GetId(), CPoint(0, 0));
}
