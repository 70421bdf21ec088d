/*
 * Deletes the use case relations attached to one end and brings them back on undo. The first
 * Delete builds one command for each distinct relation and keeps them, so a redo runs the same
 * commands instead of walking the list again. Each Delete runs them in list order and then empties
 * the end's list; Restore puts back the dropped entries first and undoes the commands in reverse.
 */
#include "quilma/commands/AttachedRelations.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseExtends.h"
#include "quilma/kernel/QLMUseCaseInclude.h"
#include "quilma/kernel/QLMUseCaseModule.h"

#include <unordered_set>

namespace
{
bool IsUseCaseRelation(QLMRelation* relation)
{
    return relation->IsKindOf(RUNTIME_CLASS(QLMUseCaseCommunicates)) ||
           relation->IsKindOf(RUNTIME_CLASS(QLMUseCaseExtends)) ||
           relation->IsKindOf(RUNTIME_CLASS(QLMUseCaseInclude)) ||
           relation->IsKindOf(RUNTIME_CLASS(QLMActorInheritance));
}
} // namespace

void AttachedRelations::Delete(QLMDiagramEntity* end, bool updateViews)
{
    if (!m_made)
    {
        // A relation listed twice gets one command, so it is not deleted twice.
        std::unordered_set<QLMRelation*> seen;
        QLMRelationArray& relations = end->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            QLMRelation* relation = relations[i];
            if (relation == nullptr || !IsUseCaseRelation(relation) || !seen.insert(relation).second)
                continue;
            m_commands.push_back(std::make_unique<CmdDelUseCaseRelation>(relation));
            // This command frees its parts, not the reclaimer.
            GarbageCollector::GetInstance()->Release(m_commands.back().get());
        }
        m_made = true;
    }
    // The commands run only after the walk above is finished, since a deletion may take entries
    // out of the very list that was being indexed.
    for (auto& command : m_commands)
    {
        command->SetUpdateViews(updateViews);
        command->Execute();
    }
    // Whatever stays (a file's stray relation) is dropped, not walked again.
    QLMRelationArray& left = end->GetRelations();
    m_dropped.assign(left.GetData(), left.GetData() + left.GetSize());
    left.RemoveAll();
}

void AttachedRelations::Restore(QLMDiagramEntity* end)
{
    QLMRelationArray& relations = end->GetRelations();
    for (QLMRelation* relation : m_dropped)
        relations.Add(relation);
    // Emptied so that the same entries cannot be added twice; the next Delete fills it again.
    m_dropped.clear();
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
        (*it)->Unexecute();
}
