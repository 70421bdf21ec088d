/*
 * Creates one object up front and moves it into and out of the scenario, so a redo brings back the
 * same object under the same name.
 */
#include "quilma/commands/CmdNewObject.h"

#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

CmdNewObject::CmdNewObject(QLMObjectScenario* scenario, QLMUseCaseCommunicates* interfaceOf)
    : m_scenario(scenario), m_interfaceOf(interfaceOf)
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
    if (m_interfaceOf != nullptr)
    {
        // Read at each run, not in the constructor, so undo restores what the communication held
        // just before this run.
        m_previousObject = m_interfaceOf->GetObject();
        m_interfaceOf->SetObject(object);
    }
    return SetExecuted();
}

int CmdNewObject::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* object = static_cast<QLMObject*>(GetEntity());
    // The communication lets go of the object before the scenario does.
    if (m_interfaceOf != nullptr)
        m_interfaceOf->SetObject(m_previousObject);
    m_scenario->RemoveInstance(object);
    Unregister(object);
    return ClearExecuted();
}
