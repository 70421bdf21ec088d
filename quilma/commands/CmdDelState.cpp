/*
 * Deletes a state together with the transitions that would lose an end. The first Execute gathers
 * those transitions into deletion parts; each run then executes the parts, takes the states'
 * messages out of their methods' lists, removes the state from its place and unregisters its
 * chart. Unexecute brings the state back before the messages and transitions. A command refused in
 * the constructor carries an error and no entity, so both directions return 0 at once.
 */
#include "quilma/commands/CmdDelState.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMTransition.h"

#include <unordered_set>

using namespace DeletionSupport;
using namespace StateChartSteps;

CmdDelState::CmdDelState(QLMState* state)
{
    auto* concrete = dynamic_cast<QLMConcreteState*>(state);
    if (state == nullptr || (concrete != nullptr && concrete->IsTopState()))
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(state);
}

CmdDelState::~CmdDelState() = default;

namespace
{
// The state and every state inside it.
std::unordered_set<const QLMState*> StatesOf(QLMState* state)
{
    // The state itself goes in from the start, so a state that is not concrete still gives a set
    // of one.
    std::unordered_set<const QLMState*> states{state};
    if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
        concrete->ForEachInside([&states](QLMState* each) {
            states.insert(each);
            return true;
        }, false);
    return states;
}

} // namespace

int CmdDelState::Execute()
{
    if (HasFailed())
        return 0;
    auto* state = static_cast<QLMState*>(GetEntity());
    if (!m_transitionsMade)
    {
        QLMClass* cls = state->FindOwnerClass();
        const std::unordered_set<const QLMState*> going = StatesOf(state);
        if (cls != nullptr)
        {
            QLMTransitionArray& transitions = cls->GetTransitions();
            for (int i = 0; i < int(transitions.GetSize()); ++i)
            {
                QLMTransition* transition = transitions[i];
                if (transition == nullptr)
                    continue;
                // One end inside is enough: deleting S with an inner state A takes the transition
                // A to B but leaves B to C. A transition with both ends inside is still gathered
                // once.
                if (going.count(transition->GetSourceState()) == 0 && going.count(transition->GetTargetState()) == 0)
                    continue;
                // Parts follow the class's list order. If t0 and t2 go from t0, t1, t2, Execute
                // takes t2 from 2 and then t0 from 0; undo runs forwards, so t0 is back before t2
                // returns to 2.
                m_transitions.push_back(std::make_unique<CmdDelTransition>(transition));
                // This command frees its parts, not the reclaimer.
                GarbageCollector::GetInstance()->Release(m_transitions.back().get());
            }
        }
        m_transitionsMade = true;
    }
    // Newest first, so each comes back where it was.
    for (auto it = m_transitions.rbegin(); it != m_transitions.rend(); ++it)
    {
        (*it)->SetUpdateViews(0);
        (*it)->Execute();
    }
    m_calls = StateChartSteps::TakeCalls(state);
    m_place = Leave(state);
    StateChartSteps::UnregisterChart(state);
    return SetExecuted();
}

int CmdDelState::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* state = static_cast<QLMState*>(GetEntity());
    Enter(state, m_place);
    StateChartSteps::RegisterChart(state);
    StateChartSteps::PutBackCalls(m_calls);
    for (auto& transition : m_transitions)
        transition->Unexecute();
    return ClearExecuted();
}
