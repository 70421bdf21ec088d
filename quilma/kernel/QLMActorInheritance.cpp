/*
 * Implements the inheritance relation between actors, mainly its naming and deletion. Deletion is
 * offered to the command manager first and is carried out directly only when that is absent or
 * returns 0.
 */
#include "quilma/kernel/QLMActorInheritance.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMActorInheritance, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMActorInheritance::QLMActorInheritance(const CString& name, const CString& description,
                                         QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

CString QLMActorInheritance::GetClassName()
{
    return "QLMActorInheritance";
}

BOOL QLMActorInheritance::IsA(const CString& className)
{
    return className == "QLMActorInheritance" || QLMRelation::IsA(className);
}

// The use-case relation code is told after the base has stored the name, so it finds the new one.
void QLMActorInheritance::SetName(const CString& name)
{
    QLMRelation::SetName(name);
    UseCaseRelation::NameChanged();
}

BOOL QLMActorInheritance::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands != nullptr && commands->DeleteUseCaseRelation(this) != 0)
        return TRUE;
    // Detaching comes first, while the object is intact, so that its model and ends keep no
    // pointer to it; then its id leaves the project, and only then is it freed.
    UseCaseRelation::Detach(this);
    if (QLMProject* project = GetProject())
        project->UnregisterEntity(GetId());
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}
