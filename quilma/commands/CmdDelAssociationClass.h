#pragma once
// Deletes the link between an association and its association class: the
// association and the class no longer know each other; undo links them
// again and puts the link back at its place in the module.

#include "quilma/commands/CmdDelete.h"

class QLMAssociationClass;

class CmdDelAssociationClass : public CmdDelete
{
public:
    explicit CmdDelAssociationClass(QLMAssociationClass* link);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "Delete association class"; }

private:
    int m_ownerIndex = -1;
};
