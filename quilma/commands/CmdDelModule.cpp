/*
 * Deletes a module by running one deletion per object scenario and then unlinking the module from
 * its composed owner. The scenario deletions are built on the first Execute and kept, so undo and
 * redo work through the same parts. Undo mirrors the order: the module returns to its owner and
 * the registry first, then the scenarios come back last to first.
 */
#include "quilma/commands/CmdDelModule.h"

#include "framework/core/Assert.h"
#include "quilma/commands/CmdDelObjectScenario.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMModule.h"

using namespace DeletionSupport;

namespace
{
QLMComposedModule* OwnerOf(QLMModule* module)
{
    QLMProjectEntity* owner = module->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a module owned by a composed module");
        return nullptr;
    }
    return static_cast<QLMComposedModule*>(owner);
}
} // namespace

CmdDelModule::CmdDelModule(QLMModule* module)
{
    SetEntity(module);
}

// Defaulted here because the header only forward-declares CmdDelObjectScenario, and unique_ptr
// needs the complete type to delete it.
CmdDelModule::~CmdDelModule() = default;

int CmdDelModule::Execute()
{
    auto* module = static_cast<QLMModule*>(GetEntity());
    // After an undo the module lists its scenarios again, so collecting them on redo would add a
    // second deletion for each.
    if (!m_scenariosTaken)
    {
        m_scenariosTaken = true;
        QLMObjectScenarioArray scenarios;
        scenarios.Copy(module->GetObjectScenarios());
        for (int i = 0; i < int(scenarios.GetSize()); ++i)
        {
            if (scenarios[i] == nullptr)
                continue;
            auto part = std::make_unique<CmdDelObjectScenario>(scenarios[i]);
            // This command frees its parts, not the reclaimer.
            GarbageCollector::GetInstance()->Release(part.get());
            m_scenarios.push_back(std::move(part));
        }
    }
    // Each scenario records its position after the earlier ones have left: s0, s1 and s2 all
    // record 0. Putting s2, s1 and s0 back at 0, in that order, restores the list.
    for (auto& part : m_scenarios)
        part->Execute();
    QLMComposedModule* owner = OwnerOf(module);
    if (owner != nullptr)
        m_index = TakeOut(owner->GetSubModules(), module);
    Unregister(module);
    if (owner != nullptr && GetUpdateViews())
        RedrawDiagramsShowing(owner->GetId());
    return SetExecuted();
}

int CmdDelModule::Unexecute()
{
    auto* module = static_cast<QLMModule*>(GetEntity());
    if (QLMComposedModule* owner = OwnerOf(module))
        PutBack(owner->GetSubModules(), m_index, module);
    Register(module);
    for (auto part = m_scenarios.rbegin(); part != m_scenarios.rend(); ++part)
        (*part)->Unexecute();
    if (GetUpdateViews())
        RedrawDiagramsShowing(module->GetId());
    return ClearExecuted();
}
