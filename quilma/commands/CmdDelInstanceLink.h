#pragma once
// Takes an instance link off both ends and its scenario, and it and its
// messages out of the registry and the operations' lists; the messages stay
// on the link. Undo puts everything back at its place under the same
// identifiers.

#include "quilma/commands/CmdDelete.h"

#include <vector>

class QLMInstanceLink;

class CmdDelInstanceLink : public CmdDelete
{
public:
    explicit CmdDelInstanceLink(QLMInstanceLink* link);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete link"; }

private:
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
    int m_scenarioIndex = -1;
    // Each message's place in its operation's list, in message order.
    std::vector<int> m_operationIndexes;
};
