#pragma once
// Moves a state into a region of another concrete state (the model's own
// move, which refuses final states); undo puts it back at the place it had.

#include "quilma/commands/CmdCommand.h"
#include "quilma/commands/StateChartSteps.h"

class QLMConcreteState;
class QLMState;

class CmdNestState : public CmdCommand
{
public:
    CmdNestState(QLMState* state, QLMConcreteState* container, int region);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "nest state"; }

private:
    QLMConcreteState* m_container;
    int m_region;
    bool m_moved = false;
    StateChartSteps::Place m_from;
    StateChartSteps::Place m_to;
};
