#pragma once
// Deletes an attribute of a class; undo puts it back at its place among the
// class's attributes.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/DeletionSupport.h"

class QLMAttribute;

class CmdDelAttribute : public CmdDelete
{
public:
    explicit CmdDelAttribute(QLMAttribute* attribute);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete attribute"; }

private:
    DeletionSupport::SavedUseCounts m_useCounts;
    int m_index = -1;
};
