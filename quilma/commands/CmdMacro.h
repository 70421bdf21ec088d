#pragma once
// A command made of an ordered list of commands, done and undone as one step.
// Built by recording (CommandManager::BeginMacro ... EndMacro) or directly
// (Add, SetDescription). The macro owns its parts and frees them with itself.

#include "framework/core/CList.h"
#include "quilma/commands/CmdCommand.h"

class CommandManager;

using CmdCommandList = CTypedPtrList<CPtrList, CmdCommand*>;

class CmdMacro : public CmdCommand
{
public:
    CmdMacro() = default;
    // Frees every part through the reclaimer, head to tail.
    ~CmdMacro() override;

    // Appends the command; no check of any kind. Always 1.
    int Add(CmdCommand* command);
    void SetDescription(CString description) { m_description = description; }
    CString GetDescription() override { return m_description; }

    // Runs every part, head to tail, also after one failed; 1 when all succeeded.
    int Execute() override;
    // Undoes every part, tail to head, whatever each answers; always 1.
    int Unexecute() override;

    const CmdCommandList& GetCommands() const { return m_commands; }

private:
    // The manager when it is running a command, else null.
    static CommandManager* RunningManager();
    CString m_description;
    CmdCommandList m_commands{10};
};
