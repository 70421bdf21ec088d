#include "quilma/commands/CmdNewObject.h"

#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"

CmdNewObject::CmdNewObject(QLMObjectScenario* scenario) : m_scenario(scenario)
{
    if (scenario == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(new QLMObject(scenario->MakeDefaultObjectName(), "", scenario));
}

int CmdNewObject::Execute()
{
    if (HasFailed())
        return 0;
    auto* object = static_cast<QLMObject*>(GetEntity());
    m_scenario->AddInstance(object);
    Register(object);
    return SetExecuted();
}

int CmdNewObject::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* object = static_cast<QLMObject*>(GetEntity());
    m_scenario->RemoveInstance(object);
    Unregister(object);
    return ClearExecuted();
}
