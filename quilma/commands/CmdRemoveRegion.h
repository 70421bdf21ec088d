#pragma once
// Takes the last empty region out of a concrete state that has more than
// one (the model decides which, before any symbol changes); the command keeps
// it, and undo puts it back at its index under its identifier.

#include "quilma/commands/CmdCommand.h"

class QLMConcreteState;
class QLMOrtogonalStateMachine;

class CmdRemoveRegion : public CmdCommand
{
public:
    explicit CmdRemoveRegion(QLMConcreteState* state);
    // Undone, the region is this command's and goes to the reclaimer.
    ~CmdRemoveRegion() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "remove region"; }

    // The index the region had; -1 before the first run or when refused.
    int GetRemovedIndex() const { return m_index; }

private:
    QLMConcreteState* m_state;
    QLMOrtogonalStateMachine* m_region = nullptr;
    int m_index = -1;
};
