// The class-diagram view's tools: the gestures that create classes and
// relations through the undo commands, their refusals and the cursors.
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CreationTools.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdAdaugaObiect.h"
#include "quilma/commands/CmdDelType.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewAssociationClass.h"
#include "quilma/commands/CmdNewAssociationConstraint.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewInstantiatedClass.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewTemplateClass.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/resources/QuilmaCommands.h"

IMPLEMENT_DYNCREATE(CClassDiagView, CGraficView)

namespace
{
// The tools of the class diagram: command, tool code, cursor resource.
constexpr CreationTool kClassTools[] = {
    {ID_TOOL_CLASS, 7, 1284, ToolGesture::place},
    {ID_TOOL_INSTANTIATED_CLASS, 8, 30983, ToolGesture::own},
    {ID_TOOL_TEMPLATE_CLASS, 9, 1334, ToolGesture::place},
    {ID_TOOL_GENERALIZATION, 10, 1285, ToolGesture::line},
    {ID_TOOL_ASSOCIATION, 11, 1288, ToolGesture::line},
    {ID_TOOL_ASSOCIATION_CLASS, 13, 1323, ToolGesture::line},
    {ID_TOOL_ASSOCIATION_CONSTRAINT, 14, 30991, ToolGesture::own},
    {ID_ADD_DESIGN_PATTERN, 34, 369, ToolGesture::place},
};

// The kernel, but only while a project is open, so callers need just one null test.
QLMKernelInterface* Kernel()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr && kernel->GetProject() != nullptr ? kernel : nullptr;
}

// Null for a null symbol or without an open project. Callers put the result straight into a
// dynamic_cast, which passes null on.
QLMProjectEntity* EntityOf(CObiectGrafic* symbol)
{
    QLMKernelInterface* kernel = Kernel();
    return kernel != nullptr && symbol != nullptr ? kernel->GetEntity(symbol->GetEntityId()) : nullptr;
}
} // namespace

// The tool commands use ranges of a single command because a range handler is given the command's
// id, and the shared OnToolCommand needs it to tell the tools apart.
BEGIN_MESSAGE_MAP(CClassDiagView, CGraficView)
    ON_COMMAND_RANGE(ID_TOOL_CLASS, ID_TOOL_CLASS, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_INSTANTIATED_CLASS, ID_TOOL_INSTANTIATED_CLASS, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_TEMPLATE_CLASS, ID_TOOL_TEMPLATE_CLASS, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_GENERALIZATION, ID_TOOL_GENERALIZATION, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_ASSOCIATION, ID_TOOL_ASSOCIATION, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_ASSOCIATION_CLASS, ID_TOOL_ASSOCIATION_CLASS, OnToolCommand)
    ON_COMMAND_RANGE(ID_TOOL_ASSOCIATION_CONSTRAINT, ID_TOOL_ASSOCIATION_CONSTRAINT, OnToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_CLASS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_INSTANTIATED_CLASS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_TEMPLATE_CLASS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_GENERALIZATION, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ASSOCIATION, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ASSOCIATION_CLASS, OnUpdateToolCommand)
    ON_UPDATE_COMMAND_UI(ID_TOOL_ASSOCIATION_CONSTRAINT, OnUpdateToolCommand)
    ON_COMMAND(ID_GO_TO_STATE_DIAGRAM, OnGoToStateDiagram)
    ON_COMMAND(ID_CLASS_NEW_ATTRIBUTE, OnNewAttribute)
    ON_COMMAND(ID_CLASS_NEW_METHOD, OnNewMethod)
    ON_COMMAND(ID_CLASS_CLIENTS, OnClassClients)
    ON_COMMAND(ID_SET_PRINCIPAL, OnSetPrincipal)
    ON_COMMAND(ID_GO_TO_PARENT, OnGoToParent)
    ON_COMMAND_RANGE(ID_CLASS_HIDE, ID_USE_RELATION_HIDE, OnHide)
    ON_COMMAND(ID_STEREOTYPES, OnStereotypes)
    ON_COMMAND(ID_CLASS_STEREOTYPED_MEMBERS, OnClassStereotypedMembers)
    ON_COMMAND(ID_DIAGRAM_STEREOTYPED_MEMBERS, OnDiagramStereotypedMembers)
    ON_COMMAND(ID_ADD_DESIGN_PATTERN, OnAddDesignPattern)
    ON_UPDATE_COMMAND_UI(ID_ADD_DESIGN_PATTERN, OnUpdateToolCommand)
    ON_COMMAND_RANGE(ID_DESIGN_PATTERN_FIRST, ID_DESIGN_PATTERN_LAST, OnDesignPattern)
    ON_UPDATE_COMMAND_UI_RANGE(ID_DESIGN_PATTERN_FIRST, ID_DESIGN_PATTERN_LAST, OnUpdateDesignPattern)
    ON_COMMAND(ID_TOOL_ENUMERATED, OnNewEnumeratedType)
    ON_COMMAND(ID_TOOL_SUBDOMAIN, OnNewSubdomainType)
    ON_COMMAND(ID_GO_TO_USECASE_DIAGRAM, OnGoToUseCaseDiagram)
    ON_UPDATE_COMMAND_UI(ID_GO_TO_USECASE_DIAGRAM, OnUpdateGoToUseCaseDiagram)
    ON_COMMAND(ID_SELECT_IN_BROWSER, OnSelectInBrowser)
END_MESSAGE_MAP()

CClassDiagView::CClassDiagView()
{
    SetCreationTools(kClassTools, true);
}

CClassDiagView::~CClassDiagView() = default;

// Null when no document is attached or it is not a class diagram.
CClassDiagDoc* CClassDiagView::GetClassDiagDoc() const
{
    return dynamic_cast<CClassDiagDoc*>(CView::GetDocument());
}

// ---- helpers --------------------------------------------------------------------------------------

template <class Accept> CObiectGrafic* CClassDiagView::SymbolAt(CPoint point, Accept accept)
{
    CGraficDoc* doc = GetGraficDoc();
    CObiectGrafic* found = nullptr;
    if (doc == nullptr)
        return nullptr;
    // Does not stop at the first hit: where symbols overlap, the last accepted one in the
    // document's array wins.
    for (CObiectGrafic* object : doc->GetObjectArray())
        if (accept(object) && object->HitTest(point.x, point.y))
            found = object;
    return found;
}

// Accepts the symbols that can stand at either end of a generalization or association.
// CreateAtRelease casts the result to CNod without a test, so whatever is accepted here must
// derive from it.
CObiectGrafic* CClassDiagView::ClassLikeAt(CPoint point)
{
    return SymbolAt(point, [](CObiectGrafic* object) {
        return dynamic_cast<COMTClass*>(object) != nullptr || dynamic_cast<COMTInstantiatedClass*>(object) != nullptr;
    });
}

void CClassDiagView::OutputError(const CString& text, int code, QLMKERNELID id)
{
    // Without an output port the message is dropped, while the caller's refusal still stands.
    if (ICommandOutput* output = GetCommandPorts().output)
    {
        output->ShowOutputBar();
        output->AddError(text, code, id);
    }
}

// Tests that the class belongs directly to the module, not that it is a template; the callers have
// found that out from the symbol.
BOOL CClassDiagView::IsTemplateOfModule(QLMKERNELID classId, QLMKERNELID moduleId)
{
    QLMKernelInterface* kernel = Kernel();
    if (kernel == nullptr)
        return FALSE;
    QLMProjectEntity* cls = kernel->GetEntity(classId);
    auto* module = dynamic_cast<QLMModule*>(kernel->GetEntity(moduleId));
    if (cls == nullptr || module == nullptr || cls->GetOwner() != module)
        return FALSE;
    return ModuleVisibility::CanSee(module, module) ? TRUE : FALSE;
}

// Tells whether the source's class may use the target's type. The direction matters, because the
// source's module must see the target's. Missing entities and owners that are not modules are
// refused without a message.
BOOL CClassDiagView::CheckClientVisibility(CObiectGrafic* source, CObiectGrafic* target)
{
    QLMProjectEntity* sourceEntity = EntityOf(source);
    auto* targetType = dynamic_cast<QLMType*>(EntityOf(target));
    if (sourceEntity == nullptr || targetType == nullptr)
        return FALSE;
    auto* sourceModule = dynamic_cast<QLMModule*>(sourceEntity->GetOwner());
    auto* targetModule = dynamic_cast<QLMModule*>(targetType->GetOwner());
    if (sourceModule == nullptr || targetModule == nullptr)
        return FALSE;
    auto* targetClass = dynamic_cast<QLMClass*>(targetType);
    // A class without the interface mark can be used only inside its own module. Types that are
    // not classes skip this test and go by the visibility of the modules alone.
    if (targetClass != nullptr && targetClass->GetInterface() == 0 && targetModule != sourceModule)
    {
        OutputError("Class " + targetClass->GetName() + " is an implementation class");
        return FALSE;
    }
    if (!ModuleVisibility::CanSee(sourceModule, targetModule))
    {
        OutputError("Module " + targetModule->GetName() + " is not visible from " + sourceModule->GetName());
        return FALSE;
    }
    return TRUE;
}

// ---- mouse ----------------------------------------------------------------------------------------

void CClassDiagView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The base view handles the press first; what follows applies only while no tool is chosen.
    CGraficView::OnLButtonDown(nFlags, point);
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr || m_tool != 0)
        return;
    // The symbols are hit in logical coordinates, while the mouse reports client ones.
    CPoint logical = point;
    ClientToLogical(logical);
    // The member under the pointer is the one the class box shows highlighted.
    if (auto* box = dynamic_cast<COMTClass*>(doc->ObjectAt(logical.x, logical.y)))
    {
        const QLMKERNELID at = box->GetEntityAt(logical.x, logical.y);
        QLMProjectEntity* member = Kernel() != nullptr && at != 0 ? Kernel()->GetEntity(at) : nullptr;
        // The box may answer with an entity that is neither attribute nor method; kNoMember then
        // clears the earlier highlight.
        const bool isMember =
            dynamic_cast<QLMAttribute*>(member) != nullptr || dynamic_cast<QLMMethod*>(member) != nullptr;
        box->SetHighlightedMember(isMember ? at : COMTClass::kNoMember);
    }
    // Repaints at once, without erasing the background, so the new highlight shows before the
    // button is released.
    Invalidate(FALSE);
    CWnd::UpdateWindow();
}

// The instantiation's rubber line starts only on a template of the diagram's
// module; the constraint's line joins two associations.
void CClassDiagView::StartOwnGesture(CDC* pDC, CPoint logical)
{
    CGraficDoc* doc = GetGraficDoc();
    // The constraint's line may start anywhere, as its two ends are checked on release. m_anchor
    // stays at the press while m_last follows the pointer.
    if (m_tool == 14)
    {
        m_anchor = m_last = logical;
        SetCapture();
        XorLine(pDC, m_anchor, m_last);
        return;
    }
    CObiectGrafic* symbol = doc->ObjectAt(logical.x, logical.y);
    auto* instance = dynamic_cast<COMTInstantiatedClass*>(symbol);
    // An instantiated class can also serve as the start, provided its entity still has a template
    // behind it. ToolCursor makes the same choice, so that the cursor agrees with what a press
    // does; change the two together.
    bool usable = dynamic_cast<COMTTemplateClass*>(symbol) != nullptr;
    if (instance != nullptr)
    {
        auto* cls = dynamic_cast<QLMInstantiatedClass*>(EntityOf(instance));
        usable = cls != nullptr && cls->GetTemplateClass() != nullptr;
    }
    if (!usable)
        return;
    QLMProjectEntity* cls = EntityOf(symbol);
    if (cls != nullptr && IsTemplateOfModule(cls->GetId(), doc->GetElementId()))
    {
        SetCapture();
        // For this tool m_last keeps the press point during the whole drag, and CreateAtRelease
        // looks up the template there. The moving end is held in m_rubberLine only.
        m_last = logical;
        m_rubberLine.SetRouteAndBounds(logical, logical);
        XorRubberLine(pDC);
    }
    else if (cls != nullptr)
    {
        // The symbol is of the right kind but its class belongs to another module, so the refusal
        // names both. A symbol without an entity is passed over in silence.
        QLMKernelInterface* kernel = Kernel();
        QLMProjectEntity* module = kernel != nullptr ? kernel->GetEntity(doc->GetElementId()) : nullptr;
        OutputError("Class " + cls->GetName() + " is not visible from " +
                        (module != nullptr ? module->GetName() : CString()),
                    1, 1);
    }
}

void CClassDiagView::DragOwnGesture(CDC* pDC, CPoint logical)
{
    if (m_tool == 14)
    {
        // Drawing a second time in XOR mode removes the line, so the old one must be drawn over
        // before m_last changes.
        XorLine(pDC, m_anchor, m_last);
        m_last = logical;
        XorLine(pDC, m_anchor, m_last);
        return;
    }
    // The same erase, move and draw, with the route starting at the press point in m_last.
    XorRubberLine(pDC);
    m_rubberLine.SetRouteAndBounds(m_last, logical);
    XorRubberLine(pDC);
}

// Toggles the line of the tool in use: it shows the line if it is hidden and removes it if it is
// shown.
void CClassDiagView::XorOwnGesture(CDC* pDC)
{
    if (m_tool == 14)
        XorLine(pDC, m_anchor, m_last);
    else
        XorRubberLine(pDC);
}

void CClassDiagView::DrawRubberBand(CDC* pDC)
{
    CGraficView::DrawRubberBand(pDC);
    // Having the capture means that a gesture is under way. Its line is drawn again here so that
    // the next XOR stroke finds a line to erase rather than leaving one behind. Tools 8 and 14 are
    // those with a gesture of their own in kClassTools.
    if (GetCapture() == this && (m_tool == 8 || m_tool == 14))
        XorOwnGesture(pDC);
}

// Runs a creation command and selects the box it made.
void CClassDiagView::CreateAndSelect(CmdCommand* creation)
{
    // Asked for before Execute, so that the command need not be touched once it has been handed
    // over.
    CObiectGrafic* box = creation->GetGraphicObject();
    if (!Execute(creation))
        return;
    CGraficDoc* doc = GetGraficDoc();
    // The box is selected only if it really stands in the document after the command.
    if (box == nullptr || doc->IndexOf(box) < 0)
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc);
    doc->SelectObject(this, &dc, box, TRUE);
}

// Ends the gesture of the current tool: finds the symbols at the press and release points, checks
// that they fit and runs the creating command. A pair that does not fit leaves the model as it
// was, with or without a message.
void CClassDiagView::CreateAtRelease(CPoint logical)
{
    CGraficDoc* doc = GetGraficDoc();
    QLMKernelInterface* kernel = Kernel();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    // The constraint tool moves m_last along with the pointer, so its press point is in m_anchor;
    // for the other tools that need it, the press point is in m_last.
    const CPoint press = m_tool == 14 ? m_anchor : m_last;
    CClientDC dc(this);
    // Gives the device context the view's mapping, so that logical points land where the rubber
    // line was drawn.
    OnPrepareDC(&dc);
    // The cases are the tool codes of kClassTools; a new tool needs an entry there and a case
    // here.
    switch (m_tool)
    {
    case 7: CreateAndSelect(new CmdNewSimpleClass(doc, logical.x, logical.y, 1)); break;
    case 9: CreateAndSelect(new CmdNewTemplateClass(doc, logical.x, logical.y, 1)); break;
    case 8:
    {
        auto* symbol = dynamic_cast<COMTTemplateClass*>(doc->ObjectAt(press.x, press.y));
        // The line is erased before a message or a new box can be drawn over it, since a later
        // stroke would then leave traces.
        XorRubberLine(&dc);
        if (symbol == nullptr)
        {
            Message("Only template classes can be instantiated");
            break;
        }
        CreateAndSelect(new CmdNewInstantiatedClass(doc, symbol, logical.x, logical.y, nullptr, 1));
        break;
    }
    case 10:
    case 11:
    {
        // The class pressed on is the client, or the derived class of a generalization; the one
        // released on is the supplier or base.
        CObiectGrafic* source = ClassLikeAt(press);
        CObiectGrafic* target = ClassLikeAt(logical);
        if (source == nullptr || target == nullptr)
            break;
        // Holds for the client end alone: a library class may still be the supplier or the base.
        if (project != nullptr && project->IsInLibraryCollector(source->GetEntityId()))
        {
            OutputError("A library class cannot be used as client");
            break;
        }
        // An instantiated class may derive from another class but not be the client of an
        // association.
        if (m_tool == 11 && dynamic_cast<COMTClass*>(source) == nullptr)
        {
            OutputError("The client must be a simple or template class.");
            break;
        }
        if (!CheckClientVisibility(source, target))
            break;
        XorRubberLine(&dc);
        auto* client = static_cast<CNod*>(source);
        auto* supplier = static_cast<CNod*>(target);
        if (m_tool == 11)
            Execute(new CmdNewAssociation(doc, client, supplier, nullptr, nullptr, 1));
        else if (source != target)
            Execute(new CmdNewInheritance(doc, client, supplier, nullptr, nullptr, 1));
        break;
    }
    case 13:
    {
        // Boxes and associations are accepted at both ends, but the line must run from the class
        // to the association; drawn the other way it creates nothing.
        auto accept = [](CObiectGrafic* object) {
            return dynamic_cast<COMTClass*>(object) != nullptr || dynamic_cast<COMTAssociation*>(object) != nullptr;
        };
        CObiectGrafic* first = SymbolAt(press, accept);
        CObiectGrafic* second = SymbolAt(logical, accept);
        XorRubberLine(&dc);
        if (first != nullptr && project != nullptr && project->IsInLibraryCollector(first->GetEntityId()))
        {
            Message("A library class cannot be used as client");
            break;
        }
        auto* box = dynamic_cast<COMTClass*>(first);
        auto* line = dynamic_cast<COMTAssociation*>(second);
        if (box == nullptr || line == nullptr)
            break;
        auto* association = dynamic_cast<QLMAssociation*>(EntityOf(line));
        // An association has room for one association class, so one that already has its class is
        // left alone.
        if (association == nullptr || association->GetAssociationClass() != nullptr)
            break;
        const QLMKERNELID cls = box->GetEntityId();
        // A class at one end of the association cannot be its association class as well. An end
        // without a symbol is not compared.
        if ((line->GetSource() != nullptr && line->GetSource()->GetEntityId() == cls) ||
            (line->GetTarget() != nullptr && line->GetTarget()->GetEntityId() == cls))
            break;
        Execute(new CmdNewAssociationClass(doc, box, line, logical.x, logical.y, nullptr, nullptr, 1));
        break;
    }
    case 14:
    {
        // Erased between the stored points and not up to the release point, because the line was
        // last drawn to m_last.
        XorLine(&dc, m_anchor, m_last);
        auto accept = [](CObiectGrafic* object) { return dynamic_cast<COMTAssociation*>(object) != nullptr; };
        CObiectGrafic* first = SymbolAt(m_anchor, accept);
        CObiectGrafic* second = SymbolAt(m_last, accept);
        // Two different associations are needed; a line that starts and ends on the same one does
        // nothing. The casts rest on accept letting only associations through.
        if (first != nullptr && second != nullptr && first != second)
            Execute(new CmdNewAssociationConstraint(doc, static_cast<CRelatieGrafica*>(first),
                                                    static_cast<CRelatieGrafica*>(second), nullptr, nullptr, 1));
        break;
    }
    case 34: DesignPatternsManager::ApplyDesignPattern(doc, logical.x, logical.y, m_patternName); break;
    default: break;
    }
}

// ---- cursor and tool buttons ---------------------------------------------------------------------

// The instantiation tool shows whether the template under it may be instantiated.
UINT CClassDiagView::ToolCursor(const CreationTool& tool)
{
    // The other tools keep the cursor from their table entry.
    if (tool.tool != 8)
        return tool.cursor;
    const CPoint point = PointerLogical();
    CGraficDoc* doc = GetGraficDoc();
    CObiectGrafic* symbol = doc != nullptr ? doc->ObjectAt(point.x, point.y) : nullptr;
    bool usable = dynamic_cast<COMTTemplateClass*>(symbol) != nullptr;
    if (auto* instance = dynamic_cast<COMTInstantiatedClass*>(symbol))
    {
        auto* cls = dynamic_cast<QLMInstantiatedClass*>(EntityOf(instance));
        usable = cls != nullptr && cls->GetTemplateClass() != nullptr;
    }
    // usable implies a symbol, and a symbol implies a document, so neither is tested again here.
    // 1332 is shown where a press would start the line, and the tool's own 30983 elsewhere.
    return usable && IsTemplateOfModule(symbol->GetEntityId(), doc->GetElementId()) ? 1332 : 30983;
}

// Generalization and association follow the switches of the class diagram document, and they are
// off without one. Tools not named here stay enabled.
BOOL CClassDiagView::IsToolEnabled(const CreationTool& tool)
{
    CClassDiagDoc* doc = GetClassDiagDoc();
    if (tool.tool == 10)
        return doc != nullptr && doc->IsGeneralizationToolOn();
    if (tool.tool == 11)
        return doc != nullptr && doc->IsAssociationToolOn();
    if (tool.tool == 34)
        // A read-only diagram's menu keeps the design patterns grayed.
        return doc != nullptr && !doc->IsReadOnly();
    return TRUE;
}

void CClassDiagView::OnNewEnumeratedType()
{
    NewStandardType(true);
}

void CClassDiagView::OnNewSubdomainType()
{
    NewStandardType(false);
}

// Creates the type in the diagram's module first and then opens its definition for editing,
// because the editor needs the id of an existing type. Nothing is added to the diagram here.
void CClassDiagView::NewStandardType(bool enumerated)
{
    auto* doc = dynamic_cast<CClassDiagDoc*>(GetDocument());
    QLMKernelInterface* kernel = GetKernelInterface();
    if (doc == nullptr || kernel == nullptr || kernel->GetProject() == nullptr)
        return;
    const QLMKERNELID module = doc->GetElementId();
    const QLMKERNELID id = enumerated ? kernel->AddEnumeratedType(module) : kernel->AddSubdomainType(module);
    // An id of 0 means that no type was made, so there is nothing to edit or take back. A
    // confirmed edit keeps the type.
    if (id == 0 || kernel->EditTypeDefinition(id))
        return;
    // Cancelled: the type goes again, and nothing is left to undo.
    if (auto* type = dynamic_cast<QLMType*>(kernel->GetEntity(id)))
    {
        // Run directly on a local command instead of through the view's Execute, so the removal
        // does not become an undo step.
        CmdDelType removal(type);
        removal.Execute();
    }
}
