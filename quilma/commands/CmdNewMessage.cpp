/*
 * Puts one message on a link between two instances and takes it off again. The constructors find
 * or make the link and build the message; Execute then numbers it, enters it in the link's list
 * and its operation's list, and registers it. When the link is new, its nested command runs before
 * the message goes in and is undone after the message has come out. Undo and redo work on the same
 * message with the same number.
 */
#include "quilma/commands/CmdNewMessage.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"

namespace
{
// The first link of the source joining it and the target, either way.
QLMInstanceLink* LinkBetween(QLMInstance* source, QLMInstance* target)
{
    QLMRelationArray& relations = source->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // Relations of other kinds share this array, so anything that is not an instance link is
        // skipped.
        auto* link = dynamic_cast<QLMInstanceLink*>(relations[i]);
        if (link == nullptr)
            continue;
        if ((link->GetSource() == source && link->GetTarget() == target) ||
            (link->GetSource() == target && link->GetTarget() == source))
            return link;
    }
    return nullptr;
}
} // namespace

CmdNewMessage::CmdNewMessage(QLMInstance* source, QLMInstance* target)
{
    if (source == nullptr || target == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    m_link = LinkBetween(source, target);
    if (m_link == nullptr)
    {
        m_newLink = std::make_unique<CmdNewInstanceLink>(source, target);
        // This command frees its part, not the reclaimer.
        GarbageCollector::GetInstance()->Release(m_newLink.get());
        // Taken before the nested command has run: the message needs its link now, while the link
        // enters the model only in Execute.
        m_link = m_newLink->GetLink();
    }
    SetEntity(new QLMMessage("newMessage", "", m_link));
}

CmdNewMessage::CmdNewMessage(QLMInstanceLink* link, QLMObject* receiver, QLMMethod* operation) : m_link(link)
{
    if (link == nullptr || receiver == nullptr ||
        (receiver != link->GetSource() && receiver != link->GetTarget()))
    {
        SetError("Internal Error");
        return;
    }
    auto* message = new QLMMessage("newMessage", "", link);
    message->SetReceiver(receiver);
    // Not on the method's list yet: Execute puts it there.
    message->AssignOperation(operation);
    message->ResetArguments();
    // Stops the first Execute from replacing this receiver with the link's source.
    m_receiverChosen = true;
    SetEntity(message);
}

CmdNewMessage::~CmdNewMessage() = default;

int CmdNewMessage::Execute()
{
    if (HasFailed())
        return 0;
    if (m_newLink != nullptr)
        m_newLink->Execute();
    auto* message = static_cast<QLMMessage*>(GetEntity());
    // Numbered on the first run; a redo keeps the number.
    if (m_number == 0)
    {
        auto* scenario = dynamic_cast<QLMObjectScenario*>(m_link->GetOwner());
        // Outside an object scenario the link's own list gives the number: with two messages on it
        // the new one gets 3. This is read before AddMessage, so the message does not count
        // itself.
        m_number = scenario != nullptr ? scenario->NextMessageNumber() : int(m_link->GetMessages().GetSize()) + 1;
        if (!m_receiverChosen)
            message->SetReceiver(dynamic_cast<QLMObject*>(m_link->GetSource()));
    }
    message->SetNumber(m_number);
    m_link->AddMessage(message);
    if (QLMMethod* operation = message->GetOperation())
        operation->AddMessage(message);
    Register(message);
    // The link's label lists its messages.
    ChangeSupport::RedrawDiagramsOf(m_link);
    return SetExecuted();
}

int CmdNewMessage::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* message = static_cast<QLMMessage*>(GetEntity());
    DeletionSupport::TakeOut(m_link->GetMessages(), message);
    // The operation is asked for again, not remembered from Execute, so the message leaves the
    // list of the operation it calls at this moment.
    if (QLMMethod* operation = message->GetOperation())
        DeletionSupport::TakeOut(operation->GetMessages(), message);
    Unregister(message);
    ChangeSupport::RedrawDiagramsOf(m_link);
    if (m_newLink != nullptr)
        m_newLink->Unexecute();
    return ClearExecuted();
}
