#pragma once
// A new state of a class's chart: kind 0 a concrete state with its first
// region, 1 initial, 2 final, 3 history. It is made in the top state's first
// region and, with a container, moved into the container's region at once,
// as one step. Undo takes it out of the chart and the registry, with the
// calls of the messages its page allowed meanwhile; redo puts the same state
// back at the same place under the same identifiers.

#include "quilma/commands/CmdNew.h"
#include "quilma/commands/StateChartSteps.h"

class QLMClass;
class QLMConcreteState;

class CmdNewState : public CmdNew
{
public:
    CmdNewState(QLMClass* cls, int kind, QLMConcreteState* container = nullptr, int region = -1);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add state"; }

    // Whether the move into the container was refused (a final state stays
    // in the top state's first region).
    bool WasMoveRefused() const { return m_moveRefused; }

private:
    QLMClass* m_class;
    int m_kind;
    QLMConcreteState* m_container;
    int m_region;
    bool m_made = false;
    bool m_moveRefused = false;
    StateChartSteps::Place m_place;
    StateChartSteps::Calls m_calls;
};
