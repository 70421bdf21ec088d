/*
 * Implements the extension relation of a use-case model, which adds no data of its own to the base
 * relation. A rename goes through the base and then reports the changed name, and deletion goes to
 * the command port or is carried out on the spot.
 */
#include "quilma/kernel/QLMUseCaseExtends.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMUseCaseExtends, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMUseCaseExtends::QLMUseCaseExtends(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

CString QLMUseCaseExtends::GetClassName()
{
    return "QLMUseCaseExtends";
}

BOOL QLMUseCaseExtends::IsA(const CString& className)
{
    return className == "QLMUseCaseExtends" || QLMRelation::IsA(className);
}

void QLMUseCaseExtends::SetName(const CString& name)
{
    QLMRelation::SetName(name);
    UseCaseRelation::NameChanged();
}

BOOL QLMUseCaseExtends::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // Only a nonzero answer ends the deletion here; a missing port or a 0 falls through to the
    // direct path.
    if (commands != nullptr && commands->DeleteUseCaseRelation(this) != 0)
        return TRUE;
    UseCaseRelation::Detach(this);
    if (QLMProject* project = GetProject())
        project->UnregisterEntity(GetId());
    // Comes last, because Detach, GetProject and GetId all need the living relation.
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}
