#pragma once
// Changes a message: code 34 its synchronisation kind, 35 its method (the
// value; null for none), whose change rebuilds the argument records empty
// even for the same method; and, built with a position, the argument text at
// that place (a file's message may hold fewer records: the missing ones are
// made empty). Undo gives back the method at its place in the old method's
// list and every argument record as it was.

#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdChange.h"

#include <memory>
#include <vector>

class QLMMessage;
class QLMMethod;

class CmdChgMessage : public CmdChange
{
public:
    static constexpr int kArgument = 36;

    CmdChgMessage(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgMessage(QLMProjectEntity* entity, int code, const CString& text);
    // The argument at the position.
    CmdChgMessage(QLMMessage* message, int position, const CString& text);
    ~CmdChgMessage() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void SaveArguments();
    void RestoreArguments();
    void Show();

    QLMMessage* m_message = nullptr;
    int m_position = -1;
    QLMMethod* m_oldOperation = nullptr;
    int m_oldOperationIndex = -1;
    // Null entries stand for missing records.
    std::vector<std::unique_ptr<ChangeSupport::SemanticRecord>> m_oldArguments;
};
