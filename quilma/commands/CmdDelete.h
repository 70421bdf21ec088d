#pragma once
// The base of the commands that delete: an entity out of the model, a
// symbol or line out of a diagram. A deletion never frees what it deletes:
// the object stays with the reclaimer, and the command's pointer is the way
// back to it for Unexecute.

#include "quilma/commands/CmdCommand.h"

class CmdDelete : public CmdCommand
{
public:
    CmdDelete() = default;
    ~CmdDelete() override = default;
};
