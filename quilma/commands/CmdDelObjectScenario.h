#pragma once
// Takes a scenario out of its module and it, its instances, links and
// messages out of the registry (the messages out of their operations' lists
// too); the scenario keeps its contents. Undo puts everything back under the
// same identifiers.

#include "quilma/commands/CmdDelete.h"

#include <vector>

class QLMObjectScenario;
class QLMUseCase;

class CmdDelObjectScenario : public CmdDelete
{
public:
    explicit CmdDelObjectScenario(QLMObjectScenario* scenario);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete object scenario"; }

private:
    int m_moduleIndex = -1;
    // Each message's place in its operation's list, link by link.
    std::vector<std::vector<int>> m_operationIndexes;
    // The use cases it realised, which lose it until undo.
    std::vector<QLMUseCase*> m_useCases;
};
