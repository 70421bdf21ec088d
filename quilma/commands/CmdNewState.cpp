/*
 * The state is created by the first Execute, not by the constructor, since the class's create
 * functions make it directly in the chart. Later runs put the same state back from the place and
 * the calls that Unexecute stored; m_made tells the two cases apart.
 */
#include "quilma/commands/CmdNewState.h"

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMPseudoState.h"

using namespace StateChartSteps;

CmdNewState::CmdNewState(QLMClass* cls, int kind, QLMConcreteState* container, int region)
    : m_class(cls), m_kind(kind), m_container(container), m_region(region)
{
    if (cls == nullptr || kind < 0 || kind > 3)
        SetError("Internal Error");
}

int CmdNewState::Execute()
{
    if (HasFailed())
        return 0;
    if (!m_made)
    {
        QLMState* state = nullptr;
        switch (m_kind)
        {
        case 0: state = m_class->CreateState(0); break;
        case 1: state = m_class->CreateInitialState(0); break;
        case 2: state = m_class->CreateFinalState(0); break;
        default: state = m_class->CreateHistoryState(0); break;
        }
        if (state == nullptr)
        {
            SetError("Internal Error");
            return 0;
        }
        SetEntity(state);
        Register(state);
        if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
            concrete->AddNewRegion();
        // A refused move does not fail the command: the state stays where it was created. The
        // default region, -1, skips the move.
        if (m_container != nullptr && m_region >= 0)
            m_moveRefused = !state->MoveToRegion(m_container, m_region);
        m_place = PlaceOf(state);
        m_made = true;
    }
    else
    {
        auto* state = static_cast<QLMState*>(GetEntity());
        Enter(state, m_place);
        RegisterChart(state);
        PutBackCalls(m_calls);
    }
    return SetExecuted();
}

int CmdNewState::Unexecute()
{
    if (HasFailed() || !m_made)
        return 0;
    auto* state = static_cast<QLMState*>(GetEntity());
    // The calls come off while the state is still in the chart; on redo they go back last, after
    // the state is entered and registered.
    m_calls = TakeCalls(state);
    m_place = Leave(state);
    UnregisterChart(state);
    return ClearExecuted();
}
