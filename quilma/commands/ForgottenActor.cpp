/*
 * Clears the actor from the instances that play it and remembers those instances, so that the same
 * actor can be set again. Forget walks from the model's use cases to their scenarios and on to the
 * instances; Restore works only from the pointers Forget kept, so both must be called on the same
 * object, with the instances still alive.
 */
#include "quilma/commands/ForgottenActor.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseExtends.h"
#include "quilma/kernel/QLMUseCaseInclude.h"
#include "quilma/kernel/QLMUseCaseModule.h"

#include <unordered_set>

void ForgottenActor::Forget(QLMUseCaseModule* model, QLMActor* actor)
{
    m_actor = actor;
    // Dropped before the null check, so a Forget without a model leaves Restore nothing to do.
    m_instances.clear();
    if (model == nullptr || actor == nullptr)
        return;
    std::unordered_set<QLMObjectScenario*> seen;
    QLMUseCaseArray& useCases = model->GetUseCases();
    for (int i = 0; i < int(useCases.GetSize()); ++i)
    {
        QLMObjectScenario* scenario = useCases[i] != nullptr ? useCases[i]->GetScenario() : nullptr;
        // Use cases may share a scenario; it is walked once.
        if (scenario == nullptr || !seen.insert(scenario).second)
            continue;
        QLMInstanceArray& instances = scenario->GetInstances();
        for (int k = 0; k < int(instances.GetSize()); ++k)
        {
            auto* played = dynamic_cast<QLMInstantiatedActor*>(instances[k]);
            if (played == nullptr || played->GetActor() != actor)
                continue;
            played->SetActor(nullptr);
            m_instances.push_back(played);
        }
    }
}

void ForgottenActor::Restore()
{
    for (QLMInstantiatedActor* played : m_instances)
        played->SetActor(m_actor);
    // A second Restore changes nothing.
    m_instances.clear();
}
