/*
 * Represents a use case that may point to one object scenario describing it. GetScenarioChoices
 * offers the scenarios of the owning module and its submodules, and ChooseScenario switches to one
 * of them while clearing what linked the relations to the previous one. Check warns while no
 * scenario is set. Deletion goes to the command manager first and is done by hand if that does not
 * take it.
 */
#include "quilma/kernel/QLMUseCase.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseModule.h"

IMPLEMENT_SERIAL(QLMUseCase, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37)

QLMUseCase::QLMUseCase(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

// The scenario is not owned by the use case, so the pointer is dropped without deleting it.
QLMUseCase::~QLMUseCase()
{
    m_scenario = nullptr;
}

CString QLMUseCase::GetClassName()
{
    return "QLMUseCase";
}

BOOL QLMUseCase::IsA(const CString& className)
{
    return className == "QLMUseCase" || QLMDiagramEntity::IsA(className);
}

// Accepts any name, with no test for an empty or repeated one.
BOOL QLMUseCase::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

void QLMUseCase::SetName(const CString& name)
{
    QLMDiagramEntity::SetName(name);
    NamedListIndexNames::Changed();
}

bool QLMUseCase::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitUseCase(this);
}

int QLMUseCase::Check(SCheckResultArray& results)
{
    QLMDiagramEntity::Check(results);
    // A missing owner or module appears as an empty name in the message, so the warning can be
    // given for a detached use case too. It does not affect the return value, which stays 0.
    if (m_scenario == nullptr)
    {
        QLMProjectEntity* model = GetOwner();
        QLMProjectEntity* module = model != nullptr ? model->GetOwner() : nullptr;
        results.Add(SCheckResult(
            SCheckResult::kindWarning,
            "Use Case " + GetName() + " from use case diagram " +
                (model != nullptr ? model->GetName() : CString()) + " associated with module " +
                (module != nullptr ? module->GetName() : CString()) + " has no object scenario correspondent",
            0, GetId()));
    }
    return 0;
}

QLMUseCaseModule* QLMUseCase::GetUseCaseModule()
{
    QLMProjectEntity* owner = GetOwner();
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMUseCaseModule))
               ? static_cast<QLMUseCaseModule*>(owner)
               : nullptr;
}

BOOL QLMUseCase::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // A nonzero result means the command has dealt with the deletion, so the manual steps below
    // must not run as well.
    if (commands != nullptr && commands->DeleteUseCase(this) != 0)
        return TRUE;
    // Each relation's deletion shrinks the list: walk a copy once and drop
    // whatever did not take itself off.
    BOOL result = TRUE;
    QLMRelationArray relations;
    relations.Copy(GetRelations());
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // One failed relation does not stop the loop; the others are still deleted and the failure
        // shows in the final result.
        if (relations[i] != nullptr && !relations[i]->Delete())
            result = FALSE;
    }
    GetRelations().RemoveAll();
    if (QLMUseCaseModule* model = GetUseCaseModule())
        model->RemoveUseCase(this);
    if (QLMProject* project = GetProject())
        project->UnregisterEntity(GetId());
    // Freeing comes last because the steps above still need the object, its id and its owner.
    GarbageCollector::GetInstance()->Free(this);
    return result;
}

// Choosing the current scenario again returns at once and so keeps the objects already assigned.
// Null is accepted and leaves the use case without a scenario.
BOOL QLMUseCase::ChooseScenario(QLMObjectScenario* scenario)
{
    if (scenario == m_scenario)
        return TRUE;
    QLMRelationArray& relations = GetRelations();
    if (m_scenario != nullptr)
    {
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            QLMRelation* relation = relations[i];
            if (relation == nullptr)
                continue;
            // The actor may stand at either end of a relation, so both are tested. This must
            // happen before m_scenario changes, as it is the old scenario that has to forget the
            // actors.
            QLMDiagramEntity* ends[] = {relation->GetSource(), relation->GetTarget()};
            for (QLMDiagramEntity* end : ends)
            {
                if (end != nullptr && end->IsKindOf(RUNTIME_CLASS(QLMActor)))
                    m_scenario->ForgetActor(static_cast<QLMActor*>(end));
            }
        }
    }
    m_scenario = scenario;
    // The objects assigned to these relations were chosen under the previous scenario, so each is
    // reset.
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        if (relations[i] != nullptr && relations[i]->IsKindOf(RUNTIME_CLASS(QLMUseCaseCommunicates)))
            static_cast<QLMUseCaseCommunicates*>(relations[i])->SetObject(nullptr);
    }
    return TRUE;
}

namespace
{
// Goes depth first: a module's own scenarios come before those of its submodules, and each
// submodule is finished before the next begins.
void GatherScenarios(QLMModule* module, QLMObjectScenarioArray& scenarios)
{
    QLMObjectScenarioArray& own = module->GetObjectScenarios();
    for (int i = 0; i < int(own.GetSize()); ++i)
        scenarios.Add(own[i]);
    if (!module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
        return;
    QLMModuleArray& subModules = static_cast<QLMComposedModule*>(module)->GetSubModules();
    for (int i = 0; i < int(subModules.GetSize()); ++i)
        if (subModules[i] != nullptr)
            GatherScenarios(subModules[i], scenarios);
}
} // namespace

// Returns a new array that the caller must delete. It is empty, not null, when the use case has no
// use case module or that has no owner module.
QLMObjectScenarioArray* QLMUseCase::GetScenarioChoices()
{
    auto* scenarios = new QLMObjectScenarioArray;
    QLMUseCaseModule* model = GetUseCaseModule();
    if (QLMModule* module = model != nullptr ? model->GetOwnerModule() : nullptr)
        GatherScenarios(module, *scenarios);
    return scenarios;
}

void QLMUseCase::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        // Written even when null, so that loading can count on one object reference after the base
        // data.
        ar.WriteObject(m_scenario);
        return;
    }
    m_scenario = static_cast<QLMObjectScenario*>(ar.ReadObject(RUNTIME_CLASS(QLMObjectScenario)));
}
