/*
 * Answers whether an entity is shown by judging it and then its owners, one after another. Passes
 * drives the loop: Accept dispatches to the Visit method for the entity's kind, which either
 * refuses with false or stores the owner in m_next through Climb and returns true. m_next is all
 * that one round hands to the next, so a Visit method here that returns true without climbing ends
 * the walk with the entity shown. No verdict is kept between calls, so a changed flag counts from
 * the next visit on.
 */
#include "quilma/kernel/FilterEntitiesVisitor.h"

#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModuleDiagram.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

namespace
{
// An owner chain read from a file may loop: past this depth it counts as shown.
constexpr int kMaxClimb = 100000;
} // namespace

// Null is shown, since the loop never starts. For an attribute owned by a class, the first round
// tests kFilterAttributes and the second kFilterClasses, so hiding classes hides their attributes
// too.
bool FilterEntitiesVisitor::Passes(QLMProjectEntity* entity)
{
    // Each visit judges one entity and names the owner to judge next: a
    // loop, not a recursion, however deep the owners go.
    for (int depth = 0; entity != nullptr && depth <= kMaxClimb; ++depth)
    {
        // Cleared before each visit: a visit that does not climb must end the loop, not send it
        // back to the owner left by the round before.
        m_next = nullptr;
        if (!entity->Accept(this))
            return false;
        entity = m_next;
    }
    return true;
}

bool FilterEntitiesVisitor::InOpenLibrary(QLMProjectEntity* entity)
{
    // Without a kernel or a library manager no entity counts as lying in a library, and the other
    // tests decide alone.
    QLMKernelInterface* kernel = GetKernelInterface();
    ILibraryManager* libraries = kernel != nullptr ? kernel->GetLibraryManager() : nullptr;
    return libraries != nullptr && entity != nullptr && libraries->FindLibraryForId(entity->GetId()) != nullptr;
}

bool FilterEntitiesVisitor::OwnerNamed(QLMProjectEntity* entity, const char* name)
{
    // Only the direct owner is looked at, not the owners above it; an entity without an owner
    // never matches.
    QLMProjectEntity* owner = entity->GetOwner();
    return owner != nullptr && owner->GetName() == name;
}

bool FilterEntitiesVisitor::Climb(QLMProjectEntity* entity)
{
    // The true returned here is provisional, so that Climb can close an && chain; the owner stored
    // can still make Passes answer false.
    m_next = entity->GetOwner();
    return true;
}

bool FilterEntitiesVisitor::VisitProject(QLMProject*)
{
    // The project ends the walk: m_next stays null, and no flag is asked.
    return true;
}

bool FilterEntitiesVisitor::VisitBasicModule(QLMBasicModule* module)
{
    // The name test holds whatever the flags say, and it also leaves out everything whose owner
    // chain runs through such a module.
    if (module->GetName() == "Garbage" || Hidden(kFilterModules))
        return false;
    return Climb(module);
}

bool FilterEntitiesVisitor::VisitComposedModule(QLMComposedModule* module)
{
    // Basic and composed modules share one flag, so they can only be hidden together.
    return !Hidden(kFilterModules) && Climb(module);
}

bool FilterEntitiesVisitor::VisitModule(QLMModule* module)
{
    return !Hidden(kFilterModules) && Climb(module);
}

bool FilterEntitiesVisitor::VisitClass(QLMClass* cls)
{
    return !Hidden(kFilterClasses) && Climb(cls);
}

bool FilterEntitiesVisitor::VisitAttribute(QLMAttribute* attribute)
{
    return !Hidden(kFilterAttributes) && Climb(attribute);
}

bool FilterEntitiesVisitor::VisitMethod(QLMMethod* method)
{
    return !Hidden(kFilterMethods) && Climb(method);
}

bool FilterEntitiesVisitor::VisitInstance(QLMInstance* instance)
{
    return !Hidden(kFilterInstances) && Climb(instance);
}

bool FilterEntitiesVisitor::VisitObjectScenario(QLMObjectScenario* scenario)
{
    // The library test does not depend on the flag: a scenario in an open library is refused even
    // when kFilterObjectScenarios is clear.
    return !InOpenLibrary(scenario) && !Hidden(kFilterObjectScenarios) && Climb(scenario);
}

bool FilterEntitiesVisitor::VisitInstanceLink(QLMInstanceLink* link)
{
    return !InOpenLibrary(link) && !Hidden(kFilterInstanceLinks) && Climb(link);
}

bool FilterEntitiesVisitor::VisitClassDiagram(QLMClassDiagram* diagram)
{
    return !Hidden(kFilterClassDiagrams) && Climb(diagram);
}

bool FilterEntitiesVisitor::VisitModuleDiagram(QLMModuleDiagram* diagram)
{
    return !Hidden(kFilterModuleDiagrams) && Climb(diagram);
}

bool FilterEntitiesVisitor::VisitStandardType(QLMStandardType* type)
{
    return !Hidden(kFilterStandardTypes) && Climb(type);
}

bool FilterEntitiesVisitor::VisitTemplateClass(QLMTemplateClass* cls)
{
    return !Hidden(kFilterTemplateClasses) && Climb(cls);
}

bool FilterEntitiesVisitor::VisitInstantiatedClass(QLMInstantiatedClass* cls)
{
    // An instantiated class directly under an owner named "CollectionTypes" is refused even with
    // its flag clear.
    if (InOpenLibrary(cls) || OwnerNamed(cls, "CollectionTypes") || Hidden(kFilterInstantiatedClasses))
        return false;
    return Climb(cls);
}

bool FilterEntitiesVisitor::VisitTypeRelation(QLMTypeRelation* relation)
{
    if (InOpenLibrary(relation) || OwnerNamed(relation, "CollectionTypes"))
        return false;
    // The cast gives null for a type relation that is not an association, and such a relation
    // skips the next test. An association that has an association class is refused whatever
    // kFilterTypeRelations says; the association class is judged separately, under
    // kFilterAssociationClasses.
    auto* association = dynamic_cast<QLMAssociation*>(relation);
    if (association != nullptr && association->GetAssociationClass() != nullptr)
        return false;
    return !Hidden(kFilterTypeRelations) && Climb(relation);
}

bool FilterEntitiesVisitor::VisitAssociationClass(QLMAssociationClass* link)
{
    return !Hidden(kFilterAssociationClasses) && Climb(link);
}

bool FilterEntitiesVisitor::VisitAssociationConstraint(QLMAssociationConstraint* constraint)
{
    if (InOpenLibrary(constraint) || Hidden(kFilterAssociationConstraints))
        return false;
    return Climb(constraint);
}

// The rule shared by the kinds below. It settles only the entity's own library and flag; the owner
// gets its own Visit method, with its own flag, in the next round of Passes.
bool FilterEntitiesVisitor::ShownOutsideLibraries(QLMProjectEntity* entity, BrowserFilterKind kind)
{
    if (InOpenLibrary(entity) || Hidden(kind))
        return false;
    return Climb(entity);
}

bool FilterEntitiesVisitor::VisitRelation(QLMRelation* relation)
{
    return ShownOutsideLibraries(relation, kFilterRelations);
}

bool FilterEntitiesVisitor::VisitConcreteState(QLMConcreteState* state)
{
    // A state owned by a state machine also falls with kFilterStateMachines, in the round that
    // judges the machine.
    return ShownOutsideLibraries(state, kFilterConcreteStates);
}

bool FilterEntitiesVisitor::VisitOrtogonalStateMachine(QLMOrtogonalStateMachine* machine)
{
    return ShownOutsideLibraries(machine, kFilterStateMachines);
}

bool FilterEntitiesVisitor::VisitTransition(QLMTransition* transition)
{
    return ShownOutsideLibraries(transition, kFilterTransitions);
}

bool FilterEntitiesVisitor::VisitUseCaseModule(QLMUseCaseModule* model)
{
    return ShownOutsideLibraries(model, kFilterUseCaseModules);
}

bool FilterEntitiesVisitor::VisitActor(QLMActor* actor)
{
    // An actor owned by a use case module likewise falls with kFilterUseCaseModules, even when
    // kFilterActors is clear.
    return ShownOutsideLibraries(actor, kFilterActors);
}

bool FilterEntitiesVisitor::VisitUseCase(QLMUseCase* useCase)
{
    return ShownOutsideLibraries(useCase, kFilterUseCases);
}
