#pragma once
// Adds a new method, named by the class's next free default name and typed
// "Undefined", to a class. With the show flag set the diagrams, the active
// diagram's selection and the properties window follow. Undone, it leaves
// the messages that call it without an operation until the redo.

#include "quilma/commands/CmdNewMember.h"
#include "quilma/commands/ScenarioClassState.h"

class CmdNewMethod : public CmdNewMember
{
public:
    CmdNewMethod(QLMClass* cls, int show);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add method"; }

private:
    // The messages that called it when its creation was undone.
    ScenarioClassState m_callers;
};
