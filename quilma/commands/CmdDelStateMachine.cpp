/*
 * Detaches the whole state chart from a class while the command keeps hold of it through m_top.
 * Execute deletes the class's transitions as parts, takes the states' messages out of their
 * operations' lists, unregisters the chart and finally clears the class's top state. Unexecute
 * goes the other way, from top state to transitions. Without a class or a top state the
 * constructor sets an error, and both directions then return 0.
 */
#include "quilma/commands/CmdDelStateMachine.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/commands/StateChartSteps.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMTransition.h"

using namespace DeletionSupport;

CmdDelStateMachine::CmdDelStateMachine(QLMClass* cls)
{
    // Kept from the start because Execute clears the class's own pointer, and undo restores it
    // from here.
    m_top = cls != nullptr ? cls->GetTopState() : nullptr;
    if (m_top == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(cls);
}

CmdDelStateMachine::~CmdDelStateMachine() = default;

int CmdDelStateMachine::Execute()
{
    if (HasFailed())
        return 0;
    auto* cls = static_cast<QLMClass*>(GetEntity());
    // A redo reuses the parts of the first run; gathering again would add a second deletion for
    // each transition, since undo has put them back into the class.
    if (!m_transitionsMade)
    {
        QLMTransitionArray& transitions = cls->GetTransitions();
        for (int i = 0; i < int(transitions.GetSize()); ++i)
        {
            if (transitions[i] == nullptr)
                continue;
            m_transitions.push_back(std::make_unique<CmdDelTransition>(transitions[i]));
            // This command frees its parts, not the reclaimer.
            GarbageCollector::GetInstance()->Release(m_transitions.back().get());
        }
        m_transitionsMade = true;
    }
    // Newest first, so each comes back where it was.
    for (auto it = m_transitions.rbegin(); it != m_transitions.rend(); ++it)
    {
        (*it)->SetUpdateViews(0);
        (*it)->Execute();
    }
    // Rebuilt on each run, since the positions are those found at the moment of leaving.
    m_calls.clear();
    m_top->ForEachInside([this](QLMState* each) {
        auto* concrete = dynamic_cast<QLMConcreteState*>(each);
        if (concrete == nullptr)
            return true;
        for (QLMMessageArray* list :
             {&concrete->GetAllowedMessages(), &concrete->GetEntryMessages(), &concrete->GetExitMessages()})
            for (int i = 0; i < int(list->GetSize()); ++i)
                if (QLMMessage* message = (*list)[i])
                {
                    QLMMethod* operation = message->GetOperation();
                    // A message without an operation is recorded with -1; undo passes over it
                    // because it asks for the operation again.
                    m_calls.emplace_back(message,
                                         operation != nullptr ? TakeOut(operation->GetMessages(), message) : -1);
                }
        return true;
    });
    StateChartSteps::UnregisterChart(m_top);
    cls->SetTopState(nullptr);
    return SetExecuted();
}

int CmdDelStateMachine::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* cls = static_cast<QLMClass*>(GetEntity());
    cls->SetTopState(m_top);
    StateChartSteps::RegisterChart(m_top);
    // Backwards, because positions shift as messages leave: if m1 and m2 were an operation's only
    // messages, both left from 0, so m2 goes back to 0 first and then m1 in front of it.
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it)
        if (QLMMethod* operation = it->first->GetOperation())
            PutBack(operation->GetMessages(), it->second, it->first);
    for (auto& transition : m_transitions)
        transition->Unexecute();
    return ClearExecuted();
}
