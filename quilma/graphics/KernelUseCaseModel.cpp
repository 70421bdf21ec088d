// The use-case symbols' questions answered by the model's own classes; the
// answer while no other model is installed.
#include "quilma/graphics/KernelUseCaseModel.h"

#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

namespace
{
// Looks an entity up by identifier and checks its kind in one step, so callers have a single null
// case to handle: no identifier, no open project, no such entity, or an entity of another class.
template <class T> T* Find(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (id == 0 || kernel == nullptr || kernel->GetProject() == nullptr)
        return nullptr;
    // The dynamic cast passes a null entity through and turns one of the wrong kind into null.
    return dynamic_cast<T*>(kernel->GetEntity(id));
}

QLMKERNELID IdOf(QLMProjectEntity* entity)
{
    return entity != nullptr ? entity->GetId() : 0;
}
} // namespace

// An answer of 0 covers both a relation with no navigation chosen and an identifier that is no
// communication.
int KernelUseCaseModel::GetNavigation(QLMKERNELID communicates)
{
    auto* relation = Find<QLMUseCaseCommunicates>(communicates);
    return relation != nullptr ? relation->GetNavigation() : 0;
}

QLMKERNELID KernelUseCaseModel::GetInterfaceObject(QLMKERNELID communicates)
{
    auto* relation = Find<QLMUseCaseCommunicates>(communicates);
    return relation != nullptr ? IdOf(relation->GetObject()) : 0;
}

QLMKERNELID KernelUseCaseModel::GetUseCaseEnd(QLMKERNELID communicates)
{
    auto* relation = Find<QLMUseCaseCommunicates>(communicates);
    return relation != nullptr ? IdOf(relation->GetUseCase()) : 0;
}

QLMKERNELID KernelUseCaseModel::GetScenario(QLMKERNELID useCase)
{
    auto* found = Find<QLMUseCase>(useCase);
    return found != nullptr ? IdOf(found->GetScenario()) : 0;
}

// TRUE means only that the instance exists: actor is still 0 when it plays none. On FALSE, actor
// is left untouched.
BOOL KernelUseCaseModel::GetPlayedActor(QLMKERNELID instance, QLMKERNELID& actor)
{
    auto* found = Find<QLMInstantiatedActor>(instance);
    if (found == nullptr)
        return FALSE;
    actor = IdOf(found->GetActor());
    return TRUE;
}
