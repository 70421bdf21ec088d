#pragma once
// Adds a new attribute, named by the class's next free default name and typed
// "Undefined", to a class. With the show flag set the diagrams, the active
// diagram's selection and the properties window follow.

#include "quilma/commands/CmdNewMember.h"

class CmdNewAttribute : public CmdNewMember
{
public:
    CmdNewAttribute(QLMClass* cls, int show);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add attribute"; }
};
