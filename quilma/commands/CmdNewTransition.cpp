/*
 * The first Execute has the source state create the transition; after that the same object is only
 * detached and reattached. Unexecute stores the index it had in each list and the redo puts it
 * back there, so the lists keep their order.
 */
#include "quilma/commands/CmdNewTransition.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMState.h"
#include "quilma/kernel/QLMTransition.h"

using namespace DeletionSupport;

CmdNewTransition::CmdNewTransition(QLMState* source, QLMState* target) : m_source(source), m_target(target)
{
    if (source == nullptr || target == nullptr)
        SetError("Internal Error");
}

int CmdNewTransition::Execute()
{
    if (HasFailed())
        return 0;
    if (!m_made)
    {
        QLMTransition* transition = m_source->CreateTransitionTo(m_target);
        // After a refusal m_made stays false, so Unexecute has nothing to undo and returns 0.
        if (transition == nullptr)
        {
            // The legality test said why in its own box.
            SetError("");
            return 0;
        }
        SetEntity(transition);
        CmdNew::Register(transition);
        m_made = true;
        return SetExecuted();
    }
    auto* transition = static_cast<QLMTransition*>(GetEntity());
    // The states list it as a relation and the class as a transition, hence two pointers to one
    // object.
    QLMRelation* relation = transition;
    PutBack(m_source->GetRelations(), m_sourceIndex, relation);
    if (m_target != m_source)
        PutBack(m_target->GetRelations(), m_targetIndex, relation);
    if (QLMClass* cls = m_source->FindOwnerClass())
        PutBack(cls->GetTransitions(), m_classIndex, transition);
    CmdNew::Register(transition);
    return SetExecuted();
}

int CmdNewTransition::Unexecute()
{
    if (HasFailed() || !m_made)
        return 0;
    auto* transition = static_cast<QLMTransition*>(GetEntity());
    QLMRelation* relation = transition;
    m_sourceIndex = TakeOut(m_source->GetRelations(), relation);
    // A transition from a state to itself is taken from that state's list once; the target index
    // is then -1 and the redo skips the target too.
    m_targetIndex = m_target != m_source ? TakeOut(m_target->GetRelations(), relation) : -1;
    QLMClass* cls = m_source->FindOwnerClass();
    m_classIndex = cls != nullptr ? TakeOut(cls->GetTransitions(), transition) : -1;
    CmdNew::Unregister(transition);
    return ClearExecuted();
}
