/*
 * Takes one transition out of its end states, its class and the registry, and puts it back. It
 * also serves as a part of the state and state machine deletions, which turn its redraw off. The
 * transition keeps its source, target and owner class, and undo uses them to find the lists again;
 * the command stores just the positions. Several such deletions must be undone in the opposite
 * order of their execution, since each position holds for the lists as they were at that moment.
 */
#include "quilma/commands/CmdDelTransition.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMState.h"
#include "quilma/kernel/QLMTransition.h"

using namespace DeletionSupport;

CmdDelTransition::CmdDelTransition(QLMTransition* transition)
{
    if (transition == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(transition);
}

int CmdDelTransition::Execute()
{
    if (HasFailed())
        return 0;
    auto* transition = static_cast<QLMTransition*>(GetEntity());
    QLMRelation* relation = transition;
    QLMDiagramEntity* source = transition->GetSource();
    QLMDiagramEntity* target = transition->GetTarget();
    m_sourceIndex = source != nullptr ? TakeOut(source->GetRelations(), relation) : -1;
    // A transition from a state to itself is taken out through the source alone, and m_targetIndex
    // becomes -1. Unexecute makes the same test, or the transition would be put into that state's
    // list twice.
    m_targetIndex = target != nullptr && target != source ? TakeOut(target->GetRelations(), relation) : -1;
    QLMClass* cls = transition->GetOwnerClass();
    m_classIndex = cls != nullptr ? TakeOut(cls->GetTransitions(), transition) : -1;
    // Its effects (read from older files) leave the registry with it.
    QLMEntityArray& effects = transition->GetChildren();
    for (int i = 0; i < int(effects.GetSize()); ++i)
        Unregister(effects[i]);
    Unregister(transition);
    if (GetUpdateViews())
        RedrawDiagramsShowing(transition->GetId());
    return SetExecuted();
}

int CmdDelTransition::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* transition = static_cast<QLMTransition*>(GetEntity());
    QLMRelation* relation = transition;
    QLMDiagramEntity* source = transition->GetSource();
    QLMDiagramEntity* target = transition->GetTarget();
    if (source != nullptr)
        PutBack(source->GetRelations(), m_sourceIndex, relation);
    if (target != nullptr && target != source)
        PutBack(target->GetRelations(), m_targetIndex, relation);
    if (QLMClass* cls = transition->GetOwnerClass())
        PutBack(cls->GetTransitions(), m_classIndex, transition);
    Register(transition);
    QLMEntityArray& effects = transition->GetChildren();
    for (int i = 0; i < int(effects.GetSize()); ++i)
        Register(effects[i]);
    if (GetUpdateViews())
        RedrawDiagramsShowing(transition->GetId());
    return ClearExecuted();
}
