// The use-case-diagram view's tools: the gestures that create actors, use
// cases and their relations through the undo commands, and the tools' cursors.
#include "quilma/diagrams/ui/CUseCaseDiagView.h"

#include "quilma/diagrams/ui/CreationTools.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdNewActor.h"
#include "quilma/commands/CmdNewUseCase.h"
#include "quilma/commands/CmdNewUseCaseRelation.h"
#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/CmdUseCaseDiagGesture.h"
#include "quilma/graphics/COMTActor.h"
#include "quilma/graphics/COMTActorInheritance.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/graphics/COMTUseCaseExtends.h"
#include "quilma/graphics/COMTUseCaseInclude.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/resources/QuilmaCommands.h"

IMPLEMENT_DYNCREATE(CUseCaseDiagView, CGraficView)

namespace
{
// The tools of the use-case diagram: command, tool code, cursor resource.
constexpr CreationTool kUseCaseTools[] = {
    {ID_TOOL_USECASE_ACTOR, 25, 1295, ToolGesture::place}, {ID_TOOL_USE_CASE, 30, 291, ToolGesture::place},
    {ID_TOOL_GENERALIZATION, 10, 1285, ToolGesture::line},  {ID_TOOL_INCLUDE, 31, 297, ToolGesture::line},
    {ID_TOOL_EXTENDS, 32, 298, ToolGesture::line},          {ID_TOOL_COMMUNICATES, 33, 292, ToolGesture::line},
};

// The model entity a symbol shows, as a relation end. The symbol must not be null; the result is
// null if its entity is not a diagram entity.
QLMDiagramEntity* EndOf(CNod* symbol)
{
    return dynamic_cast<QLMDiagramEntity*>(symbol->GetEntity());
}

// A relation line as the view makes it: attached to both ends, added to the
// document, decorated, its label added (the decorations run again so that
// the label ends beside the middle segment).
template <class Line>
Line* AddLineSymbol(CGraficDoc& document, QLMKERNELID id, CNod* source, CNod* target,
                    CmdUseCaseDiagGesture::Symbols& symbols)
{
    // Line must take its two ends in the constructor. The caller's choice of class has to match
    // the relation kind given to the model command.
    auto* line = new Line(source, target);
    line->SetEntityId(id);
    source->AddLine(line);
    if (target != source)
        target->AddLine(line);
    document.AddObject(line);
    // The gesture learns through these lists what was made. The line goes into both, the label
    // further down only into added.
    symbols.added = {line};
    symbols.lines = {line};
    // The ends must be settled before the decorations are made, since those are placed along the
    // line.
    line->RecomputeEnds();
    line->CreateDecorations();
    if (line->GetLabel() != nullptr)
    {
        // The label is a document object of its own, so it is added and reported separately from
        // its line.
        document.AddObject(line->GetLabel());
        symbols.added.push_back(line->GetLabel());
    }
    line->CreateDecorations();
    return line;
}
} // namespace

// The first range relies on the numeric order of the IDs. The use-case and extends tools have no
// command entry of their own and reach OnToolCommand only because their IDs lie between its two
// limits. Generalization and include have their own entries.
BEGIN_MESSAGE_MAP(CUseCaseDiagView, CGraficView)
    ON_COMMAND_RANGE(ID_TOOL_USECASE_ACTOR, ID_TOOL_COMMUNICATES, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_GENERALIZATION, ID_TOOL_GENERALIZATION, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_INCLUDE, ID_TOOL_INCLUDE, OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_USECASE_ACTOR, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_USE_CASE, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_EXTENDS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_COMMUNICATES, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_GENERALIZATION, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_INCLUDE, OnUpdateToolCommand)
    ON_COMMAND(ID_USECASE_GO_TO_PARENT, OnGoToParent)
    ON_COMMAND(ID_USECASE_GO_TO_OBJECT_DIAGRAM, OnGoToObjectDiagram)
    ON_COMMAND(ID_USECASE_NEW_SCENARIO, OnNewScenario)
    ON_COMMAND(ID_COMMUNICATES_GO_TO_INTERFACE, OnGoToInterfaceObject)
    ON_COMMAND(ID_COMMUNICATES_NEW_INTERFACE, OnNewInterfaceObject)
    ON_UPDATE_COMMAND_UI(ID_USECASE_GO_TO_OBJECT_DIAGRAM, OnUpdateGoToObjectDiagram)
    ON_UPDATE_COMMAND_UI(ID_COMMUNICATES_GO_TO_INTERFACE, OnUpdateGoToInterfaceObject)
    ON_UPDATE_COMMAND_UI(ID_COMMUNICATES_NEW_INTERFACE, OnUpdateNewInterfaceObject)
    ON_UPDATE_COMMAND_UI(ID_USECASE_EXTENSION_POINTS, OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(ID_ACTOR_INTERFACE, OnUpdateDisabled)
END_MESSAGE_MAP()

CUseCaseDiagView::CUseCaseDiagView()
{
    SetCreationTools(kUseCaseTools, true);
}

CUseCaseDiagView::~CUseCaseDiagView() = default;

CUseCaseDiagDoc* CUseCaseDiagView::GetUseCaseDiagDoc() const
{
    return DocumentAs<CUseCaseDiagDoc>();
}

// Element id 0 means that the diagram belongs to no element. The result is also null without an
// open project, or when the element is not a use-case module; CreateAtRelease then creates
// nothing.
QLMUseCaseModule* CUseCaseDiagView::GetShownModule()
{
    CGraficDoc* doc = GetGraficDoc();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (doc == nullptr || kernel == nullptr || kernel->GetProject() == nullptr || doc->GetElementId() == 0)
        return nullptr;
    return dynamic_cast<QLMUseCaseModule*>(kernel->GetEntity(doc->GetElementId()));
}

// The loop runs to the end on purpose: a later hit replaces an earlier one, so the symbol drawn
// last wins. If two overlapping use cases stand at indexes 3 and 7, the one at 7 is returned. The
// kind must be a class derived from CNod, because the static_cast relies on it.
CNod* CUseCaseDiagView::SymbolAt(CPoint logical, CRuntimeClass* kind)
{
    CGraficDoc* doc = GetGraficDoc();
    CNod* found = nullptr;
    if (doc == nullptr)
        return nullptr;
    for (CObiectGrafic* object : doc->GetObjectArray())
        if (object->IsKindOf(kind) && object->HitTest(logical.x, logical.y))
            found = static_cast<CNod*>(object);
    return found;
}

// ---- release --------------------------------------------------------------------------------------

void CUseCaseDiagView::RunGesture(CmdUseCaseDiagGesture* gesture)
{
    if (!Execute(gesture))
        return;
    if (CObiectGrafic* main = gesture->GetMainSymbol())
    {
        CClientDC dc(this);
        // Brings the device context to the view's scrolling and mapping, so that the selection is
        // drawn where the symbol is.
        OnPrepareDC(&dc);
        GetGraficDoc()->SelectObject(this, &dc, main, TRUE);
    }
}

// For the line tools m_last is the pressed point and the parameter the release point. The place
// tools use the release point alone.
void CUseCaseDiagView::CreateAtRelease(CPoint logical)
{
    CGraficDoc* doc = GetGraficDoc();
    QLMUseCaseModule* module = GetShownModule();
    switch (m_tool)
    {
    case 25:
    case 30:
    {
        if (module == nullptr)
            return;
        const bool actor = m_tool == 25;
        // The two command classes are unrelated pointer types to the conditional operator, so one
        // side is cast to the common base. The symbol in the callback needs the same.
        CmdCommand* model = actor ? static_cast<CmdCommand*>(new CmdNewActor(module)) : new CmdNewUseCase(module);
        // The callback needs the model command to have run, because the symbol takes its id from
        // the new entity.
        RunGesture(new CmdUseCaseDiagGesture(
            doc, model,
            [actor, logical](CGraficDoc& document, CmdCommand& command, CmdUseCaseDiagGesture::Symbols& symbols) {
                CNod* symbol = actor ? static_cast<CNod*>(new COMTActor) : new COMTUseCase;
                symbol->SetEntityId(command.GetEntity()->GetId());
                document.AddObject(symbol);
                symbol->Place(logical.x, logical.y);
                symbols.added = {symbol};
            },
            actor ? "add actor" : "add use case"));
        return;
    }
    case 10:
    case 31:
    case 32:
    {
        // Inheritance joins two actors, include and extend two use cases. Looking for one kind
        // only rejects mixed pairs: an include drag from a use case to an actor finds no target
        // and ends in the message.
        CRuntimeClass* kind = m_tool == 10 ? RUNTIME_CLASS(COMTActor) : RUNTIME_CLASS(COMTUseCase);
        CNod* source = SymbolAt(m_last, kind);
        CNod* target = SymbolAt(logical, kind);
        // The rubber line is removed before a message or a new symbol appears, and on every way
        // out of this case.
        EraseToolFeedback();
        // Unlike a transition in the state diagram, a relation may not lead from a symbol back to
        // itself.
        if (source == nullptr || target == nullptr || source == target)
        {
            Message(m_tool == 10   ? "Invalid inheritance relation."
                    : m_tool == 31 ? "Invalid include relation."
                                   : "Invalid extend relation.");
            return;
        }
        if (module == nullptr)
            return;
        // A local copy lets the callback hold the tool's value instead of reading the member,
        // which changes when another tool is picked.
        const int tool = m_tool;
        const CmdNewUseCaseRelation::Kind relation = tool == 10   ? CmdNewUseCaseRelation::kindInheritance
                                                     : tool == 31 ? CmdNewUseCaseRelation::kindInclude
                                                                  : CmdNewUseCaseRelation::kindExtends;
        RunGesture(new CmdUseCaseDiagGesture(
            doc, new CmdNewUseCaseRelation(relation, EndOf(source), EndOf(target)),
            [tool, source, target](CGraficDoc& document, CmdCommand& command, CmdUseCaseDiagGesture::Symbols& symbols) {
                const QLMKERNELID id = command.GetEntity()->GetId();
                // Must choose the same relation as the kind given to the command above, or symbol
                // and model would disagree.
                if (tool == 10)
                    AddLineSymbol<COMTActorInheritance>(document, id, source, target, symbols);
                else if (tool == 31)
                    AddLineSymbol<COMTUseCaseInclude>(document, id, source, target, symbols);
                else
                    AddLineSymbol<COMTUseCaseExtends>(document, id, source, target, symbols);
            },
            "add relation"));
        return;
    }
    case 33:
    {
        // The drag may go either way: the first actor and the first use case
        // found at either point, in drawing order.
        CNod* actor = nullptr;
        // One pass looks for both ends at both points, so it does not matter which of the two was
        // pressed.
        CNod* useCase = nullptr;
        for (CObiectGrafic* object : doc->GetObjectArray())
        {
            // Ends the search as soon as there is one of each kind.
            if (actor != nullptr && useCase != nullptr)
                break;
            if (!object->HitTest(m_last.x, m_last.y) && !object->HitTest(logical.x, logical.y))
                continue;
            if (object->IsKindOf(RUNTIME_CLASS(COMTActor)))
                actor = static_cast<CNod*>(object);
            else if (object->IsKindOf(RUNTIME_CLASS(COMTUseCase)))
                useCase = static_cast<CNod*>(object);
        }
        EraseToolFeedback();
        if (actor == nullptr || useCase == nullptr)
        {
            Message("Invalid communicate relation.");
            return;
        }
        if (module == nullptr)
            return;
        // The command reads the navigation from the end the drag started on.
        const bool fromActor = actor->HitTest(m_last.x, m_last.y);
        // Only the order of the command's ends follows the drag. When it starts on the use case,
        // the command gets use case then actor, yet the line symbol still runs from actor to use
        // case.
        RunGesture(new CmdUseCaseDiagGesture(
            doc,
            fromActor ? new CmdNewUseCaseRelation(CmdNewUseCaseRelation::kindCommunicates, EndOf(actor), EndOf(useCase))
                      : new CmdNewUseCaseRelation(CmdNewUseCaseRelation::kindCommunicates, EndOf(useCase), EndOf(actor)),
            [actor, useCase](CGraficDoc& document, CmdCommand& command, CmdUseCaseDiagGesture::Symbols& symbols) {
                AddLineSymbol<COMTCommunicates>(document, command.GetEntity()->GetId(), actor, useCase, symbols);
            },
            "add communication"));
        return;
    }
    default: return;
    }
}

// ---- commands -------------------------------------------------------------------------------------

void CUseCaseDiagView::OnUpdateDisabled(CCmdUI* pCmdUI)
{
    // The extension-points and actor-interface commands share this handler, so both stay greyed
    // whatever is selected.
    pCmdUI->Enable(FALSE);
}
