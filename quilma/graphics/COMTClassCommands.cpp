// The class box's commands: the state diagram, the principal symbol, the
// new members, and the deletion that keeps the class's other symbols and its
// state diagram in step.

#include "quilma/graphics/COMTClass.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/AssociationClassLink.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMSimpleClass.h"

// Null stands for no shell, no entity or no open diagram. A view that is returned therefore
// implies a shell, which PrepareToDelete relies on when it asks the user.
IGraficView* COMTClass::FindStateDiagramView()
{
    IDiagramShell* shell = GetDiagramShell();
    return shell != nullptr && m_entityId != 0 ? shell->FindDiagramView(m_entityId) : nullptr;
}

void COMTClass::GoToStateDiagram()
{
    // Named before it is made, so its window is titled after the class.
    static const OwnDiagramKind stateDiagram{&IDiagramShell::NewStateDiagram, &IDiagramShell::OpenStateDiagram, true,
                                             true};
    IGraficDoc* document =
        OpenOwnDiagram(m_entityId, m_document != nullptr ? m_document->GetDiagramEntity() : 0, stateDiagram);
    // No document means there is nothing to fill here; otherwise the one returned receives a top
    // state.
    if (document == nullptr)
        return;
    auto* top = new COMTState;
    // The top state takes the identifier of the class's state machine; a class without one leaves
    // it unset.
    if (auto* cls = dynamic_cast<QLMClass*>(GetEntity()))
        if (QLMConcreteState* machine = cls->GetStateMachine())
            top->SetEntityId(machine->GetId());
    top->AddOrthogonalRegion();
    top->SetEditing(TRUE);
    document->AddObject(top);
    top->Place(50, -50);
}

BOOL COMTClass::SetPrincipal()
{
    IDiagramShell* shell = GetDiagramShell();
    return shell != nullptr ? shell->CmdSetPrincipal(this, m_document) : FALSE;
}

namespace
{
// The class entity of a member command; an internal error for another kind.
BOOL IsClassEntity(QLMProjectEntity* entity)
{
    if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMClass)))
        return TRUE;
    // A missing entity ends here as well as one of another kind.
    AfxAssertFailedLine("Omtob", __LINE__, "the box shows a class");
    return FALSE;
}
} // namespace

// The tests run from left to right, so a box without identifier or shell gives a quiet FALSE and
// only a wrong entity raises the assertion.
BOOL COMTClass::NewAttribute()
{
    IDiagramShell* shell = GetDiagramShell();
    if (m_entityId == 0 || shell == nullptr || !IsClassEntity(GetEntity()))
        return FALSE;
    return shell->CmdNewAttribute(m_entityId);
}

BOOL COMTClass::NewMethod()
{
    IDiagramShell* shell = GetDiagramShell();
    if (m_entityId == 0 || shell == nullptr || !IsClassEntity(GetEntity()))
        return FALSE;
    return shell->CmdNewMethod(m_entityId);
}

// The question comes before anything is changed, so a "No" leaves the box, its diagram and the
// other symbols untouched. A diagram that cannot be emptied and closed stops the deletion too. A
// reference goes through the node rule alone, since the class lives on in its own box.
BOOL COMTClass::PrepareToDelete()
{
    IDiagramShell* shell = GetDiagramShell();
    if (m_own)
    {
        if (IGraficView* stateView = FindStateDiagramView())
        {
            QLMProjectEntity* entity = GetEntity();
            const CString name = entity != nullptr ? entity->GetName() : m_name;
            if (!shell->AskYesNo("WARNING! Class " + name +
                                 " has state diagram!\n     Do you want to delete this class?"))
                return FALSE;
            if (!shell->EmptyAndCloseDiagram(stateView))
                return FALSE;
        }
    }
    BOOL result = CNod::PrepareToDelete();
    if (!m_own)
        return result;
    if (m_document != nullptr && m_entityId != 0)
    {
        for (CObiectGrafic* other : m_document->GetObjects())
        {
            // Boxes already selected are left out. Because each further box is selected before its
            // own PrepareToDelete, the same loop run from there does not visit it again.
            if (other == nullptr || other == this || other->IsSelected() || !other->Shows(m_entityId))
                continue;
            other->Select();
            // One refusal makes the result FALSE, but the remaining boxes are still asked.
            if (!other->PrepareToDelete())
                result = FALSE;
        }
    }
    if (shell != nullptr && m_entityId != 0)
    {
        for (IGraficDoc* document : shell->GetOpenDocuments())
        {
            // The boxes of this document were handled by the loop above.
            if (document == nullptr || document == m_document)
                continue;
            document->DeleteSymbolsOf(m_entityId);
            document->SetModifiedFlag(TRUE);
        }
    }
    return result;
}

// The base rule runs first, so the redraw of the state diagram follows it; the diagram's document
// is also marked as modified.
void COMTClass::ShowProperties()
{
    CNod::ShowProperties();
    IGraficView* view = FindStateDiagramView();
    IGraficDoc* document = view != nullptr ? view->GetDocument() : nullptr;
    if (document == nullptr)
        return;
    document->SetModifiedFlag(TRUE);
    document->UpdateAllViews(0);
}

void COMTClass::Show(BOOL visible, BOOL withLines)
{
    CNod::Show(visible, withLines);
    // Showing a box leaves the link alone, and so does hiding a reference.
    if (!m_own || visible)
        return;
    QLMProjectEntity* entity = GetEntity();
    if (entity == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "the own box has its entity");
        return;
    }
    auto* cls = dynamic_cast<QLMSimpleClass*>(entity);
    CObiectGrafic* link = cls != nullptr ? FindAssociationClassLinkSymbol(cls->GetOwnedAssociation()) : nullptr;
    // Hiding the link also hides the association's line if that is still visible, so one hidden
    // class box can take both lines with it.
    if (link != nullptr && link != this)
        link->Show(visible, withLines);
}
