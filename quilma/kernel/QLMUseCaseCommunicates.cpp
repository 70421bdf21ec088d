/*
 * Implements the relation that joins an actor with a use case, whichever of the two was drawn as
 * its source. The end getters tell the ends apart by runtime class. Deletion is first offered to
 * the command port; if that does not take it, the relation is taken apart here, which needs its
 * ends attached until the scenarios have forgotten the actor.
 */
#include "quilma/kernel/QLMUseCaseCommunicates.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

IMPLEMENT_SERIAL(QLMUseCaseCommunicates, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMUseCaseCommunicates::QLMUseCaseCommunicates(const CString& name, const CString& description,
                                               QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

CString QLMUseCaseCommunicates::GetClassName()
{
    return "QLMUseCaseCommunicates";
}

BOOL QLMUseCaseCommunicates::IsA(const CString& className)
{
    return className == "QLMUseCaseCommunicates" || QLMRelation::IsA(className);
}

void QLMUseCaseCommunicates::SetName(const CString& name)
{
    QLMRelation::SetName(name);
    UseCaseRelation::NameChanged();
}

// The source is tested first, so it wins if both ends are use cases. Null comes back when neither
// end is one, or when the ends are not set yet.
QLMUseCase* QLMUseCaseCommunicates::GetUseCase()
{
    QLMDiagramEntity* source = GetSource();
    if (source != nullptr && source->IsKindOf(RUNTIME_CLASS(QLMUseCase)))
        return static_cast<QLMUseCase*>(source);
    QLMDiagramEntity* target = GetTarget();
    return target != nullptr && target->IsKindOf(RUNTIME_CLASS(QLMUseCase)) ? static_cast<QLMUseCase*>(target)
                                                                            : nullptr;
}

QLMActor* QLMUseCaseCommunicates::GetActor()
{
    QLMDiagramEntity* source = GetSource();
    if (source != nullptr && source->IsKindOf(RUNTIME_CLASS(QLMActor)))
        return static_cast<QLMActor*>(source);
    QLMDiagramEntity* target = GetTarget();
    return target != nullptr && target->IsKindOf(RUNTIME_CLASS(QLMActor)) ? static_cast<QLMActor*>(target)
                                                                          : nullptr;
}

BOOL QLMUseCaseCommunicates::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // A nonzero answer means the command has taken over the deletion, so nothing here may touch
    // the relation afterwards. Without a kernel or a port, or on an answer of 0, the direct path
    // below runs.
    if (commands != nullptr && commands->DeleteUseCaseRelation(this) != 0)
        return TRUE;
    // Must come before Detach: GetActor reads the two ends and OwnerModel starts from the
    // relation, and Detach undoes both links. A null actor is ignored by the callee.
    if (QLMUseCaseModule* model = UseCaseRelation::OwnerModel(this))
        model->ForgetActorInScenarios(GetActor());
    UseCaseRelation::Detach(this);
    if (QLMProject* project = GetProject())
        project->UnregisterEntity(GetId());
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}

void QLMUseCaseCommunicates::Serialize(CArchive& ar)
{
    QLMRelation::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_object);
        ar << LONG(m_navigation);
        return;
    }
    // Reads in the order of the writing branch: base relation, object, navigation. Changing one
    // branch alone would shift everything that follows in the archive.
    m_object = static_cast<QLMObject*>(ar.ReadObject(RUNTIME_CLASS(QLMObject)));
    LONG navigation = 0;
    ar >> navigation;
    m_navigation = int(navigation);
}
