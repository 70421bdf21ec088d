#pragma once
// The project browser's filter: whole kinds of entities can be left out of
// the model tree, and an entity is shown only when neither it nor any of its
// owners is left out. Entities of an open library that the browser never
// lists (their behaviour and their relations) are left out whatever the
// flags say.

#include "framework/core/CString.h"
#include "quilma/kernel/KernelVisitor.h"

// The 22 kinds the filter knows, in the order of its flags.
enum BrowserFilterKind
{
    kFilterModules,
    kFilterClasses,
    kFilterAttributes,
    kFilterMethods,
    kFilterConcreteStates,
    kFilterStateMachines,
    kFilterTransitions,
    kFilterObjectScenarios,
    kFilterInstances,
    kFilterInstanceLinks,
    kFilterClassDiagrams,
    kFilterModuleDiagrams,
    kFilterStandardTypes,
    kFilterTemplateClasses,
    kFilterInstantiatedClasses,
    kFilterTypeRelations,
    kFilterAssociationClasses,
    kFilterAssociationConstraints,
    kFilterUseCaseModules,
    kFilterActors,
    kFilterUseCases,
    kFilterRelations,
    kFilterKindCount
};

// One hide flag a kind: set leaves the kind out.
struct BrowserFilterFlags
{
    BOOL hidden[kFilterKindCount] = {};
};

class FilterEntitiesVisitor : public KernelVisitor
{
public:
    // The flags are read at each visit (not copied); null hides no kind.
    explicit FilterEntitiesVisitor(const BrowserFilterFlags* flags) : m_flags(flags) {}

    // Whether the browser shows the entity.
    bool Passes(QLMProjectEntity* entity);

    bool VisitProject(QLMProject* project) override;
    bool VisitBasicModule(QLMBasicModule* module) override;
    bool VisitComposedModule(QLMComposedModule* module) override;
    bool VisitModule(QLMModule* module) override;
    bool VisitClass(QLMClass* cls) override;
    bool VisitAttribute(QLMAttribute* attribute) override;
    bool VisitMethod(QLMMethod* method) override;
    bool VisitInstance(QLMInstance* instance) override;
    bool VisitObjectScenario(QLMObjectScenario* scenario) override;
    bool VisitInstanceLink(QLMInstanceLink* link) override;
    bool VisitClassDiagram(QLMClassDiagram* diagram) override;
    bool VisitModuleDiagram(QLMModuleDiagram* diagram) override;
    bool VisitStandardType(QLMStandardType* type) override;
    // Judged by its own flag only, not by the classes' flag.
    bool VisitTemplateClass(QLMTemplateClass* cls) override;
    bool VisitInstantiatedClass(QLMInstantiatedClass* cls) override;
    bool VisitTypeRelation(QLMTypeRelation* relation) override;
    bool VisitAssociationClass(QLMAssociationClass* link) override;
    bool VisitAssociationConstraint(QLMAssociationConstraint* constraint) override;
    bool VisitRelation(QLMRelation* relation) override;
    bool VisitConcreteState(QLMConcreteState* state) override;
    bool VisitOrtogonalStateMachine(QLMOrtogonalStateMachine* machine) override;
    bool VisitTransition(QLMTransition* transition) override;
    bool VisitUseCaseModule(QLMUseCaseModule* model) override;
    bool VisitActor(QLMActor* actor) override;
    bool VisitUseCase(QLMUseCase* useCase) override;

private:
    // Left out in an open library or by the kind's flag; else as its owner.
    bool ShownOutsideLibraries(QLMProjectEntity* entity, BrowserFilterKind kind);
    bool Hidden(BrowserFilterKind kind) const { return m_flags != nullptr && m_flags->hidden[kind] != 0; }
    // Shown when its owner is (or when it has none): the owner is judged next.
    bool Climb(QLMProjectEntity* entity);
    static bool InOpenLibrary(QLMProjectEntity* entity);
    static bool OwnerNamed(QLMProjectEntity* entity, const char* name);

    const BrowserFilterFlags* m_flags;
    QLMProjectEntity* m_next = nullptr;
};
