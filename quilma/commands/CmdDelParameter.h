#pragma once
// Deletes a parameter of a method or of a derived attribute; undo puts it
// back at its old place among the parameters.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/DeletionSupport.h"

#include <utility>
#include <vector>

class QLMMember;
class QLMMessage;
class QLMParameter;
class QLMSemanticInfo;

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
    // The argument records the method's messages gave up, kept for undo.
    std::vector<std::pair<QLMMessage*, QLMSemanticInfo*>> m_arguments;
    DeletionSupport::SavedUseCounts m_useCounts;
};
