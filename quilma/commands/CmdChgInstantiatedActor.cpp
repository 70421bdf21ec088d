/*
 * Swaps the actor of an actor instance. The value constructor checks the entity and code and keeps
 * the current actor; Execute and Unexecute both go through Apply, with the new actor or the kept
 * one.
 */
#include "quilma/commands/CmdChgInstantiatedActor.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMInstantiatedActor.h"

using namespace ChangeSupport;

CmdChgInstantiatedActor::CmdChgInstantiatedActor(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_instance(dynamic_cast<QLMInstantiatedActor*>(entity))
{
    // The cast gives null for an entity of another type. The error set here makes Execute and
    // Unexecute return before they reach the null instance.
    if (m_instance == nullptr || code != kActor)
    {
        SetError("Internal Error");
        return;
    }
    m_oldActor = m_instance->GetActor();
}

CmdChgInstantiatedActor::CmdChgInstantiatedActor(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text)
{
    // The actor is no text.
    SetError("Internal Error");
}

CmdChgInstantiatedActor::~CmdChgInstantiatedActor() = default;

CString CmdChgInstantiatedActor::GetDescription()
{
    return Changing("actor instance's actor");
}

void CmdChgInstantiatedActor::Apply(QLMActor* actor)
{
    m_instance->SetActor(actor);
    RedrawDiagramsOf(m_instance);
    RefreshWindow(m_instance);
}

int CmdChgInstantiatedActor::Execute()
{
    if (HasFailed())
        return 0;
    // A null object passes through the cast unchanged and clears the actor.
    Apply(static_cast<QLMActor*>(m_newObject));
    return SetExecuted();
}

int CmdChgInstantiatedActor::Unexecute()
{
    if (HasFailed())
        return 1;
    Apply(m_oldActor);
    return ClearExecuted();
}
