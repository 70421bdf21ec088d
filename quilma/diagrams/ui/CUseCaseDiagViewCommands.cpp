// The use-case-diagram view's context menu and the commands of its popups:
// the way back to the module's diagram, the object diagram of a use case's
// scenario, and the interface object of a communication.
#include "quilma/diagrams/ui/CUseCaseDiagView.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdNewObject.h"
#include "quilma/diagrams/CObjectDiagDoc.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/CmdObjectDiagGesture.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/COMTObject.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/diagrams/ui/ViewEntity.h"

namespace
{
// The use-case diagram's popup of the context menus.
constexpr int kUseCaseDiagPopup = 20;


// The open diagram of the scenario, else the one its recorded file opens;
// null when neither (nothing said).
IGraficDoc* ScenarioDiagram(QLMKERNELID scenario, IGraficView** openView)
{
    // The shell is the only source of open views and recorded files here, so without one the
    // answer is null, the same as for a scenario that has no diagram.
    IDiagramShell* shell = GetDiagramShell();
    if (shell == nullptr)
        return nullptr;
    // An open diagram is preferred, so a scenario already on screen is not loaded from disk a
    // second time. Only this branch writes openView, so a caller that starts it at null can tell
    // an open diagram from one just loaded.
    if (IGraficView* view = shell->FindDiagramView(scenario))
    {
        *openView = view;
        return view->GetDocument();
    }
    const CString file = shell->GetDiskFileName(scenario);
    return file.IsEmpty() ? nullptr : shell->OpenObjectDiagram(file);
}

// The first view of a document that the shell knows; null: none.
IGraficView* ViewOf(IGraficDoc* document, QLMKERNELID scenario)
{
    IDiagramShell* shell = GetDiagramShell();
    IGraficView* view = shell != nullptr ? shell->FindDiagramView(scenario) : nullptr;
    // The shell looks up by scenario, not by document, so its view counts only when it shows this
    // very document.
    return view != nullptr && view->GetDocument() == document ? view : nullptr;
}
} // namespace

void CUseCaseDiagView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The base class handles the press first; the test below then reads m_tool and m_last as that
    // call leaves them. The menu appears only with no tool active and no symbol at the point.
    CGraficView::OnRButtonDown(nFlags, point);
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr || m_tool != 0 || doc->ObjectAt(m_last.x, m_last.y) != nullptr)
        return;
    ShowEmptyDiagramMenu(point);
}

void CUseCaseDiagView::ShowEmptyDiagramMenu(CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT_POPUPS))
        return;
    CMenu* popup = menu.GetSubMenu(kUseCaseDiagPopup);
    if (popup == nullptr)
        return;
    // The popup is placed in screen coordinates while the press arrives in client ones. Passing
    // this view as the owner brings the chosen command back to its own message map.
    CPoint screen = point;
    CWnd::ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_CENTERALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

void CUseCaseDiagView::OnGoToParent()
{
    CGraficDoc* doc = GetGraficDoc();
    IDiagramShell* shell = GetDiagramShell();
    if (doc == nullptr || shell == nullptr)
        return;
    // The way back rests on the parent identifier kept in the document. The module's open view is
    // tried first and its recorded file second, so an open diagram is activated and not opened
    // twice.
    const QLMKERNELID module = doc->GetParentElementId();
    if (IGraficView* view = shell->FindDiagramView(module))
    {
        view->ActivateFrame();
        return;
    }
    const CString file = shell->GetDiskFileName(module);
    if (file.IsEmpty())
    {
        Message("Module diagram not found.");
        return;
    }
    shell->OpenModuleDiagram(file);
}

// Works on the symbol under the last point. EntityAs gives null for a symbol of another kind, so
// the command ends silently there, while a use case without a scenario gets a message.
void CUseCaseDiagView::OnGoToObjectDiagram()
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    auto* useCase = symbol != nullptr ? EntityAs<QLMUseCase>(symbol->GetEntityId()) : nullptr;
    IDiagramShell* shell = GetDiagramShell();
    if (useCase == nullptr || shell == nullptr)
        return;
    QLMObjectScenario* scenario = useCase->GetScenario();
    if (scenario == nullptr)
    {
        Message("There is no object diagram associated with this Use Case");
        return;
    }
    if (IGraficView* view = shell->FindDiagramView(scenario->GetId()))
    {
        view->ActivateFrame();
        return;
    }
    const CString file = shell->GetDiskFileName(scenario->GetId());
    if (file.IsEmpty())
    {
        Message("Use Case diagram not found.");
        return;
    }
    shell->OpenObjectDiagram(file);
}

// Builds the scenario in the model first and its diagram second. The scenario is added under the
// module that is the parent of this diagram, and the same module becomes the parent of the new
// object diagram.
void CUseCaseDiagView::OnNewScenario()
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    auto* useCase = symbol != nullptr ? EntityAs<QLMUseCase>(symbol->GetEntityId()) : nullptr;
    CGraficDoc* doc = GetGraficDoc();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (useCase == nullptr || doc == nullptr || kernel == nullptr)
        return;
    const QLMKERNELID module = doc->GetParentElementId();
    auto* scenario = EntityAs<QLMObjectScenario>(kernel->AddObjectScenario(module));
    if (scenario == nullptr)
        return;
    // The use case is linked before the diagram is made, since OnGoToObjectDiagram and the update
    // handlers find the scenario through this link.
    useCase->SetScenario(scenario);
    IDiagramShell* shell = GetDiagramShell();
    IGraficDoc* diagram = shell != nullptr ? shell->NewObjectDiagram() : nullptr;
    if (diagram == nullptr)
        return;
    // The new document gets its entity and its parent before the title is refreshed. The entity is
    // the identifier by which the other commands ask the shell for a scenario's diagram.
    diagram->SetDiagramEntity(scenario->GetId());
    diagram->SetParentDiagram(module);
    diagram->UpdateFrameTitle();
}

void CUseCaseDiagView::OnGoToInterfaceObject()
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    auto* relation = symbol != nullptr && symbol->IsKindOf(RUNTIME_CLASS(COMTCommunicates))
                         ? EntityAs<QLMUseCaseCommunicates>(symbol->GetEntityId())
                         : nullptr;
    // The chain runs from the communication to its interface object and on to that object's owner,
    // whose identifier is used to find the diagram. A gap at any step leaves owner null and the
    // command does nothing.
    QLMObject* object = relation != nullptr ? relation->GetObject() : nullptr;
    QLMProjectEntity* owner = object != nullptr ? object->GetOwner() : nullptr;
    if (owner == nullptr)
        return;
    IGraficView* view = nullptr;
    IGraficDoc* diagram = ScenarioDiagram(owner->GetId(), &view);
    if (diagram == nullptr)
    {
        Message("Object diagram not found.");
        return;
    }
    // A null view means the diagram was just opened from its file, so only one that was already
    // open is brought to the front.
    if (view != nullptr)
        view->ActivateFrame();
    // Selection comes last because it needs the document, whichever of the two ways supplied it.
    diagram->SelectSymbolsOf(object->GetId());
}

// Adds an interface object to the scenario of the communication's use case and shows it there. The
// model command and the symbols travel in one gesture, so they are undone together.
void CUseCaseDiagView::OnNewInterfaceObject()
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    auto* relation = symbol != nullptr ? EntityAs<QLMUseCaseCommunicates>(symbol->GetEntityId()) : nullptr;
    if (relation == nullptr)
        return;
    QLMUseCase* useCase = relation->GetUseCase();
    QLMObjectScenario* scenario = useCase != nullptr ? useCase->GetScenario() : nullptr;
    if (scenario == nullptr)
    {
        Message("Object diagram not found.");
        return;
    }
    // The diagram is found first, so that a missing one leaves no object
    // behind in the model.
    IGraficView* view = nullptr;
    // The cast is needed because the gesture works on an object diagram document; a diagram of
    // another kind is treated as not found.
    auto* diagram = dynamic_cast<CObjectDiagDoc*>(ScenarioDiagram(scenario->GetId(), &view));
    if (diagram == nullptr)
    {
        Message("Object diagram not found.");
        return;
    }
    if (view != nullptr)
        view->ActivateFrame();
    else
        view = ViewOf(diagram, scenario->GetId());
    // The gesture is given the model command and a function that draws its result. The function
    // takes the entity from the command, so the object has to exist before its symbols are added.
    auto* gesture = new CmdObjectDiagGesture(
        diagram, new CmdNewObject(scenario, relation),
        [](CObjectDiagDoc& document, CmdCommand& model, CmdObjectDiagGesture::Symbols& symbols) {
            // The box is placed at the fixed point (100, -100), close to the origin to which the
            // view is scrolled at the end. Both the box and its link are listed as added, so that
            // the gesture knows every symbol it made.
            COMTObject* box = document.AddObjectSymbols(model.GetEntity()->GetId(), CPoint(100, -100));
            symbols.added = {box, box->GetLink()};
        },
        "add object");
    // When execution fails the gesture is not touched again; the new entity is read from it only
    // after success.
    if (!Execute(gesture))
        return;
    diagram->SelectSymbolsOf(gesture->GetModelCommand()->GetEntity()->GetId());
    if (auto* objectView = dynamic_cast<CGraficView*>(view))
        objectView->ScrollTo(0, 0);
}

// Repeats the lookup of OnGoToObjectDiagram without its messages, so the item is grey where the
// command would find no scenario.
void CUseCaseDiagView::OnUpdateGoToObjectDiagram(CCmdUI* pCmdUI)
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    auto* useCase = symbol != nullptr ? EntityAs<QLMUseCase>(symbol->GetEntityId()) : nullptr;
    pCmdUI->Enable(useCase != nullptr && useCase->GetScenario() != nullptr);
}

void CUseCaseDiagView::OnUpdateGoToInterfaceObject(CCmdUI* pCmdUI)
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    auto* relation = symbol != nullptr ? EntityAs<QLMUseCaseCommunicates>(symbol->GetEntityId()) : nullptr;
    pCmdUI->Enable(relation != nullptr && relation->GetObject() != nullptr);
}

// Tests for a scenario only, not for its diagram: looking for the diagram could open a file, so
// that is left to the command itself.
void CUseCaseDiagView::OnUpdateNewInterfaceObject(CCmdUI* pCmdUI)
{
    CObiectGrafic* symbol = ObjectAtLastPoint();
    auto* relation = symbol != nullptr ? EntityAs<QLMUseCaseCommunicates>(symbol->GetEntityId()) : nullptr;
    QLMUseCase* useCase = relation != nullptr ? relation->GetUseCase() : nullptr;
    pCmdUI->Enable(useCase != nullptr && useCase->GetScenario() != nullptr);
}
