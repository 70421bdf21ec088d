/*
 * Detaches a link from the lists that refer to it while leaving the link's own pointers to its
 * ends, owner and messages intact. Execute stores the index of each place it empties, and
 * Unexecute follows those same pointers to find the lists again and fill them at the stored
 * indexes. Both therefore need the ends, the owner and the message order to stay unchanged in
 * between.
 */
#include "quilma/commands/CmdDelInstanceLink.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObjectScenario.h"

using namespace DeletionSupport;

CmdDelInstanceLink::CmdDelInstanceLink(QLMInstanceLink* link)
{
    SetEntity(link);
}

int CmdDelInstanceLink::Execute()
{
    auto* link = static_cast<QLMInstanceLink*>(GetEntity());
    QLMRelation* relation = link;
    QLMDiagramEntity* source = link->GetSource();
    QLMDiagramEntity* target = link->GetTarget();
    m_sourceIndex = source != nullptr ? TakeOut(source->GetRelations(), relation) : -1;
    // A link from an object to itself is taken out once, through the source, and its target index
    // stays -1; undo makes the same test so that it isn't inserted twice.
    m_targetIndex = target != nullptr && target != source ? TakeOut(target->GetRelations(), relation) : -1;
    auto* scenario = dynamic_cast<QLMObjectScenario*>(link->GetOwner());
    m_scenarioIndex = scenario != nullptr ? TakeOut(scenario->GetLinks(), link) : -1;
    QLMMessageArray& messages = link->GetMessages();
    // Slots follow the position in the link's message array, so null messages and those without an
    // operation keep their slot at -1 and the others still match up.
    m_operationIndexes.assign(std::size_t(messages.GetSize()), -1);
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        QLMMessage* message = messages[i];
        if (message == nullptr)
            continue;
        if (QLMMethod* operation = message->GetOperation())
            m_operationIndexes[std::size_t(i)] = TakeOut(operation->GetMessages(), message);
        Unregister(message);
    }
    Unregister(link);
    if (GetUpdateViews())
        RedrawDiagramsShowing(link->GetId());
    return SetExecuted();
}

int CmdDelInstanceLink::Unexecute()
{
    auto* link = static_cast<QLMInstanceLink*>(GetEntity());
    QLMRelation* relation = link;
    QLMDiagramEntity* source = link->GetSource();
    QLMDiagramEntity* target = link->GetTarget();
    if (source != nullptr)
        PutBack(source->GetRelations(), m_sourceIndex, relation);
    if (target != nullptr && target != source)
        PutBack(target->GetRelations(), m_targetIndex, relation);
    if (auto* scenario = dynamic_cast<QLMObjectScenario*>(link->GetOwner()))
        PutBack(scenario->GetLinks(), m_scenarioIndex, link);
    Register(link);
    QLMMessageArray& messages = link->GetMessages();
    // Back in the reverse order of leaving, so each index is the one it had.
    for (int i = int(messages.GetSize()) - 1; i >= 0; --i)
    {
        QLMMessage* message = messages[i];
        if (message == nullptr)
            continue;
        // Two messages at 0 and 1 of one operation both leave from 0; putting the second back at 0
        // and then the first at 0 restores their order, while going forwards would swap them.
        if (QLMMethod* operation = message->GetOperation(); operation != nullptr && i < int(m_operationIndexes.size()))
            PutBack(operation->GetMessages(), m_operationIndexes[std::size_t(i)], message);
    }
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        if (messages[i] != nullptr)
            Register(messages[i]);
    }
    if (GetUpdateViews())
        RedrawDiagramsShowing(link->GetId());
    return ClearExecuted();
}
