#pragma once
// Deletes a sub-module of a composed module. The module's contents stay
// inside it, registered, but for its object scenarios: each leaves the
// model as its own deletion would, out of the registry with everything in
// it. Undo gives the scenarios back and puts the module back at its place.

#include "quilma/commands/CmdDelete.h"

#include <memory>
#include <vector>

class CmdDelObjectScenario;
class QLMModule;

class CmdDelModule : public CmdDelete
{
public:
    explicit CmdDelModule(QLMModule* module);
    ~CmdDelModule() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return " delete module"; }

private:
    int m_index = -1;
    // Made on the first run, in the module's order; undone in reverse.
    std::vector<std::unique_ptr<CmdDelObjectScenario>> m_scenarios;
    bool m_scenariosTaken = false;
};
