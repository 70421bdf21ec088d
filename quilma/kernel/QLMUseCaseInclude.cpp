/*
 * Implements the inclusion relation of a use-case model, which keeps no state beyond the base
 * relation. Its work lies in reporting a name change after the base has stored the name, and in
 * deleting itself through the command port or directly.
 */
#include "quilma/kernel/QLMUseCaseInclude.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMUseCaseInclude, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMUseCaseInclude::QLMUseCaseInclude(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

CString QLMUseCaseInclude::GetClassName()
{
    return "QLMUseCaseInclude";
}

BOOL QLMUseCaseInclude::IsA(const CString& className)
{
    return className == "QLMUseCaseInclude" || QLMRelation::IsA(className);
}

void QLMUseCaseInclude::SetName(const CString& name)
{
    QLMRelation::SetName(name);
    UseCaseRelation::NameChanged();
}

BOOL QLMUseCaseInclude::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // The command owns the rest of the deletion once it answers nonzero; with 0, or no port, the
    // steps below do it without undo.
    if (commands != nullptr && commands->DeleteUseCaseRelation(this) != 0)
        return TRUE;
    UseCaseRelation::Detach(this);
    if (QLMProject* project = GetProject())
        project->UnregisterEntity(GetId());
    // Nothing may use the relation after this call, so its identifier is taken out of the registry
    // first.
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}
