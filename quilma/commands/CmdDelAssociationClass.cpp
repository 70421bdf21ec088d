/*
 * Cuts and restores the two-way tie between an association and its class. The link object keeps
 * its own source and target throughout, and Unexecute reads both from it to rebuild the tie. The
 * owner's list and the registry are updated around that, with the list index carried from one run
 * to the other.
 */
#include "quilma/commands/CmdDelAssociationClass.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMSimpleClass.h"

using namespace DeletionSupport;

namespace
{
// Checks the kind before the static_cast; on null the callers skip the list step and go on with
// the rest.
QLMBasicModule* OwnerOf(QLMAssociationClass* link)
{
    QLMProjectEntity* owner = link->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "an association class owned by a basic module");
        return nullptr;
    }
    return static_cast<QLMBasicModule*>(owner);
}

// Tolerates a null entity, which lets both callers pass the association without testing it.
void UpdateBrowserItem(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr && entity != nullptr && entity->GetId() != 0)
        kernel->GetTreeLink().Update(entity->GetId());
}
} // namespace

CmdDelAssociationClass::CmdDelAssociationClass(QLMAssociationClass* link)
{
    SetEntity(link);
}

int CmdDelAssociationClass::Execute()
{
    auto* link = static_cast<QLMAssociationClass*>(GetEntity());
    if (QLMBasicModule* owner = OwnerOf(link))
        m_ownerIndex = TakeOut(owner->GetAssociationClasses(), link);
    QLMAssociation* association = link->GetSource();
    // A missing association is reported but does not stop the deletion: the class is still
    // detached and the link unregistered.
    if (association == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "the link's association");
    else
        association->SetAssociationClass(nullptr);
    QLMSimpleClass* cls = link->GetTarget();
    ASSERT(cls != nullptr);
    if (cls != nullptr)
        cls->SetOwnedAssociation(nullptr);
    Unregister(link);
    // The association's item shows it without its class again.
    UpdateBrowserItem(association);
    return SetExecuted();
}

int CmdDelAssociationClass::Unexecute()
{
    auto* link = static_cast<QLMAssociationClass*>(GetEntity());
    if (QLMBasicModule* owner = OwnerOf(link))
        PutBack(owner->GetAssociationClasses(), m_ownerIndex, link);
    QLMAssociation* association = link->GetSource();
    QLMSimpleClass* cls = link->GetTarget();
    if (association != nullptr)
        association->SetAssociationClass(cls);
    // Comes after SetAssociationClass, so that the item is refreshed with the class already in
    // place.
    UpdateBrowserItem(association);
    if (cls != nullptr)
        cls->SetOwnedAssociation(association);
    Register(link);
    if (GetUpdateViews())
        RedrawDiagramsShowing(link->GetId());
    return ClearExecuted();
}
