/*
 * Walks the kernel's identifier list once, at construction, and files the identifiers under their
 * owners, so later changes to the model do not show in an existing object.
 */
#include "quilma/diagrams/OwnedEntities.h"

#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <memory>

OwnedEntities::OwnedEntities(QLMKernelInterface& kernel)
{
    Collect(kernel, nullptr);
}

OwnedEntities::OwnedEntities(QLMKernelInterface& kernel, QLMKERNELID owner)
{
    Collect(kernel, &owner);
}

void OwnedEntities::Collect(QLMKernelInterface& kernel, const QLMKERNELID* only)
{
    // Without an open project the table stays empty and Of answers with an empty list.
    if (kernel.GetProject() == nullptr)
        return;
    // The list is handed over to the caller, which frees it.
    const std::unique_ptr<QLMIdArray> ids(kernel.GetAllIds());
    for (int i = 0; i < int(ids->GetSize()); ++i)
    {
        const QLMKERNELID id = (*ids)[i];
        QLMProjectEntity* entity = kernel.GetEntity(id);
        QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
        // Identifiers that resolve to no entity, and entities without an owner, are filed nowhere.
        if (owner == nullptr || (only != nullptr && owner->GetId() != *only))
            continue;
        m_byOwner[owner->GetId()].push_back(id);
    }
}

const std::vector<QLMKERNELID>& OwnedEntities::Of(QLMKERNELID owner) const
{
    // Shared and static, so the reference returned stays valid for an owner with no entities.
    static const std::vector<QLMKERNELID> none;
    const auto found = m_byOwner.find(owner);
    return found != m_byOwner.end() ? found->second : none;
}
