/*
 * Deletes a parameter and keeps the calls in step with the shortened signature. Execute saves the
 * class's use counts, detaches the parameter's types, takes it out of the member's list and
 * removes the argument at the same position from the messages that call the method. One index,
 * m_index, serves both the parameter list and the argument lists, so undo can reinsert at that
 * place in each. An attribute takes the same path without the message step.
 */
#include "quilma/commands/CmdDelParameter.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"

using namespace DeletionSupport;

namespace
{
// The class of the member, or null.
QLMClass* ClassOf(QLMMember* member)
{
    QLMProjectEntity* owner = member->GetOwner();
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMClass)) ? static_cast<QLMClass*>(owner) : nullptr;
}

// The messages that call the member: a method's, none for an attribute.
QLMMessageArray* MessagesOf(QLMMember* member)
{
    return member->IsKindOf(RUNTIME_CLASS(QLMMethod)) ? &static_cast<QLMMethod*>(member)->GetMessages() : nullptr;
}
} // namespace

CmdDelParameter::CmdDelParameter(QLMParameter* parameter)
{
    SetEntity(parameter);
}

QLMMember* CmdDelParameter::Owner()
{
    QLMProjectEntity* owner = GetEntity()->GetOwner();
    if (owner == nullptr ||
        !(owner->IsKindOf(RUNTIME_CLASS(QLMMethod)) || owner->IsKindOf(RUNTIME_CLASS(QLMAttribute))))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a parameter of a method or a derived attribute");
        return nullptr;
    }
    return static_cast<QLMMember*>(owner);
}

int CmdDelParameter::Execute()
{
    auto* parameter = static_cast<QLMParameter*>(GetEntity());
    QLMMember* member = Owner();
    // Without a valid owner nothing is touched and the command is not marked as executed.
    if (member == nullptr)
        return 0;
    if (QLMClass* cls = ClassOf(member))
    {
        // Saved before DetachTypeUses runs, because undo restores this snapshot and does not
        // attach the uses again one by one.
        m_useCounts = SaveUseCounts(cls);
        parameter->DetachTypeUses(cls);
    }
    Unregister(parameter);
    m_index = TakeOut(member->GetParameters(), parameter);
    // Each message gives up its argument at the parameter's place; a message
    // read from a file may hold fewer arguments and gives up none.
    m_arguments.clear();
    if (QLMMessageArray* messages = MessagesOf(member); messages != nullptr && m_index >= 0)
    {
        for (int i = 0; i < int(messages->GetSize()); ++i)
        {
            QLMMessage* message = (*messages)[i];
            // With parameters a, b, c and b deleted, m_index is 1: a message with three arguments
            // gives up the second, while one with a single argument is passed over, as 1 >= 1.
            if (message == nullptr || m_index >= int(message->GetArguments().GetSize()))
                continue;
            m_arguments.emplace_back(message, message->GetArguments()[m_index]);
            message->GetArguments().RemoveAt(m_index);
        }
    }
    if (GetUpdateViews())
        RedrawDiagramsShowing(member->GetId());
    return SetExecuted();
}

int CmdDelParameter::Unexecute()
{
    auto* parameter = static_cast<QLMParameter*>(GetEntity());
    QLMMember* member = Owner();
    if (member == nullptr)
        return 0;
    if (ClassOf(member) != nullptr)
        RestoreUseCounts(m_useCounts);
    Register(parameter);
    PutBack(member->GetParameters(), m_index, parameter);
    for (const auto& [message, argument] : m_arguments)
    {
        QLMSemanticInfoArray& arguments = message->GetArguments();
        // Inserting at m_index 1 turns the arguments a, c into a, b, c again. If a message now
        // holds fewer arguments than the index, the argument is appended and not inserted past the
        // end.
        if (m_index < 0 || m_index > int(arguments.GetSize()))
            arguments.Add(argument);
        else
            arguments.InsertAt(m_index, argument);
    }
    m_arguments.clear();
    if (GetUpdateViews())
    {
        RedrawDiagramsShowing(member->GetId());
        RefreshWindowFor(member);
    }
    return ClearExecuted();
}
