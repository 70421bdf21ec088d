#pragma once
// Path texts of entities: the owners' names from the project down to the
// entity, joined by "/". An entity of an open library reads "Libraries/"
// and its library's path without the root module's "MainModule/".
// GetEntityVisitor resolves such a text in the open project.

#include "framework/core/CString.h"
#include "quilma/kernel/KernelVisitor.h"

class QLMProjectEntity;

CString GetEntityPath(QLMProjectEntity* entity);
// The text before the first "/", or the whole text without one.
CString FirstPathComponent(const CString& path);
// Drops the first component and the "/" after it; empty without a "/".
void RemoveFirstPathComponent(CString& path);
// The entity the path names in the current project, or null (runs the
// visitor below from the project entity).
QLMProjectEntity* ResolveEntityPath(const CString& path);

// Consumes the path one component at a time, each by the first entity in
// walking order that bears its name; names compare exactly. Roles,
// libraries and the library manager are never visited, so their paths do
// not resolve. Below a template class the walk goes on into its members as
// below any class.
class GetEntityVisitor : public KernelVisitor
{
public:
    explicit GetEntityVisitor(const CString& path) : m_path(path) {}

    QLMProjectEntity* GetResult() const { return m_result; }

    bool VisitProject(QLMProject* project) override;
    bool VisitComposedModule(QLMComposedModule* module) override;
    bool VisitBasicModule(QLMBasicModule* module) override;
    bool VisitModule(QLMModule* module) override;
    bool VisitClass(QLMClass* cls) override;
    bool VisitTemplateClass(QLMTemplateClass* cls) override;
    bool VisitStandardType(QLMStandardType* type) override;
    bool VisitClassDiagram(QLMClassDiagram* diagram) override;
    bool VisitModuleDiagram(QLMModuleDiagram* diagram) override;
    bool VisitTypeRelation(QLMTypeRelation* relation) override;
    bool VisitAttribute(QLMAttribute* attribute) override;
    bool VisitMethod(QLMMethod* method) override;
    bool VisitInstantiatedClass(QLMInstantiatedClass* cls) override;
    bool VisitAssociationConstraint(QLMAssociationConstraint* constraint) override;
    bool VisitAssociationClass(QLMAssociationClass* link) override;
    bool VisitRelation(QLMRelation* relation) override;
    bool VisitInstance(QLMInstance* instance) override;
    bool VisitObjectScenario(QLMObjectScenario* scenario) override;
    bool VisitInstanceLink(QLMInstanceLink* link) override;
    bool VisitConcreteState(QLMConcreteState* state) override;
    bool VisitOrtogonalStateMachine(QLMOrtogonalStateMachine* machine) override;
    bool VisitTransition(QLMTransition* transition) override;
    bool VisitUseCaseModule(QLMUseCaseModule* model) override;
    bool VisitActor(QLMActor* actor) override;
    bool VisitUseCase(QLMUseCase* useCase) override;

private:
    enum class Step
    {
        kNo,
        kFound,
        kDescend,
    };
    // The name test: consumes the component the entity bears.
    Step Consume(QLMProjectEntity* entity);
    bool Leaf(QLMProjectEntity* entity);
    void ClassMembers(QLMClass* cls);
    template <class T> void AcceptAll(T& list);

    CString m_path;
    QLMProjectEntity* m_result = nullptr;
};
