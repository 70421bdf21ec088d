#pragma once
// A new orthogonal region ("Machine" and the lowest free number) appended to
// a concrete state; undo takes the same region out of the state and the
// registry, redo puts it back last.

#include "quilma/commands/CmdNew.h"

class QLMConcreteState;

class CmdAddRegion : public CmdNew
{
public:
    explicit CmdAddRegion(QLMConcreteState* state);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add region"; }

private:
    QLMConcreteState* m_state;
};
