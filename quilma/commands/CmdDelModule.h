#pragma once
// Deletes a sub-module of a composed module. The module's contents stay
// inside it, registered; undo puts the module back at its place.

#include "quilma/commands/CmdDelete.h"

class QLMModule;

class CmdDelModule : public CmdDelete
{
public:
    explicit CmdDelModule(QLMModule* module);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return " delete module"; }

private:
    int m_index = -1;
};
