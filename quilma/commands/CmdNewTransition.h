#pragma once
// A new transition between two states of one chart; the legality test runs
// on the first run and a refusal (its message box shown) makes the command
// fail. Undo detaches it from both ends and the class and unregisters it;
// redo puts the same transition back at the same places.

#include "quilma/commands/CmdNew.h"

class QLMState;

class CmdNewTransition : public CmdNew
{
public:
    CmdNewTransition(QLMState* source, QLMState* target);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add transition"; }

private:
    QLMState* m_source;
    QLMState* m_target;
    bool m_made = false;
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
    int m_classIndex = -1;
};
