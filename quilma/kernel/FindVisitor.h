#pragma once
// The find command's walk: every entity below a target (or in the open
// libraries) whose kind and name match is listed, one row per hit. The rows
// go out through IFindResults as texts and an identifier, never as pointers,
// so a list that outlives an entity cannot reach it.

#include "framework/core/CString.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMKernelId.h"

#include <unordered_set>

// Where the hits go (the find dialog's result list).
class IFindResults
{
public:
    virtual ~IFindResults() = default;
    // One row: the entity's path, its kind (the model class without its
    // "QLM" prefix) and the identifier of the entity the row stands for.
    virtual void AddResult(const CString& path, const CString& kind, QLMKERNELID id) = 0;
};

// The name test's case switch, one for the process: 0 compares without
// regard to case. The find dialog sets it before each search.
void SetMatchNameCase(int caseSensitive);
int GetMatchNameCase();
// Back to 0 (between tests).
void ResetMatchNameCase();

// Whether the name matches the pattern: leading and trailing "*" stand for
// any text; a "*" elsewhere is an ordinary character; only the first
// occurrence of the rest of the pattern counts.
bool MatchName(CString name, CString pattern);

class FindVisitor : public KernelVisitor
{
public:
    // kind: a model class name ("QLMClass") or empty for any kind. With
    // recursive off, the first container reached lists its direct children
    // and nothing deeper is visited.
    FindVisitor(const CString& pattern, const CString& kind, IFindResults* results, bool recursive);

    // One row for the entity; a role without identifier stands for its
    // association; any other entity without identifier is not listed.
    void AddResult(QLMProjectEntity* entity);

    bool VisitProject(QLMProject* project) override;
    bool VisitComposedModule(QLMComposedModule* module) override;
    bool VisitBasicModule(QLMBasicModule* module) override;
    bool VisitModule(QLMModule* module) override;
    bool VisitClass(QLMClass* cls) override;
    // Listed once, as a template class or (asked for "QLMClass") as a class.
    bool VisitTemplateClass(QLMTemplateClass* cls) override;
    bool VisitTypeRelation(QLMTypeRelation* relation) override;
    bool VisitRole(QLMRole* role) override;
    bool VisitStandardType(QLMStandardType* type) override;
    bool VisitClassDiagram(QLMClassDiagram* diagram) override;
    bool VisitModuleDiagram(QLMModuleDiagram* diagram) override;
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
    // A transition is reached from its class and from both its states: it
    // is listed once.
    bool VisitTransition(QLMTransition* transition) override;
    bool VisitUseCaseModule(QLMUseCaseModule* model) override;
    bool VisitActor(QLMActor* actor) override;
    bool VisitUseCase(QLMUseCase* useCase) override;
    bool VisitLibraryManager(LibraryManager* manager) override;
    bool VisitLibrary(Library* library) override;

private:
    // The kind test and the name test; lists the entity when both hold.
    void Test(QLMProjectEntity* entity, const char* kind, const char* otherKind = nullptr);
    // The descent test of a container: false when it hands on nothing.
    bool Descend();

    CString m_pattern;
    CString m_kind;
    IFindResults* m_results;
    bool m_recursive;
    bool m_descendNow = true;
    // The template class whose own visit listed it already.
    QLMProjectEntity* m_listedTemplate = nullptr;
    // The transitions met so far.
    std::unordered_set<const QLMTransition*> m_metTransitions;
};
