// The facade's rows of use-case models: the model of a module, its use
// cases, actors and relations, and the actor instances of scenarios.

#include "quilma/kernel/QLMKernelInterface.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseExtends.h"
#include "quilma/kernel/QLMUseCaseInclude.h"
#include "quilma/kernel/QLMUseCaseModule.h"

namespace
{
// The run-time class alone decides here, with no name test. A dynamic_cast of null yields null, so
// an identifier that did not resolve needs no check of its own.
template <class T> T* As(QLMProjectEntity* entity)
{
    return dynamic_cast<T*>(entity);
}
} // namespace

QLMKERNELID QLMKernelInterface::AddUseCaseModule(QLMKERNELID module)
{
    auto* owner = As<QLMModule>(Resolve(module, "QLMModule"));
    if (owner == nullptr)
        return 0;
    // A module has at most one use-case model. A second call returns the identifier of the
    // existing one and neither creates nor registers anything, so callers may ask repeatedly.
    if (QLMUseCaseModule* model = owner->GetUseCaseModule())
        return model->GetId();
    auto* model = new QLMUseCaseModule("UseCaseModule", "", owner);
    // The module must learn of the model, since the test above relies on it to find the model at
    // the next call.
    owner->SetUseCaseModule(model);
    return RegisterCreated(model);
}

QLMKERNELID QLMKernelInterface::AddUseCase(CString name, QLMKERNELID model)
{
    auto* owner = As<QLMUseCaseModule>(Resolve(model, "QLMUseCaseModule"));
    if (owner == nullptr)
        return 0;
    auto* useCase = new QLMUseCase(name, "", owner);
    // The model's list takes the use case before it is registered; AddActor and AddActorInstance
    // follow the same order with their own owners.
    owner->AddUseCase(useCase);
    return RegisterCreated(useCase);
}

QLMKERNELID QLMKernelInterface::AddActor(CString name, QLMKERNELID model)
{
    auto* owner = As<QLMUseCaseModule>(Resolve(model, "QLMUseCaseModule"));
    if (owner == nullptr)
        return 0;
    auto* actor = new QLMActor(name, "", owner);
    owner->AddActor(actor);
    return RegisterCreated(actor);
}

QLMKERNELID QLMKernelInterface::AddActorInstance(CString name, QLMKERNELID scenario)
{
    auto* owner = As<QLMObjectScenario>(Resolve(scenario, "QLMObjectScenario"));
    if (owner == nullptr)
        return 0;
    auto* instance = new QLMInstantiatedActor(name, "", owner);
    owner->AddInstance(instance);
    return RegisterCreated(instance);
}

// Takes over the relation: it either joins the model or is deleted here. Callers pass a fresh
// object and must not touch it afterwards, whatever the result.
QLMKERNELID QLMKernelInterface::AddUseCaseRelation(QLMRelation* relation, QLMDiagramEntity* source,
                                                   QLMDiagramEntity* target)
{
    // The source's owner decides which model receives the relation. A source owned by anything but
    // a use-case model is refused like a null end, while the target only has to be non-null.
    auto* model = source != nullptr ? As<QLMUseCaseModule>(source->GetOwner()) : nullptr;
    if (source == nullptr || target == nullptr || model == nullptr)
    {
        // Nothing refers to the relation yet, as it joins the ends and the model only further
        // down, so it can be deleted directly.
        delete relation;
        AfxAssertFailedLine(__FILE__, __LINE__, "both ends in a use-case model");
        return 0;
    }
    // The callers build the relation with a null owner because the model becomes known only in
    // this method.
    relation->SetOwner(model);
    relation->SetSource(source);
    relation->SetTarget(target);
    source->AddRelation(relation);
    // A relation from an entity to itself is listed there once, not twice.
    if (target != source)
        target->AddRelation(relation);
    model->AddModuleRelation(relation);
    return RegisterCreated(relation);
}

QLMKERNELID QLMKernelInterface::AddUseCaseExtends(CString name, QLMKERNELID source, QLMKERNELID target)
{
    // An end of the wrong kind arrives as null, and AddUseCaseRelation then deletes the new
    // relation and returns 0. That is why the ends are not tested here, nor in the rows that
    // follow.
    return AddUseCaseRelation(new QLMUseCaseExtends(name, "", nullptr),
                              As<QLMUseCase>(Resolve(source, "QLMUseCase")),
                              As<QLMUseCase>(Resolve(target, "QLMUseCase")));
}

QLMKERNELID QLMKernelInterface::AddUseCaseInclude(CString name, QLMKERNELID source, QLMKERNELID target)
{
    return AddUseCaseRelation(new QLMUseCaseInclude(name, "", nullptr),
                              As<QLMUseCase>(Resolve(source, "QLMUseCase")),
                              As<QLMUseCase>(Resolve(target, "QLMUseCase")));
}

QLMKERNELID QLMKernelInterface::AddCommunicates(CString name, QLMKERNELID actor, QLMKERNELID useCase)
{
    // The actor is the source, so the relation goes into the model that owns the actor.
    return AddUseCaseRelation(new QLMUseCaseCommunicates(name, "", nullptr),
                              As<QLMActor>(Resolve(actor, "QLMActor")),
                              As<QLMUseCase>(Resolve(useCase, "QLMUseCase")));
}

QLMKERNELID QLMKernelInterface::AddActorInheritance(CString name, QLMKERNELID source, QLMKERNELID target)
{
    // The ends are looked up without Resolve and accepted as any QLMDiagramEntity. With no project
    // both are null, and the relation is dropped as for any other missing end.
    QLMProjectEntity* from = m_project != nullptr ? m_project->GetEntity(source) : nullptr;
    QLMProjectEntity* to = m_project != nullptr ? m_project->GetEntity(target) : nullptr;
    return AddUseCaseRelation(new QLMActorInheritance(name, "", nullptr), As<QLMDiagramEntity>(from),
                              As<QLMDiagramEntity>(to));
}
