/*
 * Adds a region to a state and takes it out on undo. The entity is null only until the first
 * successful Execute, which creates the region; later runs put that same object back, so pointers
 * to it stay good.
 */
#include "quilma/commands/CmdAddRegion.h"

#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"

CmdAddRegion::CmdAddRegion(QLMConcreteState* state) : m_state(state)
{
    if (state == nullptr)
        SetError("Internal Error");
}

int CmdAddRegion::Execute()
{
    if (HasFailed())
        return 0;
    if (GetEntity() == nullptr)
    {
        QLMOrtogonalStateMachine* region = m_state->AddNewRegion();
        if (region == nullptr)
            return 0;
        SetEntity(region);
        return SetExecuted();
    }
    auto* region = static_cast<QLMOrtogonalStateMachine*>(GetEntity());
    // A redo must set the owner and register again by hand.
    region->SetOwner(m_state);
    m_state->AddRegion(region);
    Register(region);
    return SetExecuted();
}

int CmdAddRegion::Unexecute()
{
    if (HasFailed() || GetEntity() == nullptr)
        return 0;
    auto* region = static_cast<QLMOrtogonalStateMachine*>(GetEntity());
    m_state->RemoveRegion(region);
    Unregister(region);
    return ClearExecuted();
}
