/*
 * Moves a state by the model's own move the first time and by the two recorded places after that,
 * so undo and redo need no new decision.
 */
#include "quilma/commands/CmdNestState.h"

#include "quilma/kernel/QLMConcreteState.h"

using namespace StateChartSteps;

CmdNestState::CmdNestState(QLMState* state, QLMConcreteState* container, int region)
    : m_container(container), m_region(region)
{
    if (state == nullptr || container == nullptr || region < 0)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(state);
}

int CmdNestState::Execute()
{
    if (HasFailed())
        return 0;
    auto* state = static_cast<QLMState*>(GetEntity());
    if (!m_moved)
    {
        m_from = PlaceOf(state);
        // A refusal returns before m_moved is set, so Unexecute then answers 0 and touches
        // nothing.
        if (!state->MoveToRegion(m_container, m_region))
            return 0;
        m_to = PlaceOf(state);
        m_moved = true;
    }
    else
    {
        Leave(state);
        Enter(state, m_to);
    }
    return SetExecuted();
}

int CmdNestState::Unexecute()
{
    if (HasFailed() || !m_moved)
        return 0;
    auto* state = static_cast<QLMState*>(GetEntity());
    Leave(state);
    // A state that was in no region before is only taken out.
    if (m_from.region != nullptr)
        Enter(state, m_from);
    return ClearExecuted();
}
