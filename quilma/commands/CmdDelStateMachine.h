#pragma once
// Takes a class's whole state machine away: every transition of the class
// (one transition deletion each, run inside this command), then the top
// state with everything it holds leaves the class and the registry. Undo
// gives the class its top state back with all of it in place, under the
// same identifiers.

#include "quilma/commands/CmdDelTransition.h"
#include "quilma/commands/CmdDelete.h"

#include <memory>
#include <utility>
#include <vector>

class QLMClass;
class QLMConcreteState;
class QLMMessage;

class CmdDelStateMachine : public CmdDelete
{
public:
    // Refused (an internal error) for a class without a top state.
    explicit CmdDelStateMachine(QLMClass* cls);
    ~CmdDelStateMachine() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete state machine"; }

private:
    QLMConcreteState* m_top = nullptr;
    std::vector<std::unique_ptr<CmdDelTransition>> m_transitions;
    bool m_transitionsMade = false;
    // The messages of the chart's states, each with its place in its
    // method's list of callers.
    std::vector<std::pair<QLMMessage*, int>> m_calls;
};
