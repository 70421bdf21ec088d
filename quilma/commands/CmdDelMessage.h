#pragma once
// Takes a message off its link and its operation's list and out of the
// registry; undo puts it back at both places under its identifier.

#include "quilma/commands/CmdDelete.h"

class QLMMessage;

class CmdDelMessage : public CmdDelete
{
public:
    explicit CmdDelMessage(QLMMessage* message);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete message"; }

private:
    int m_linkIndex = -1;
    int m_operationIndex = -1;
};
