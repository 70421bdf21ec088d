#pragma once
// Deletes a parameter of a method or of a derived attribute; undo puts it
// back at its old place among the parameters.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/DeletionSupport.h"

class QLMMember;
class QLMParameter;

class CmdDelParameter : public CmdDelete
{
public:
    explicit CmdDelParameter(QLMParameter* parameter);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete parameter"; }

private:
    // The method or derived attribute that owns the parameter; null (after
    // the report) for any other owner.
    QLMMember* Owner();

    int m_index = -1;
    DeletionSupport::SavedUseCounts m_useCounts;
};
