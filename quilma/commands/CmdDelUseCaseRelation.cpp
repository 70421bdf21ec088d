/*
 * Deletes a use-case relation by taking it out of the lists that hold it and remembering the
 * position it had in each, so that Unexecute can put it back there. Unexecute finds those lists
 * again through the relation's own owner, source and target, which must therefore stay set while
 * it is deleted.
 */
#include "quilma/commands/CmdDelUseCaseRelation.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseModule.h"

using namespace DeletionSupport;

namespace
{
QLMUseCaseModule* ModelOf(QLMRelation* relation)
{
    return dynamic_cast<QLMUseCaseModule*>(relation->GetOwner());
}
} // namespace

CmdDelUseCaseRelation::CmdDelUseCaseRelation(QLMRelation* relation)
{
    SetEntity(relation);
}

int CmdDelUseCaseRelation::Execute()
{
    auto* relation = static_cast<QLMRelation*>(GetEntity());
    QLMUseCaseModule* model = ModelOf(relation);
    // Only a communication has an actor to forget; for other relations m_forgotten is left
    // untouched.
    if (auto* communicates = dynamic_cast<QLMUseCaseCommunicates*>(relation))
        m_forgotten.Forget(model, communicates->GetActor());
    // Stays -1 when the owner is no use-case module; Unexecute then finds no model either and does
    // not use the index.
    m_modelIndex = -1;
    if (model != nullptr)
    {
        m_modelIndex = TakeOut(model->GetModuleRelations(), relation);
        model->ListsEdited();
    }
    QLMDiagramEntity* source = relation->GetSource();
    QLMDiagramEntity* target = relation->GetTarget();
    m_sourceIndex = source != nullptr ? TakeOut(source->GetRelations(), relation) : -1;
    // When both ends are the same element, the source step has already taken the relation out of
    // the one shared list, so the target index stays -1. Unexecute makes the same test, or the
    // relation would be listed twice.
    m_targetIndex = target != nullptr && target != source ? TakeOut(target->GetRelations(), relation) : -1;
    Unregister(relation);
    if (GetUpdateViews())
        RedrawDiagramsShowing(relation->GetId());
    return SetExecuted();
}

int CmdDelUseCaseRelation::Unexecute()
{
    auto* relation = static_cast<QLMRelation*>(GetEntity());
    QLMDiagramEntity* source = relation->GetSource();
    QLMDiagramEntity* target = relation->GetTarget();
    if (target != nullptr && target != source)
        PutBack(target->GetRelations(), m_targetIndex, relation);
    if (source != nullptr)
        PutBack(source->GetRelations(), m_sourceIndex, relation);
    if (QLMUseCaseModule* model = ModelOf(relation))
    {
        PutBack(model->GetModuleRelations(), m_modelIndex, relation);
        model->ListsEdited();
    }
    m_forgotten.Restore();
    Register(relation);
    if (GetUpdateViews())
        RedrawDiagramsShowing(relation->GetId());
    return ClearExecuted();
}
