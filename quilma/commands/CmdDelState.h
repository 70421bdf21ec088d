#pragma once
// Takes a state out of its region with everything it holds (regions, inner
// states, variables, messages) and every transition of the class that
// touches any of them (one transition deletion each, run inside this
// command); undo puts all of it back at its place under the same
// identifiers. The top state of a class is refused.

#include "quilma/commands/CmdDelTransition.h"
#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/StateChartSteps.h"

#include <memory>
#include <utility>
#include <vector>

class QLMMessage;
class QLMMethod;
class QLMState;

class CmdDelState : public CmdDelete
{
public:
    explicit CmdDelState(QLMState* state);
    ~CmdDelState() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete state"; }

private:
    StateChartSteps::Place m_place;
    std::vector<std::unique_ptr<CmdDelTransition>> m_transitions;
    bool m_transitionsMade = false;
    // The messages of the states taken out, each with its place in its
    // method's list of callers.
    StateChartSteps::Calls m_calls;
};
