#pragma once
// Fills the project browser's model tree: one item per shown entity under its
// owner's item, with the entity's identifier as the item's data.

#include "framework/core/Collections.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"

class CString;

class TreeMakerVisitor : public KernelVisitor
{
public:
    // parent: the item under which the walk inserts; null for the top level.
    TreeMakerVisitor(IProjectList* tree, QLMTreeItem parent);

    bool VisitProject(QLMProject* project) override;
    bool VisitComposedModule(QLMComposedModule* module) override;
    bool VisitBasicModule(QLMBasicModule* module) override;
    bool VisitModule(QLMModule* module) override;
    bool VisitClassDiagram(QLMClassDiagram* diagram) override;
    bool VisitModuleDiagram(QLMModuleDiagram* diagram) override;
    bool VisitStandardType(QLMStandardType* type) override;
    bool VisitClass(QLMClass* cls) override;
    // No item of its own: after the filter, the class visit.
    bool VisitTemplateClass(QLMTemplateClass* cls) override;
    bool VisitInstantiatedClass(QLMInstantiatedClass* cls) override;
    bool VisitTypeRelation(QLMTypeRelation* relation) override;
    bool VisitAssociationConstraint(QLMAssociationConstraint* constraint) override;
    bool VisitAssociationClass(QLMAssociationClass* link) override;
    bool VisitRelation(QLMRelation* relation) override;
    bool VisitAttribute(QLMAttribute* attribute) override;
    bool VisitMethod(QLMMethod* method) override;
    bool VisitObjectScenario(QLMObjectScenario* scenario) override;
    bool VisitUseCaseModule(QLMUseCaseModule* model) override;
    bool VisitUseCase(QLMUseCase* useCase) override;
    bool VisitActor(QLMActor* actor) override;
    bool VisitInstance(QLMInstance* instance) override;
    bool VisitInstanceLink(QLMInstanceLink* link) override;
    bool VisitConcreteState(QLMConcreteState* state) override;
    bool VisitOrtogonalStateMachine(QLMOrtogonalStateMachine* machine) override;
    bool VisitTransition(QLMTransition* transition) override;

    // Inserts the entity's item as the last (or first) child of the parent
    // and sets its data to the entity's identifier.
    QLMTreeItem InsertItem(QLMTreeItem parent, QLMProjectEntity* entity, const CString& text,
                           BOOL first = FALSE);
    QLMTreeItem GetCurrentParent() const { return m_parent; }

private:
    // The application whose browser filter decides what is shown; null when none.
    static IKernelApplication* Application();
    bool Shown(QLMProjectEntity* entity);
    // An item with the entity's name and nothing below it.
    bool InsertLeaf(QLMProjectEntity* entity);
    // Visits the list's elements in name order.
    template <class T> void AcceptByName(CArray<T*, T*>& list);
    template <class T> void AcceptEach(CArray<T*, T*>& list);
    // Inserts the container's item, makes it the parent of what descend()
    // inserts, and restores the parent afterwards.
    template <class Descend>
    bool InsertContainer(QLMProjectEntity* entity, const CString& text, BOOL first, Descend descend);

    IProjectList* m_tree;
    QLMTreeItem m_parent;
};

// Stable name order: indexes of the names, sorted by a byte-wise, case-
// sensitive comparison; equal names keep their order.
void SortIndicesByName(const CStringArray& names, CArray<int, int>& indexes);
