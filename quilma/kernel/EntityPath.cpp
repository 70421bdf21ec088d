/*
 * Turns an entity into a path text by climbing its owners, and a path text back into an entity by
 * walking down from the project. The downward walk is a visitor whose remaining path and result
 * are shared by all its visits: Consume takes one component off the front when a name matches,
 * containers then offer the rest to their children, and the entity that uses up the last component
 * becomes the result. Visits answer true once the result is set, and the sibling loops stop there.
 * Where siblings share a name, the order of the calls decides which one is found.
 */
#include "quilma/kernel/EntityPath.h"

#include "quilma/kernel/LibraryManager.h"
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
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

#include <vector>

namespace
{

// Deeper owner chains come only from damaged files.
constexpr std::size_t kMaxPathDepth = 100000;

// Decides by the entity's identifier, not its owners. Without a kernel or library manager the
// answer is false, and the path is left in its plain form.
bool InOpenLibrary(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    ILibraryManager* libraries = kernel != nullptr ? kernel->GetLibraryManager() : nullptr;
    return libraries != nullptr && entity != nullptr && libraries->FindLibraryForId(entity->GetId()) != nullptr;
}

} // namespace

CString GetEntityPath(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return CString();
    // The names from the entity up, joined once from the top: linear in the
    // depth. An owner chain read from a file may loop: a bounded walk.
    std::vector<CString> names{entity->GetName()};
    // The list starts with the entity itself, so a looping chain ends after 100000 owners, at
    // 100001 names.
    for (QLMProjectEntity* at = entity->GetOwner(); at != nullptr && names.size() <= kMaxPathDepth;
         at = at->GetOwner())
        names.push_back(at->GetName());
    CString text;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
    {
        if (name != names.rbegin())
            text += '/';
        text += *name;
    }
    if (InOpenLibrary(entity))
    {
        // For example, "Shapes/MainModule/Round" has the match at 7; deleting 11 characters, the
        // name and its slash, leaves "Shapes/Round", and the result is "Libraries/Shapes/Round".
        const int at = text.Find("MainModule");
        if (at >= 0)
            text.Delete(at, 11);
        text = "Libraries/" + text;
    }
    return text;
}

CString FirstPathComponent(const CString& path)
{
    const int slash = path.Find('/');
    return slash < 0 ? path : path.Left(slash);
}

void RemoveFirstPathComponent(CString& path)
{
    const int slash = path.Find('/');
    // "A/B/C" becomes "B/C". A last component without a slash leaves the path empty, which Consume
    // takes as the end of the search.
    if (slash < 0)
        path.Empty();
    else
        path = path.Mid(slash + 1);
}

QLMProjectEntity* ResolveEntityPath(const CString& path)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (project == nullptr)
        return nullptr;
    GetEntityVisitor visitor(path);
    // The visitor lives for this one search, as its path is used up on the way; the entity
    // returned still belongs to the project.
    return project->Accept(&visitor) ? visitor.GetResult() : nullptr;
}

// Tests one entity against the front of the path. With "P/M" left, an entity named "P" shortens it
// to "M" and answers kDescend; one named "M" then empties it, is stored as the result and answers
// kFound. On kNo the path is untouched, so the next sibling is tested against the same component.
GetEntityVisitor::Step GetEntityVisitor::Consume(QLMProjectEntity* entity)
{
    const CString name = entity->GetName();
    // An unnamed entity must not match, or it would take the empty component of a path such as
    // "A//B".
    if (name.IsEmpty() || name != FirstPathComponent(m_path))
        return Step::kNo;
    RemoveFirstPathComponent(m_path);
    if (m_path.IsEmpty())
    {
        m_result = entity;
        return Step::kFound;
    }
    return Step::kDescend;
}

template <class T> void GetEntityVisitor::AcceptAll(T& list)
{
    // Once found, every later sibling would answer false.
    for (int i = 0; i < int(list.GetSize()) && m_result == nullptr; ++i)
    {
        if (list[i] != nullptr)
            list[i]->Accept(this);
    }
}

// For entities with nothing to search below them: a matching name with more path left counts as
// not found.
bool GetEntityVisitor::Leaf(QLMProjectEntity* entity)
{
    return Consume(entity) == Step::kFound;
}

bool GetEntityVisitor::VisitProject(QLMProject* project)
{
    const Step step = Consume(project);
    if (step != Step::kDescend)
        return step == Step::kFound;
    // The root module takes a component of its own, so its name has to follow the project's in the
    // path.
    QLMComposedModule* root = project->GetRootModule();
    return root != nullptr && root->Accept(this);
}

bool GetEntityVisitor::VisitComposedModule(QLMComposedModule* module)
{
    const Step step = Consume(module);
    if (step != Step::kDescend)
        return step == Step::kFound;
    // The diagram joins the walk when the module's schema is at least 17, and comes before the
    // submodules, so it wins a name they share.
    if (SchemaAtLeast(module->GetSchema(), 17) && m_result == nullptr)
        module->GetModuleDiagram()->Accept(this);
    AcceptAll(module->GetSubModules());
    if (m_result == nullptr)
        module->AcceptModulePart(this);
    return m_result != nullptr;
}

bool GetEntityVisitor::VisitBasicModule(QLMBasicModule* module)
{
    const Step step = Consume(module);
    if (step != Step::kDescend)
        return step == Step::kFound;
    if (SchemaAtLeast(module->GetSchema(), 17) && m_result == nullptr)
        module->GetClassDiagram()->Accept(this);
    // The order of these lists settles equal names: a standard type is found before a class, and a
    // class before a relation.
    AcceptAll(module->GetStandardTypes());
    AcceptAll(module->GetClasses());
    AcceptAll(module->GetInstantiatedClasses());
    AcceptAll(module->GetTypeRelations());
    AcceptAll(module->GetAssociationConstraints());
    AcceptAll(module->GetAssociationClasses());
    if (m_result == nullptr)
        module->AcceptModulePart(this);
    return m_result != nullptr;
}

// Handles what both kinds of module have in common. The module's name was consumed before this
// part is reached; testing it again here would compare it with a child's component.
bool GetEntityVisitor::VisitModule(QLMModule* module)
{
    // The module part has no name test of its own.
    if (module->GetName().IsEmpty())
        return false;
    QLMUseCaseModule* model = module->GetUseCaseModule();
    if (model != nullptr && SchemaAtLeast(module->GetSchema(), 4) && m_result == nullptr)
        model->Accept(this);
    AcceptAll(module->GetObjectScenarios());
    return m_result != nullptr;
}

// Attributes come before methods, so an attribute wins a shared name; among methods of one name,
// the first in the list is found.
void GetEntityVisitor::ClassMembers(QLMClass* cls)
{
    AcceptAll(cls->GetAttributes());
    AcceptAll(cls->GetMethods());
    if (QLMConcreteState* top = cls->GetTopState(); top != nullptr && m_result == nullptr)
        top->Accept(this);
    AcceptAll(cls->GetTransitions());
}

bool GetEntityVisitor::VisitClass(QLMClass* cls)
{
    const Step step = Consume(cls);
    if (step != Step::kDescend)
        return step == Step::kFound;
    ClassMembers(cls);
    return m_result != nullptr;
}

bool GetEntityVisitor::VisitTemplateClass(QLMTemplateClass* cls)
{
    // The template's name is consumed once: its members resolve as any
    // class's do.
    return VisitClass(cls);
}

bool GetEntityVisitor::VisitStandardType(QLMStandardType* type)
{
    return Leaf(type);
}

bool GetEntityVisitor::VisitClassDiagram(QLMClassDiagram* diagram)
{
    return Leaf(diagram);
}

bool GetEntityVisitor::VisitModuleDiagram(QLMModuleDiagram* diagram)
{
    return Leaf(diagram);
}

bool GetEntityVisitor::VisitTypeRelation(QLMTypeRelation* relation)
{
    return Leaf(relation);
}

bool GetEntityVisitor::VisitAttribute(QLMAttribute* attribute)
{
    return Leaf(attribute);
}

bool GetEntityVisitor::VisitMethod(QLMMethod* method)
{
    return Leaf(method);
}

bool GetEntityVisitor::VisitInstantiatedClass(QLMInstantiatedClass* cls)
{
    return Leaf(cls);
}

bool GetEntityVisitor::VisitAssociationConstraint(QLMAssociationConstraint* constraint)
{
    return Leaf(constraint);
}

bool GetEntityVisitor::VisitAssociationClass(QLMAssociationClass* link)
{
    return Leaf(link);
}

bool GetEntityVisitor::VisitRelation(QLMRelation* relation)
{
    return Leaf(relation);
}

bool GetEntityVisitor::VisitInstance(QLMInstance* instance)
{
    return Leaf(instance);
}

bool GetEntityVisitor::VisitObjectScenario(QLMObjectScenario* scenario)
{
    const Step step = Consume(scenario);
    if (step != Step::kDescend)
        return step == Step::kFound;
    AcceptAll(scenario->GetInstances());
    AcceptAll(scenario->GetLinks());
    return m_result != nullptr;
}

bool GetEntityVisitor::VisitInstanceLink(QLMInstanceLink* link)
{
    return Leaf(link);
}

bool GetEntityVisitor::VisitConcreteState(QLMConcreteState* state)
{
    const Step step = Consume(state);
    if (step != Step::kDescend)
        return step == Step::kFound;
    // Regions are searched before the relations attached to the state, and each takes a component:
    // state S in region R of top state T reads "T/R/S" below its class.
    AcceptAll(state->GetRegions());
    AcceptAll(state->GetRelations());
    return m_result != nullptr;
}

bool GetEntityVisitor::VisitOrtogonalStateMachine(QLMOrtogonalStateMachine* machine)
{
    const Step step = Consume(machine);
    if (step != Step::kDescend)
        return step == Step::kFound;
    AcceptAll(machine->GetStates());
    return m_result != nullptr;
}

bool GetEntityVisitor::VisitTransition(QLMTransition* transition)
{
    return Leaf(transition);
}

bool GetEntityVisitor::VisitUseCaseModule(QLMUseCaseModule* model)
{
    const Step step = Consume(model);
    if (step != Step::kDescend)
        return step == Step::kFound;
    // Actors come first, so an actor is found before a use case or relation of the same name.
    AcceptAll(model->GetActors());
    AcceptAll(model->GetUseCases());
    AcceptAll(model->GetModuleRelations());
    return m_result != nullptr;
}

bool GetEntityVisitor::VisitActor(QLMActor* actor)
{
    return Leaf(actor);
}

bool GetEntityVisitor::VisitUseCase(QLMUseCase* useCase)
{
    return Leaf(useCase);
}
