/*
 * Resolves an association to its link symbol through a chain of lookups, where a null at one step
 * passes through the rest to a single test at the end.
 */
#include "quilma/graphics/AssociationClassLink.h"

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMSimpleClass.h"

CObiectGrafic* FindAssociationClassLinkSymbol(QLMAssociation* association)
{
    QLMSimpleClass* cls = association != nullptr ? association->GetAssociationClass() : nullptr;
    // An owner of another type makes the cast null, which ends the search.
    auto* module = cls != nullptr ? dynamic_cast<QLMBasicModule*>(cls->GetOwner()) : nullptr;
    QLMAssociationClass* link = module != nullptr ? module->FindAssociationClassLink(association) : nullptr;
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    // Id 0 counts as having no symbol.
    if (link == nullptr || application == nullptr || link->GetId() == 0)
        return nullptr;
    return application->FindSymbol(link->GetId());
}
