#pragma once
// Deletes a module use: both modules and the owning composed module drop
// it; undo puts it back at the same places.

#include "quilma/commands/CmdDelete.h"

class QLMModuleUse;

class CmdDelUseRelation : public CmdDelete
{
public:
    explicit CmdDelUseRelation(QLMModuleUse* use);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete use relation"; }

private:
    int m_clientIndex = -1;
    int m_serverIndex = -1;
    int m_ownerIndex = -1;
};
