/*
 * Adds one instance, built by the constructor, to a scenario and the registry, and takes the same
 * object out of both on undo.
 */
#include "quilma/commands/CmdNewActorInstance.h"

#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMObjectScenario.h"

CmdNewActorInstance::CmdNewActorInstance(QLMObjectScenario* scenario) : m_scenario(scenario)
{
    if (scenario == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    // The default name is worked out here, when the command is built, and not in Execute; a redo
    // therefore does not choose a new one.
    SetEntity(new QLMInstantiatedActor(scenario->MakeDefaultInstantiatedActorName(), "", scenario));
}

int CmdNewActorInstance::Execute()
{
    if (HasFailed())
        return 0;
    auto* instance = static_cast<QLMInstantiatedActor*>(GetEntity());
    m_scenario->AddInstance(instance);
    Register(instance);
    return SetExecuted();
}

int CmdNewActorInstance::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* instance = static_cast<QLMInstantiatedActor*>(GetEntity());
    m_scenario->RemoveInstance(instance);
    Unregister(instance);
    return ClearExecuted();
}
