#include "quilma/commands/ModuleUseState.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"

using namespace DeletionSupport;

namespace
{
std::vector<std::pair<DWORD, DWORD>> CountsOf(QLMModule* module)
{
    std::vector<std::pair<DWORD, DWORD>> counts;
    CMap<DWORD, DWORD, DWORD, DWORD>& map = module->GetReferenceCounts();
    for (POSITION position = map.GetStartPosition(); position != nullptr;)
    {
        DWORD key = 0;
        DWORD count = 0;
        map.GetNextAssoc(position, key, count);
        counts.emplace_back(key, count);
    }
    return counts;
}

// Takes the use out of its client's, server's and owner's lists and out of the registry.
void TakeOutUse(QLMComposedModule* owner, QLMModuleUse* use)
{
    if (QLMDiagramEntity* client = use->GetSource())
        TakeOut(client->GetRelations(), static_cast<QLMRelation*>(use));
    if (QLMDiagramEntity* server = use->GetTarget())
        TakeOut(server->GetRelations(), static_cast<QLMRelation*>(use));
    TakeOut(owner->GetModuleUses(), use);
    Unregister(use);
}
} // namespace

ModuleUseState ModuleUseState::Capture()
{
    ModuleUseState state;
    QLMProject* project = CurrentProject();
    if (project != nullptr && project->GetRootModule() != nullptr)
        state.CaptureModule(project->GetRootModule());
    return state;
}

void ModuleUseState::CaptureModule(QLMModule* module)
{
    m_counts.push_back({module, CountsOf(module)});
    if (!module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
        return;
    auto* composed = static_cast<QLMComposedModule*>(module);
    Owner owner{composed, {}};
    CArray<QLMModuleUse*, QLMModuleUse*>& uses = composed->GetModuleUses();
    for (int i = 0; i < int(uses.GetSize()); ++i)
    {
        QLMModuleUse* use = uses[i];
        Use saved{use, -1, -1};
        if (QLMDiagramEntity* client = use->GetSource())
            saved.clientIndex = IndexIn(client->GetRelations(), static_cast<QLMRelation*>(use));
        if (QLMDiagramEntity* server = use->GetTarget())
            saved.serverIndex = IndexIn(server->GetRelations(), static_cast<QLMRelation*>(use));
        owner.uses.push_back(saved);
    }
    m_owners.push_back(std::move(owner));
    QLMModuleArray& subModules = composed->GetSubModules();
    for (int i = 0; i < int(subModules.GetSize()); ++i)
    {
        if (subModules[i] != nullptr)
            CaptureModule(subModules[i]);
    }
}

void ModuleUseState::PutBackMissing() const
{
    for (const Owner& owner : m_owners)
    {
        // In list order, so each index is right once those before it are back.
        for (std::size_t i = 0; i < owner.uses.size(); ++i)
        {
            const Use& saved = owner.uses[i];
            if (IndexIn(owner.module->GetModuleUses(), saved.use) >= 0)
                continue;
            if (QLMDiagramEntity* client = saved.use->GetSource())
                PutBack(client->GetRelations(), saved.clientIndex, static_cast<QLMRelation*>(saved.use));
            if (QLMDiagramEntity* server = saved.use->GetTarget())
                PutBack(server->GetRelations(), saved.serverIndex, static_cast<QLMRelation*>(saved.use));
            PutBack(owner.module->GetModuleUses(), int(i), saved.use);
            Register(saved.use);
        }
    }
}

void ModuleUseState::Restore() const
{
    for (const Owner& owner : m_owners)
    {
        CArray<QLMModuleUse*, QLMModuleUse*>& uses = owner.module->GetModuleUses();
        for (int i = int(uses.GetSize()) - 1; i >= 0; --i)
        {
            QLMModuleUse* use = uses[i];
            bool kept = false;
            for (const Use& saved : owner.uses)
                kept = kept || saved.use == use;
            if (!kept)
                TakeOutUse(owner.module, use);
        }
    }
    PutBackMissing();
    for (const Counts& saved : m_counts)
    {
        if (CountsOf(saved.module) == saved.counts)
            continue;
        CMap<DWORD, DWORD, DWORD, DWORD>& map = saved.module->GetReferenceCounts();
        map.RemoveAll();
        for (const auto& [key, count] : saved.counts)
            map.SetAt(key, count);
    }
}
