/*
 * Keeps a message, its argument records and the message list of the called method in step.
 * SetOperation leaves the old method's list, joins the new one and rebuilds the records, one per
 * parameter. Detach undoes this, and Delete starts with Detach before it frees the message. The
 * argument records belong to the message, while the method and the receiver are plain pointers
 * that it does not free. Loading sets those two pointers directly, since a method reads its own
 * message list from the archive.
 */
#include "quilma/kernel/QLMMessage.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSendClause.h"

IMPLEMENT_SERIAL(QLMMessage, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMMessage::QLMMessage(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
}

QLMMessage::~QLMMessage()
{
    // Releases the argument records and nothing else, so a message that still has an operation
    // must go through Detach first to leave the method's list.
    FreeArguments();
}

CString QLMMessage::GetClassName()
{
    return "QLMMessage";
}

BOOL QLMMessage::IsA(const CString& className)
{
    return className == "QLMMessage" || QLMProjectEntity::IsA(className);
}

BOOL QLMMessage::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

void QLMMessage::FreeArguments()
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (int i = 0; i < int(m_arguments.GetSize()); ++i)
        reclaimer->Free(m_arguments[i]);
    // Emptying the array keeps a later call, such as the destructor's after Detach, from freeing
    // the same records again.
    m_arguments.RemoveAll();
}

void QLMMessage::SetOperation(QLMMethod* operation)
{
    // Choosing the same method again must not reach ResetArguments, which would discard the
    // argument texts already entered.
    if (operation == m_operation)
        return;
    if (m_operation != nullptr)
        m_operation->RemoveFirstMessage(this);
    m_operation = operation;
    if (operation != nullptr)
        operation->AddMessage(this);
    // Runs after the assignment because the number of records is taken from m_operation. Texts
    // entered for the old method are lost, even if both methods have the same parameters.
    ResetArguments();
}

void QLMMessage::ResetArguments()
{
    FreeArguments();
    if (m_operation == nullptr)
        return;
    QLMParameterArray& parameters = m_operation->GetParameters();
    for (int i = 0; i < int(parameters.GetSize()); ++i)
        m_arguments.Add(new QLMSemanticInfo);
}

QLMSemanticInfo* QLMMessage::ProvideArgument(int index)
{
    // The limit is the number of parameters, not of records, so a valid position may lie beyond
    // the records present.
    if (m_operation == nullptr || index < 0 || index >= int(m_operation->GetParameters().GetSize()))
        return nullptr;
    // With three parameters, one record and index 2, two empty records are appended, at positions
    // 1 and 2.
    while (int(m_arguments.GetSize()) <= index)
        m_arguments.Add(new QLMSemanticInfo);
    if (m_arguments[index] == nullptr)
        m_arguments[index] = new QLMSemanticInfo;
    return m_arguments[index];
}

QLMObject* QLMMessage::GetSender()
{
    // A message owned by a state or a send clause has no link and therefore no sender.
    auto* link = dynamic_cast<QLMInstanceLink*>(GetOwner());
    if (link == nullptr)
        return nullptr;
    QLMDiagramEntity* source = link->GetSource();
    QLMDiagramEntity* target = link->GetTarget();
    // If the receiver is the source, the sender is the target; in any other case, a missing
    // receiver included, it is the source. On a self link both ends are the same object, so either
    // branch gives it.
    QLMDiagramEntity* sender = m_receiver == source ? target : source;
    return dynamic_cast<QLMObject*>(sender);
}

bool QLMMessage::IsHeld()
{
    auto holds = [this](QLMMessageArray& list)
    {
        for (int i = 0; i < int(list.GetSize()); ++i)
        {
            if (list[i] == this)
                return true;
        }
        return false;
    };
    // The owner pointer alone proves nothing, because it can outlast the entry in the owner's
    // list. The lists themselves are searched, by identity.
    QLMProjectEntity* owner = GetOwner();
    if (auto* link = dynamic_cast<QLMInstanceLink*>(owner))
        return holds(link->GetMessages());
    if (auto* state = dynamic_cast<QLMConcreteState*>(owner))
        return holds(state->GetAllowedMessages()) || holds(state->GetEntryMessages()) ||
               holds(state->GetExitMessages());
    if (auto* clause = dynamic_cast<QLMSendClause*>(owner))
        return holds(clause->GetMessages());
    return false;
}

BOOL QLMMessage::CheckArgument(int index, const CString& text, CString& error)
{
    if (m_operation == nullptr || index < 0 || index >= int(m_operation->GetParameters().GetSize()))
    {
        error = "Undefined";
        return FALSE;
    }
    QLMParameter* parameter = m_operation->GetParameters()[index];
    // The argument is written where the call is made: the sender's class,
    // else the receiver's.
    QLMObject* sender = GetSender();
    // A type that is not a QLMClass counts as none, which leads to the receiver's class just as a
    // missing sender does.
    auto* cls = dynamic_cast<QLMClass*>(sender != nullptr ? sender->GetClass() : nullptr);
    if (cls == nullptr)
        cls = dynamic_cast<QLMClass*>(GetReceiverClass());
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    // A missing analysis port, class or parameter ends in the same error text, so the text does
    // not tell which one was absent.
    if (analysis == nullptr || cls == nullptr || parameter == nullptr)
    {
        error = "Parameter Mesage: not a compatible type";
        return FALSE;
    }
    return analysis->CheckValue(text, parameter->GetType(), cls, this, error, nullptr);
}

void QLMMessage::Detach()
{
    if (m_operation != nullptr)
        m_operation->RemoveFirstMessage(this);
    m_operation = nullptr;
    FreeArguments();
}

BOOL QLMMessage::Delete()
{
    // Detach works on the message's own fields, so it has to come before the message is handed to
    // the reclaimer.
    Detach();
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMInstanceLink)))
        static_cast<QLMInstanceLink*>(owner)->RemoveMessage(this);
    // Nothing may use the message's members after this call.
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}

CString QLMMessage::GetOperationName()
{
    return m_operation != nullptr ? m_operation->GetName() : CString("Undefined");
}

QLMInheritableType* QLMMessage::GetReceiverClass()
{
    return m_receiver != nullptr ? m_receiver->GetClass() : nullptr;
}

CString QLMMessage::GetArgumentText(int index)
{
    if (index < 0 || index >= int(m_arguments.GetSize()) || m_arguments[index] == nullptr)
        return CString();
    return m_arguments[index]->GetExpression();
}

CString QLMMessage::GetArgumentsText()
{
    CString text = "(";
    for (int i = 0; i < int(m_arguments.GetSize()); ++i)
    {
        // The comma depends on the position, not on the text: two empty arguments give "(,)".
        if (i > 0)
            text += ",";
        text += GetArgumentText(i);
    }
    return text + ")";
}

CString QLMMessage::GetLabel()
{
    CString label;
    // A new message with no receiver and no operation reads "0. Undefined: Undefined()".
    label.Format("%d. ", m_number);
    label += m_receiver != nullptr ? m_receiver->GetName() : CString("Undefined");
    label += ": " + GetOperationName() + GetArgumentsText();
    return label;
}

void QLMMessage::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_operation);
        ar.WriteObject(m_receiver);
        ar << LONG(m_number);
        ar << LONG(m_synchronization);
        WriteObjectList(ar, m_arguments);
        return;
    }
    // The pointer is set without SetOperation, which would list the message a second time in a
    // method that reads its own list, and would replace the records with empty ones.
    m_operation = static_cast<QLMMethod*>(ar.ReadObject(RUNTIME_CLASS(QLMMethod)));
    m_receiver = static_cast<QLMObject*>(ar.ReadObject(RUNTIME_CLASS(QLMObject)));
    LONG value = 0;
    ar >> value;
    m_number = value;
    m_synchronization = 0;
    // Files before schema 35 have the record count directly after the number; reading a kind there
    // would shift everything that follows.
    if (SchemaAtLeast(GetSchema(), 35))
    {
        ar >> value;
        m_synchronization = value;
    }
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->AddLoadedEntity(this);
    // The records are the message's alone: one listed twice is refused.
    DWORD count = 0;
    ar >> count;
    m_arguments.RemoveAll();
    // The count comes from the file, so the room reserved in advance is capped. The loop still
    // reads the full count and the array grows as needed.
    m_arguments.Reserve(int(std::min<DWORD>(count, kListRoomAhead)));
    for (DWORD i = 0; i < count; ++i)
    {
        auto* record = static_cast<QLMSemanticInfo*>(ar.ReadObject(RUNTIME_CLASS(QLMSemanticInfo)));
        if (record == nullptr)
            throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
        // FreeArguments frees entry by entry, so a record listed twice would be freed twice.
        for (int k = 0; k < int(m_arguments.GetSize()); ++k)
        {
            if (m_arguments[k] == record)
                throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
        }
        m_arguments.Add(record);
    }
}
