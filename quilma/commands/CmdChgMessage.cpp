/*
 * Changes a message's synchronisation, its method or one argument text. The constructors check
 * their input and copy the argument records before any change, since both a new method and a new
 * text alter them. Execute applies the one change the code names; Unexecute reverses it,
 * rebuilding the argument array from the copies for the last two kinds. Both then redraw through
 * Show.
 */
#include "quilma/commands/CmdChgMessage.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"

using namespace ChangeSupport;

CmdChgMessage::CmdChgMessage(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_message(dynamic_cast<QLMMessage*>(entity))
{
    if (m_message == nullptr || (code != 34 && code != 35))
    {
        SetError("Internal Error");
        return;
    }
    m_oldValue = m_message->GetSynchronization();
    m_oldOperation = m_message->GetOperation();
    // The place in the method's message list is kept so that undo can insert the message there
    // rather than at another position.
    if (m_oldOperation != nullptr)
        m_oldOperationIndex = DeletionSupport::IndexIn(m_oldOperation->GetMessages(), m_message);
    SaveArguments();
}

CmdChgMessage::CmdChgMessage(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text)
{
    // Only the argument form takes a text.
    SetError("Internal Error");
}

CmdChgMessage::CmdChgMessage(QLMMessage* message, int position, const CString& text)
    : CmdChange(message, kArgument, text), m_message(message), m_position(position)
{
    // The range comes from the method's parameters, not from the argument records, which may be
    // fewer. With two parameters, positions 0 and 1 pass while 2 fails.
    if (m_message == nullptr || m_message->GetOperation() == nullptr || position < 0 ||
        position >= int(m_message->GetOperation()->GetParameters().GetSize()))
    {
        SetError("Internal Error");
        return;
    }
    m_oldText = m_message->GetArgumentText(position);
    SaveArguments();
}

CmdChgMessage::~CmdChgMessage() = default;

CString CmdChgMessage::GetDescription()
{
    if (m_code == 34)
        return Changing("message's synchronization");
    if (m_code == 35)
        return Changing("message's method");
    return Changing("message's argument");
}

// Copies the records in order, with a null entry for each null record, so that index i of the copy
// matches argument i.
void CmdChgMessage::SaveArguments()
{
    QLMSemanticInfoArray& arguments = m_message->GetArguments();
    m_oldArguments.clear();
    for (int i = 0; i < int(arguments.GetSize()); ++i)
    {
        std::unique_ptr<SemanticRecord> saved;
        if (arguments[i] != nullptr)
        {
            saved = std::make_unique<SemanticRecord>();
            saved->SaveFrom(arguments[i]);
        }
        m_oldArguments.push_back(std::move(saved));
    }
}

// Frees the present records and builds new ones from the copies. Saved entries of one record and
// one null give an array with a fresh record at 0 and null at 1. The restored records are new
// objects, so pointers to the earlier ones must not be kept across an undo.
void CmdChgMessage::RestoreArguments()
{
    QLMSemanticInfoArray& arguments = m_message->GetArguments();
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (int i = 0; i < int(arguments.GetSize()); ++i)
        reclaimer->Free(arguments[i]);
    arguments.RemoveAll();
    for (const auto& saved : m_oldArguments)
    {
        QLMSemanticInfo* record = nullptr;
        if (saved != nullptr)
        {
            record = new QLMSemanticInfo;
            saved->RestoreTo(record);
        }
        arguments.Add(record);
    }
}

void CmdChgMessage::Show()
{
    // The message's line (its label names the method) and its link.
    RedrawDiagramsOf(m_message);
    RedrawDiagramsOf(m_message->GetOwner());
    RefreshWindow(m_message);
}

int CmdChgMessage::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 34)
        m_message->SetSynchronization(int(m_newValue));
    else if (m_code == 35)
    {
        auto* operation = static_cast<QLMMethod*>(m_newObject);
        // The same method keeps its place but still gets empty arguments.
        m_message->SetOperation(operation);
        m_message->ResetArguments();
    }
    else
    {
        QLMSemanticInfo* record = m_message->ProvideArgument(m_position);
        // Without a record the command ends before SetExecuted, with no text written and nothing
        // redrawn.
        if (record == nullptr)
            return 0;
        record->SetExpression(m_newText);
    }
    Show();
    return SetExecuted();
}

int CmdChgMessage::Unexecute()
{
    if (HasFailed())
        return 1;
    if (m_code == 34)
        m_message->SetSynchronization(int(m_oldValue));
    else if (m_code == 35)
    {
        QLMMethod* current = m_message->GetOperation();
        // If the method is the same as before, its message list is left alone and only the
        // arguments need restoring.
        if (current != m_oldOperation)
        {
            // The message leaves the current method's list first, then is assigned the old method
            // and put back at the saved index. A null method on either side has no list, so that
            // step is skipped.
            if (current != nullptr)
                DeletionSupport::TakeOut(current->GetMessages(), m_message);
            m_message->AssignOperation(m_oldOperation);
            if (m_oldOperation != nullptr)
                DeletionSupport::PutBack(m_oldOperation->GetMessages(), m_oldOperationIndex, m_message);
        }
        RestoreArguments();
    }
    else
        RestoreArguments();
    Show();
    return ClearExecuted();
}
