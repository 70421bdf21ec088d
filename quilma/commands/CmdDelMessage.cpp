/*
 * Deletes a single message by unlinking it from two lists while leaving its own pointers alone.
 * Execute records the position the message held in its link and among its operation's messages,
 * and Unexecute reads the owner and operation from the message again to find the same lists.
 * Neither pointer may therefore change while the deletion stands.
 */
#include "quilma/commands/CmdDelMessage.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"

using namespace DeletionSupport;

namespace
{
QLMInstanceLink* LinkOf(QLMMessage* message)
{
    // A message whose owner is not an instance link gives null; both directions then skip the
    // link's list and the redraw but still handle the operation and the registry.
    return dynamic_cast<QLMInstanceLink*>(message->GetOwner());
}
} // namespace

CmdDelMessage::CmdDelMessage(QLMMessage* message)
{
    SetEntity(message);
}

int CmdDelMessage::Execute()
{
    auto* message = static_cast<QLMMessage*>(GetEntity());
    QLMInstanceLink* link = LinkOf(message);
    m_linkIndex = link != nullptr ? TakeOut(link->GetMessages(), message) : -1;
    // The message keeps its operation and arguments for the way back.
    QLMMethod* operation = message->GetOperation();
    m_operationIndex = operation != nullptr ? TakeOut(operation->GetMessages(), message) : -1;
    Unregister(message);
    if (GetUpdateViews() && link != nullptr)
        RedrawDiagramsShowing(link->GetId());
    return SetExecuted();
}

int CmdDelMessage::Unexecute()
{
    auto* message = static_cast<QLMMessage*>(GetEntity());
    QLMInstanceLink* link = LinkOf(message);
    if (link != nullptr)
        PutBack(link->GetMessages(), m_linkIndex, message);
    if (QLMMethod* operation = message->GetOperation())
        PutBack(operation->GetMessages(), m_operationIndex, message);
    Register(message);
    if (GetUpdateViews() && link != nullptr)
        RedrawDiagramsShowing(link->GetId());
    return ClearExecuted();
}
