/*
 * Finds the use-case model that owns a relation and takes a relation out of the lists that hold
 * it, and passes name changes on to the named-list indexes.
 */
#include "quilma/kernel/QLMUseCaseRelation.h"

#include "quilma/kernel/NamedListIndex.h"
#include "quilma/kernel/QLMUseCaseModule.h"

namespace UseCaseRelation
{
QLMUseCaseModule* OwnerModel(QLMRelation* relation)
{
    QLMProjectEntity* owner = relation != nullptr ? relation->GetOwner() : nullptr;
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMUseCaseModule))
               ? static_cast<QLMUseCaseModule*>(owner)
               : nullptr;
}

void Detach(QLMRelation* relation)
{
    // An owner of another kind gives null, and then only the ends' lists are left.
    if (QLMUseCaseModule* model = OwnerModel(relation))
        model->RemoveModuleRelation(relation);
    if (QLMDiagramEntity* source = relation->GetSource())
        source->RemoveRelation(relation);
    if (QLMDiagramEntity* target = relation->GetTarget())
        target->RemoveRelation(relation);
}

void NameChanged()
{
    NamedListIndexNames::Changed();
}
} // namespace UseCaseRelation
