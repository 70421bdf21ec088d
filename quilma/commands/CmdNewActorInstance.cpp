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
    SetEntity(new QLMInstantiatedActor(scenario->MakeDefaultInstantiatedActorName(), "", scenario));
}

QLMInstantiatedActor* CmdNewActorInstance::GetInstance() const
{
    return static_cast<QLMInstantiatedActor*>(GetEntity());
}

int CmdNewActorInstance::Execute()
{
    if (HasFailed())
        return 0;
    m_scenario->AddInstance(GetInstance());
    Register(GetInstance());
    return SetExecuted();
}

int CmdNewActorInstance::Unexecute()
{
    if (HasFailed())
        return 0;
    m_scenario->RemoveInstance(GetInstance());
    Unregister(GetInstance());
    return ClearExecuted();
}
