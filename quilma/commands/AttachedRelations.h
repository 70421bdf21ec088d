#pragma once
// The relations attached to a use case or an actor, each deleted by a
// command of its own (made on the first run from the relations the end has
// then); anything else its list holds is dropped and put back on undo.

#include "quilma/commands/CmdDelUseCaseRelation.h"

#include <memory>
#include <vector>

class QLMDiagramEntity;

class AttachedRelations
{
public:
    void Delete(QLMDiagramEntity* end, bool updateViews);
    void Restore(QLMDiagramEntity* end);

private:
    std::vector<std::unique_ptr<CmdDelUseCaseRelation>> m_commands;
    bool m_made = false;
    std::vector<QLMRelation*> m_dropped;
};
