/*
 * Takes a constraint out of three lists and the registry, and puts it back. The lists are the
 * relations of its source, those of its target, and the constraints of the owning module. Each has
 * its own index, because the constraint may stand at a different place in each.
 */
#include "quilma/commands/CmdDelAssociationConstraint.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMModule.h"

using namespace DeletionSupport;

namespace
{
QLMBasicModule* OwnerOf(QLMAssociationConstraint* constraint)
{
    QLMProjectEntity* owner = constraint->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a constraint owned by a basic module");
        return nullptr;
    }
    return static_cast<QLMBasicModule*>(owner);
}
} // namespace

CmdDelAssociationConstraint::CmdDelAssociationConstraint(QLMAssociationConstraint* constraint)
{
    SetEntity(constraint);
}

int CmdDelAssociationConstraint::Execute()
{
    auto* constraint = static_cast<QLMAssociationConstraint*>(GetEntity());
    // The relation lists hold the base type, so they are searched with a base pointer; the
    // module's list takes the constraint itself.
    QLMRelation* relation = constraint;
    if (QLMDiagramEntity* source = constraint->GetSource())
        m_sourceIndex = TakeOut(source->GetRelations(), relation);
    if (QLMDiagramEntity* target = constraint->GetTarget())
        m_targetIndex = TakeOut(target->GetRelations(), relation);
    if (QLMBasicModule* owner = OwnerOf(constraint))
        m_ownerIndex = TakeOut(owner->GetAssociationConstraints(), constraint);
    Unregister(constraint);
    if (GetUpdateViews())
        RedrawDiagramsShowing(constraint->GetId());
    return SetExecuted();
}

int CmdDelAssociationConstraint::Unexecute()
{
    auto* constraint = static_cast<QLMAssociationConstraint*>(GetEntity());
    QLMRelation* relation = constraint;
    // The constraint keeps its ends while deleted, so they are found again here. Taken from place
    // 2 at the source and 0 at the target, it returns to 2 and 0.
    if (QLMDiagramEntity* source = constraint->GetSource())
        PutBack(source->GetRelations(), m_sourceIndex, relation);
    if (QLMDiagramEntity* target = constraint->GetTarget())
        PutBack(target->GetRelations(), m_targetIndex, relation);
    if (QLMBasicModule* owner = OwnerOf(constraint))
        PutBack(owner->GetAssociationConstraints(), m_ownerIndex, constraint);
    Register(constraint);
    if (GetUpdateViews())
        RedrawDiagramsShowing(constraint->GetId());
    return ClearExecuted();
}
