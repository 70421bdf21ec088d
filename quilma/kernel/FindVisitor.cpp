/*
 * Walks the model depth first and reports the entities whose kind and name fit the search. A
 * container's visit tests the container, asks Descend whether to go on, and then sends its
 * children through Accept; the visits of leaves only call Test, which passes hits to AddResult.
 * The descent switch, the listed template and the set of met transitions live in the visitor and
 * carry over from visit to visit, so each search needs a fresh one. The case switch is global to
 * the process and is read at each name test, so it has to be set before the walk starts.
 */
#include "quilma/kernel/FindVisitor.h"

#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMObjectScenario.h"

#include "framework/core/Assert.h"

#include "quilma/kernel/EntityPath.h"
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
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModuleDiagram.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

namespace
{

int g_matchNameCase = 0;

// Without a kernel or a library manager this is false for every entity, and the walk then leaves
// nothing out on account of libraries.
bool LiesInOpenLibrary(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    ILibraryManager* libraries = kernel != nullptr ? kernel->GetLibraryManager() : nullptr;
    return libraries != nullptr && entity != nullptr && libraries->FindLibraryForId(entity->GetId()) != nullptr;
}

// Null slots are skipped, and what Accept returns is ignored, so no child can stop the visits to
// its siblings.
template <class T> void AcceptAll(CArray<T*, T*>& list, KernelVisitor* visitor)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
    {
        if (list[i] != nullptr)
            list[i]->Accept(visitor);
    }
}

} // namespace

void SetMatchNameCase(int caseSensitive)
{
    g_matchNameCase = caseSensitive;
}

int GetMatchNameCase()
{
    return g_matchNameCase;
}

void ResetMatchNameCase()
{
    g_matchNameCase = 0;
}

// Both texts are taken by value, so trimming and lowering them does not reach the caller. With
// case ignored, "*Order" matches "CustomerORDER" (found at 8, and 8 + 5 is the full length 13),
// while "Order*" does not, as the text is not at 0.
bool MatchName(CString name, CString pattern)
{
    // Tested before any star is interpreted, so a name that itself contains stars is found by
    // typing it exactly.
    if (name == pattern)
        return true;
    bool leading = false;
    bool trailing = false;
    if (pattern.GetLength() > 0 && pattern[0] == '*')
    {
        // Removes the whole run of stars: "**ab" means the same as "*ab".
        pattern.TrimLeft('*');
        leading = true;
    }
    // An empty pattern, or one made only of stars, matches every name. Returning here also keeps
    // the index below from becoming -1.
    if (pattern.IsEmpty())
        return true;
    if (pattern[pattern.GetLength() - 1] == '*')
    {
        // The first character is known not to be a star by now, so this cannot empty the pattern.
        pattern.TrimRight('*');
        trailing = true;
    }
    if (g_matchNameCase == 0)
    {
        name.MakeLower();
        pattern.MakeLower();
    }
    if (!leading && !trailing)
        return name == pattern;
    const int at = name.Find(pattern);
    if (at < 0)
        return false;
    if (at != 0 && !leading)
        return false;
    // Without a trailing star the match must reach the end of the name: for "*er", "Order" passes
    // with 3 + 2 = 5, and "Orders" fails, its length being 6.
    if (at + pattern.GetLength() != name.GetLength() && !trailing)
        return false;
    return true;
}

// The visitor keeps the results pointer without owning it, so the receiver must outlive the walk;
// with null, hits are dropped.
FindVisitor::FindVisitor(const CString& pattern, const CString& kind, IFindResults* results, bool recursive)
    : m_pattern(pattern), m_kind(kind), m_results(results), m_recursive(recursive)
{
}

void FindVisitor::AddResult(QLMProjectEntity* entity)
{
    if (entity == nullptr || m_results == nullptr)
        return;
    QLMProjectEntity* listed = entity;
    // A row needs an identifier to refer to. A role borrows its owner's, but the path and the kind
    // in the row stay the role's own.
    if (entity->GetId() == 0)
    {
        if (dynamic_cast<QLMRole*>(entity) == nullptr || entity->GetOwner() == nullptr)
            return;
        listed = entity->GetOwner();
    }
    // The kind shown comes from the runtime class, not from the kind string that Test compared;
    // "QLMRole" is shown as "Role".
    const CString className = entity->GetRuntimeClass()->m_lpszClassName;
    m_results->AddResult(GetEntityPath(entity), className.Mid(3), listed->GetId());
}

// The kind is the string the calling Visit method passes in, compared exactly. The second string
// lets a module answer both to its own class name and to "QLMModule". An empty m_kind accepts
// every kind.
void FindVisitor::Test(QLMProjectEntity* entity, const char* kind, const char* otherKind)
{
    const bool kindPasses = m_kind.IsEmpty() || m_kind == kind || (otherKind != nullptr && m_kind == otherKind);
    if (kindPasses && MatchName(entity->GetName(), m_pattern))
        AddResult(entity);
}

// Changes state, so a container must call it exactly once per visit. The first call returns true
// and sets the switch to m_recursive: with recursive off, a search from a project reaches the root
// module, whose own call then returns false, so it is tested but not entered.
bool FindVisitor::Descend()
{
    if (!m_descendNow)
        return false;
    m_descendNow = m_recursive;
    return true;
}

bool FindVisitor::VisitProject(QLMProject* project)
{
    Test(project, "QLMProject");
    if (Descend())
    {
        if (QLMComposedModule* root = project->GetRootModule())
            root->Accept(this);
    }
    return true;
}

bool FindVisitor::VisitComposedModule(QLMComposedModule* module)
{
    Test(module, "QLMComposedModule", "QLMModule");
    if (!Descend())
        return true;
    if (SchemaAtLeast(module->GetSchema(), 17) && !LiesInOpenLibrary(module))
        module->GetModuleDiagram()->Accept(this);
    AcceptAll(module->GetSubModules(), this);
    module->AcceptModulePart(this);
    return true;
}

bool FindVisitor::VisitBasicModule(QLMBasicModule* module)
{
    Test(module, "QLMBasicModule", "QLMModule");
    if (!Descend())
        return true;
    // In an open library the class diagram, type relations and association constraints are
    // skipped, while types, classes, instantiated classes and association classes are still
    // searched.
    const bool library = LiesInOpenLibrary(module);
    if (SchemaAtLeast(module->GetSchema(), 17) && !library)
        module->GetClassDiagram()->Accept(this);
    AcceptAll(module->GetStandardTypes(), this);
    AcceptAll(module->GetClasses(), this);
    AcceptAll(module->GetInstantiatedClasses(), this);
    if (!library)
    {
        AcceptAll(module->GetTypeRelations(), this);
        AcceptAll(module->GetAssociationConstraints(), this);
    }
    AcceptAll(module->GetAssociationClasses(), this);
    module->AcceptModulePart(this);
    return true;
}

bool FindVisitor::VisitModule(QLMModule* module)
{
    // The module part lists nothing itself and has no descent test; what
    // an open library holds of it is not searched.
    QLMUseCaseModule* model = module->GetUseCaseModule();
    if (model != nullptr && SchemaAtLeast(module->GetSchema(), 4) && !LiesInOpenLibrary(model))
        model->Accept(this);
    // Written out instead of using AcceptAll, because each scenario needs a library test of its
    // own.
    QLMObjectScenarioArray& scenarios = module->GetObjectScenarios();
    for (int i = 0; i < int(scenarios.GetSize()); ++i)
    {
        if (scenarios[i] != nullptr && !LiesInOpenLibrary(scenarios[i]))
            scenarios[i]->Accept(this);
    }
    return true;
}

bool FindVisitor::VisitObjectScenario(QLMObjectScenario* scenario)
{
    Test(scenario, "QLMObjectScenario");
    if (!Descend())
        return true;
    AcceptAll(scenario->GetInstances(), this);
    AcceptAll(scenario->GetLinks(), this);
    return true;
}

bool FindVisitor::VisitInstanceLink(QLMInstanceLink* link)
{
    Test(link, "QLMInstanceLink");
    return true;
}

bool FindVisitor::VisitConcreteState(QLMConcreteState* state)
{
    Test(state, "QLMConcreteState");
    if (!Descend())
        return true;
    AcceptAll(state->GetRegions(), this);
    AcceptAll(state->GetRelations(), this);
    return true;
}

bool FindVisitor::VisitOrtogonalStateMachine(QLMOrtogonalStateMachine* machine)
{
    Test(machine, "QLMOrtogonalStateMachine");
    if (!Descend())
        return true;
    // These states may have regions of their own, so nested states and machines are followed by
    // recursion through VisitConcreteState.
    AcceptAll(machine->GetStates(), this);
    return true;
}

bool FindVisitor::VisitTransition(QLMTransition* transition)
{
    // The insert reports false in second for a transition met before. A transition is recorded
    // whether or not it matches, so its kind and name are tested once per visitor.
    if (m_metTransitions.insert(transition).second)
        Test(transition, "QLMTransition");
    return true;
}

bool FindVisitor::VisitUseCaseModule(QLMUseCaseModule* model)
{
    Test(model, "QLMUseCaseModule");
    if (!Descend())
        return true;
    AcceptAll(model->GetActors(), this);
    AcceptAll(model->GetUseCases(), this);
    AcceptAll(model->GetModuleRelations(), this);
    return true;
}

bool FindVisitor::VisitActor(QLMActor* actor)
{
    Test(actor, "QLMActor");
    return true;
}

bool FindVisitor::VisitUseCase(QLMUseCase* useCase)
{
    Test(useCase, "QLMUseCase");
    return true;
}

bool FindVisitor::VisitClass(QLMClass* cls)
{
    // True only while VisitTemplateClass is handing on a template it has just listed. With an
    // empty kind the test would pass again here and give that template a second row.
    if (cls != m_listedTemplate)
        Test(cls, "QLMClass");
    if (!Descend())
        return true;
    AcceptAll(cls->GetAttributes(), this);
    AcceptAll(cls->GetMethods(), this);
    // The top state and the transitions are left out when they lie in an open library; attributes
    // and methods are searched there too.
    if (QLMConcreteState* top = cls->GetTopState(); top != nullptr && !LiesInOpenLibrary(top))
        top->Accept(this);
    QLMTransitionArray& transitions = cls->GetTransitions();
    for (int i = 0; i < int(transitions.GetSize()); ++i)
    {
        if (transitions[i] != nullptr && !LiesInOpenLibrary(transitions[i]))
            transitions[i]->Accept(this);
    }
    return true;
}

bool FindVisitor::VisitTemplateClass(QLMTemplateClass* cls)
{
    // A search for "QLMClass" fails this test, and the template is then listed by VisitClass
    // instead.
    const bool kindPasses = m_kind.IsEmpty() || m_kind == "QLMTemplateClass";
    QLMProjectEntity* before = m_listedTemplate;
    if (kindPasses && MatchName(cls->GetName(), m_pattern))
    {
        AddResult(cls);
        m_listedTemplate = cls;
    }
    // Called directly rather than through Accept, which would dispatch by the entity's kind;
    // VisitClass also makes the one Descend call for this template.
    VisitClass(cls);
    // Put back, so the mark lasts only for this visit.
    m_listedTemplate = before;
    return true;
}

bool FindVisitor::VisitTypeRelation(QLMTypeRelation* relation)
{
    Test(relation, "QLMTypeRelation");
    if (auto* association = dynamic_cast<QLMAssociation*>(relation))
    {
        // No Descend call guards the roles, so they are searched whenever their association is,
        // even with recursive off.
        association->GetServerRole()->Accept(this);
        association->GetClientRole()->Accept(this);
    }
    return true;
}

bool FindVisitor::VisitRole(QLMRole* role)
{
    Test(role, "QLMRole");
    return true;
}

bool FindVisitor::VisitStandardType(QLMStandardType* type)
{
    Test(type, "QLMStandardType");
    return true;
}

bool FindVisitor::VisitClassDiagram(QLMClassDiagram* diagram)
{
    Test(diagram, "QLMClassDiagram");
    return true;
}

bool FindVisitor::VisitModuleDiagram(QLMModuleDiagram* diagram)
{
    Test(diagram, "QLMModuleDiagram");
    return true;
}

bool FindVisitor::VisitAttribute(QLMAttribute* attribute)
{
    Test(attribute, "QLMAttribute");
    return true;
}

bool FindVisitor::VisitMethod(QLMMethod* method)
{
    Test(method, "QLMMethod");
    return true;
}

bool FindVisitor::VisitInstantiatedClass(QLMInstantiatedClass* cls)
{
    // Matches only its own kind, unlike a template class, which also answers to "QLMClass"; its
    // contents are not entered.
    Test(cls, "QLMInstantiatedClass");
    return true;
}

bool FindVisitor::VisitAssociationConstraint(QLMAssociationConstraint* constraint)
{
    Test(constraint, "QLMAssociationConstraint");
    return true;
}

bool FindVisitor::VisitAssociationClass(QLMAssociationClass* link)
{
    Test(link, "QLMAssociationClass");
    return true;
}

bool FindVisitor::VisitRelation(QLMRelation* relation)
{
    Test(relation, "QLMRelation");
    return true;
}

bool FindVisitor::VisitInstance(QLMInstance* instance)
{
    Test(instance, "QLMInstance");
    return true;
}

bool FindVisitor::VisitLibraryManager(LibraryManager* manager)
{
    // Neither the manager nor a library is tested or calls Descend, so the first container to use
    // the descent switch is a root module.
    for (int i = 0; i < manager->GetCount(); ++i)
    {
        if (Library* library = manager->GetAt(i))
            library->Accept(this);
    }
    return true;
}

bool FindVisitor::VisitLibrary(Library* library)
{
    QLMProject* project = library->GetProjectEntity();
    ASSERT(project != nullptr && project->GetRootModule() != nullptr);
    // Repeats the asserted condition because ASSERT does nothing in release builds; a library
    // without a project or root module is then passed over. The walk enters at the root module, so
    // the library's project itself is not listed.
    if (project != nullptr && project->GetRootModule() != nullptr)
        project->GetRootModule()->Accept(this);
    return true;
}
