/*
 * Takes snapshots of module uses as pointers with list indices, and later edits the live lists
 * until they match. A full snapshot walks the module tree from the root and also copies the
 * reference counts; a narrow one climbs the owners of one entity and takes no counts. Restoring
 * removes the extra uses first, then puts the missing ones back, then rewrites the counts, because
 * a saved index only fits a list without extra uses before it. The modules and uses must still
 * exist by then, since the snapshot only points at them.
 */
#include "quilma/commands/ModuleUseState.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"

#include <unordered_set>

using namespace DeletionSupport;

namespace
{
// The pairs come in the map's own iteration order. Restore compares them as vectors, so equal
// counts in another order merely cause a needless rewrite.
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
    // The use's own source and target are not cleared here; PutBackMissing reads them to find the
    // same relation lists again.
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
    // Without a project or a root module the state stays empty, and restoring it changes no list.
    if (project != nullptr && project->GetRootModule() != nullptr)
        state.CaptureModule(project->GetRootModule());
    return state;
}

ModuleUseState::Use ModuleUseState::Saved(QLMModuleUse* use, int ownerIndex)
{
    // An index stays -1 for an end the use does not have.
    Use saved{use, -1, -1, ownerIndex};
    if (QLMDiagramEntity* client = use->GetSource())
        saved.clientIndex = IndexIn(client->GetRelations(), static_cast<QLMRelation*>(use));
    if (QLMDiagramEntity* server = use->GetTarget())
        saved.serverIndex = IndexIn(server->GetRelations(), static_cast<QLMRelation*>(use));
    return saved;
}

ModuleUseState ModuleUseState::CaptureUsesAbove(QLMProjectEntity* entity)
{
    ModuleUseState state;
    int depth = 0;
    // Starts at the entity itself, so a module passed in is checked as a client too. The bound of
    // 1000 steps ends the climb even if the owner chain runs in a circle.
    for (QLMProjectEntity* client = entity; client != nullptr && depth < 1000; client = client->GetOwner(), ++depth)
    {
        QLMProjectEntity* owner = client->GetOwner();
        if (!client->IsKindOf(RUNTIME_CLASS(QLMModule)) || owner == nullptr ||
            !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
            continue;
        // The client's relations name its uses; the owner's list gives their places.
        std::unordered_set<const QLMRelation*> ofClient;
        CArray<QLMRelation*, QLMRelation*>& relations = static_cast<QLMModule*>(client)->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            // A use is also listed by its server, so the source is compared to keep only the uses
            // this module is the client of.
            if (relations[i] != nullptr && relations[i]->IsKindOf(RUNTIME_CLASS(QLMModuleUse)) &&
                relations[i]->GetSource() == client)
                ofClient.insert(relations[i]);
        }
        auto* composed = static_cast<QLMComposedModule*>(owner);
        Owner saved{composed, {}, static_cast<QLMModule*>(client)};
        CArray<QLMModuleUse*, QLMModuleUse*>& uses = composed->GetModuleUses();
        // Stops once every use of the client is found. The saved index is the place in the whole
        // list: with the client's uses at 2 and 5 of 40, the loop ends after 5 and saves 2 and 5.
        for (int i = 0; i < int(uses.GetSize()) && saved.uses.size() < ofClient.size(); ++i)
        {
            if (ofClient.count(static_cast<QLMRelation*>(uses[i])) != 0)
                saved.uses.push_back(Saved(uses[i], i));
        }
        state.m_owners.push_back(std::move(saved));
    }
    return state;
}

void ModuleUseState::CaptureModule(QLMModule* module)
{
    m_counts.push_back({module, CountsOf(module)});
    if (!module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
        return;
    auto* composed = static_cast<QLMComposedModule*>(module);
    Owner owner{composed, {}, nullptr};
    CArray<QLMModuleUse*, QLMModuleUse*>& uses = composed->GetModuleUses();
    for (int i = 0; i < int(uses.GetSize()); ++i)
        owner.uses.push_back(Saved(uses[i], i));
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
    // The relation lists of the modules may be long: each put-back asks their
    // files, not a walk.
    const ListEdits edits;
    for (const Owner& owner : m_owners)
    {
        CArray<QLMModuleUse*, QLMModuleUse*>& uses = owner.module->GetModuleUses();
        const std::unordered_set<const QLMModuleUse*> listed(uses.GetData(), uses.GetData() + uses.GetSize());
        // In list order, so each index is right once those before it are back.
        for (const Use& saved : owner.uses)
        {
            // For example, with A, B and C saved at 0, 1 and 2 and only B still listed, A goes in
            // at 0, which moves B to 1, and C then fits at 2.
            if (listed.count(saved.use) != 0)
                continue;
            if (QLMDiagramEntity* client = saved.use->GetSource())
                PutBack(client->GetRelations(), saved.clientIndex, static_cast<QLMRelation*>(saved.use));
            if (QLMDiagramEntity* server = saved.use->GetTarget())
                PutBack(server->GetRelations(), saved.serverIndex, static_cast<QLMRelation*>(saved.use));
            PutBack(uses, saved.ownerIndex, saved.use);
            Register(saved.use);
        }
    }
}

void ModuleUseState::Restore() const
{
    for (const Owner& owner : m_owners)
    {
        CArray<QLMModuleUse*, QLMModuleUse*>& uses = owner.module->GetModuleUses();
        std::unordered_set<const QLMModuleUse*> kept;
        for (const Use& saved : owner.uses)
            kept.insert(saved.use);
        std::vector<QLMModuleUse*> leaving;
        // Only collected here, because TakeOutUse shrinks the very list this loop walks.
        for (int i = int(uses.GetSize()) - 1; i >= 0; --i)
        {
            // A state taken for one client knows nothing of the other clients' uses, so those are
            // left alone rather than taken for new ones.
            if (kept.count(uses[i]) == 0 && (owner.client == nullptr || uses[i]->GetSource() == owner.client))
                leaving.push_back(uses[i]);
        }
        const ListEdits edits;
        for (QLMModuleUse* use : leaving)
            TakeOutUse(owner.module, use);
    }
    PutBackMissing();
    for (const Counts& saved : m_counts)
    {
        if (CountsOf(saved.module) == saved.counts)
            continue;
        CMap<DWORD, DWORD, DWORD, DWORD>& map = saved.module->GetReferenceCounts();
        // Cleared first, so that keys counted since the snapshot go away as well.
        map.RemoveAll();
        for (const auto& [key, count] : saved.counts)
            map.SetAt(key, count);
    }
}
