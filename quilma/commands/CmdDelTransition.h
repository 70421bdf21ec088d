#pragma once
// Takes a transition out of its ends' relation lists, its class's list and
// the registry; undo puts it back at the same places under its identifier.

#include "quilma/commands/CmdDelete.h"

class QLMTransition;

class CmdDelTransition : public CmdDelete
{
public:
    explicit CmdDelTransition(QLMTransition* transition);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete transition"; }

private:
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
    int m_classIndex = -1;
};
