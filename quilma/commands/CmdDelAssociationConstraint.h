#pragma once
// Deletes a constraint between two associations; undo puts it back at the
// same places.

#include "quilma/commands/CmdDelete.h"

class QLMAssociationConstraint;

class CmdDelAssociationConstraint : public CmdDelete
{
public:
    explicit CmdDelAssociationConstraint(QLMAssociationConstraint* constraint);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete association constraint"; }

private:
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
    int m_ownerIndex = -1;
};
