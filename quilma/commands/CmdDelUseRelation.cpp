/*
 * Unlinks a module use from the relation lists of its two ends and from its owner's list of uses,
 * keeping each position in a member that Unexecute passes to PutBack. A missing end or owner is
 * passed over, in both directions.
 */
#include "quilma/commands/CmdDelUseRelation.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"

using namespace DeletionSupport;

namespace
{
// Tests the run-time class before the static cast, so a use with a missing or wrong owner raises
// an assertion and gives null; the callers then still handle both ends and the registry.
QLMComposedModule* OwnerOf(QLMModuleUse* use)
{
    QLMProjectEntity* owner = use->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a use owned by a composed module");
        return nullptr;
    }
    return static_cast<QLMComposedModule*>(owner);
}
} // namespace

CmdDelUseRelation::CmdDelUseRelation(QLMModuleUse* use)
{
    SetEntity(use);
}

int CmdDelUseRelation::Execute()
{
    auto* use = static_cast<QLMModuleUse*>(GetEntity());
    if (QLMDiagramEntity* client = use->GetSource())
        m_clientIndex = TakeOut(client->GetRelations(), static_cast<QLMRelation*>(use));
    if (QLMDiagramEntity* server = use->GetTarget())
        m_serverIndex = TakeOut(server->GetRelations(), static_cast<QLMRelation*>(use));
    if (QLMComposedModule* owner = OwnerOf(use))
        m_ownerIndex = TakeOut(owner->GetModuleUses(), use);
    // The registry comes last both ways: Unexecute registers the use only once it is back in the
    // lists.
    Unregister(use);
    return SetExecuted();
}

int CmdDelUseRelation::Unexecute()
{
    auto* use = static_cast<QLMModuleUse*>(GetEntity());
    if (QLMDiagramEntity* client = use->GetSource())
        PutBack(client->GetRelations(), m_clientIndex, static_cast<QLMRelation*>(use));
    if (QLMDiagramEntity* server = use->GetTarget())
        PutBack(server->GetRelations(), m_serverIndex, static_cast<QLMRelation*>(use));
    if (QLMComposedModule* owner = OwnerOf(use))
        PutBack(owner->GetModuleUses(), m_ownerIndex, use);
    Register(use);
    return ClearExecuted();
}
