/*
 * Walks the project model and fills a tree with one item for each entity the browser filter lets
 * through. Every container goes through InsertContainer, which makes its item the parent in
 * m_parent, visits the children and then puts the parent back, so the nesting of the visits
 * becomes the nesting of the items. Entities without children go through InsertItem, mostly by way
 * of InsertLeaf. The lists of modules and classes are visited by name, those of scenarios, use
 * case models and states in list order. An entity the filter rejects is left out with all that
 * would have been visited below it.
 */
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/kernel/TreeMakerVisitor.h"

#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMTransition.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"

#include <algorithm>

// Leaves the names where they are and returns the order as indices into them: for b, a, B the
// result is 2, 1, 0, since capitals come before small letters.
void SortIndicesByName(const CStringArray& names, CArray<int, int>& indexes)
{
    const int n = names.GetSize();
    indexes.SetSize(n);
    for (int i = 0; i < n; ++i)
        indexes[i] = i;
    // Byte-wise with case; equal names keep their list order.
    int* data = indexes.GetData();
    // True only for strictly smaller names. Both sorts below need that to keep equal names in
    // their list order.
    const auto before = [&names](int a, int b) { return names[a].Compare(names[b]) < 0; };
    // The lists of a class or a module are mostly short: sorted in place,
    // without the buffer a merge sort takes.
    constexpr int kShort = 16;
    // 16 names still take the insertion sort; 17 are the first to go to stable_sort.
    if (n > kShort)
    {
        std::stable_sort(data, data + n, before);
        return;
    }
    for (int i = 1; i < n; ++i)
    {
        // Larger entries move one place up until the slot for this index is free. For c, a, b the
        // indices go from 0, 1, 2 to 1, 0, 2 and then to 1, 2, 0. An equal name stops the shift,
        // so the later one stays behind it.
        const int moving = data[i];
        int j = i;
        for (; j > 0 && before(moving, data[j - 1]); --j)
            data[j] = data[j - 1];
        data[j] = moving;
    }
}

// Visits the elements in name order without changing the list. They must not be null, unlike those
// given to AcceptEach, and the list must not change during the visits, because the order consists
// of indices into it. An empty list visits nothing.
template <class T> void TreeMakerVisitor::AcceptByName(CArray<T*, T*>& list)
{
    // Nothing to order in a list of one.
    if (list.GetSize() == 1)
    {
        list[0]->Accept(this);
        return;
    }
    // The names are fetched once per element, before the first visit, so the sort compares stored
    // strings and does not call GetName again.
    CStringArray names;
    for (int i = 0; i < int(list.GetSize()); ++i)
        names.Add(list[i]->GetName());
    CArray<int, int> order;
    SortIndicesByName(names, order);
    for (int k = 0; k < int(order.GetSize()); ++k)
        list[order[k]]->Accept(this);
}

// Visits in list order and passes over null entries.
template <class T> void TreeMakerVisitor::AcceptEach(CArray<T*, T*>& list)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
        if (list[i] != nullptr)
            list[i]->Accept(this);
}

TreeMakerVisitor::TreeMakerVisitor(IProjectList* tree, QLMTreeItem parent) : m_tree(tree), m_parent(parent) {}

IKernelApplication* TreeMakerVisitor::Application()
{
    // Null without a kernel as well as without an application; Shown takes both to mean that there
    // is no filter.
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

bool TreeMakerVisitor::Shown(QLMProjectEntity* entity)
{
    IKernelApplication* application = Application();
    // With no application to ask, every entity is shown.
    return application == nullptr || application->PassesBrowserFilter(entity) != FALSE;
}

// Without a tree it returns null and inserts nothing, so the visits can run for their filter
// questions alone. The item stores the entity's id, not its pointer; whoever reads the item data
// has to look the entity up by that id.
QLMTreeItem TreeMakerVisitor::InsertItem(QLMTreeItem parent, QLMProjectEntity* entity, const CString& text,
                                         BOOL first)
{
    if (m_tree == nullptr || entity == nullptr)
        return nullptr;
    QLMTreeItem item =
        m_tree->InsertItem(parent, text, entity->GetImage(), entity->GetSelectedImage(), first);
    m_tree->SetItemData(item, entity->GetId());
    return item;
}

template <class Descend>
bool TreeMakerVisitor::InsertContainer(QLMProjectEntity* entity, const CString& text, BOOL first,
                                       Descend descend)
{
    // Starting with a null parent, the project's item P becomes the parent of its children and
    // stays in m_parent afterwards, so a further entity given to the same visitor lands under P.
    // Deeper down, the former parent returns and the next sibling goes beside this item, not into
    // it.
    const QLMTreeItem remembered = m_parent;
    QLMTreeItem item = InsertItem(m_parent, entity, text, first);
    // After a walk from the top level the first item inserted stays the parent.
    const QLMTreeItem restore = remembered == nullptr ? item : remembered;
    m_parent = item;
    // Has to run between the two assignments, since the visits it makes read m_parent to place
    // their items. Without a tree the item is null and the children are still visited.
    descend();
    m_parent = restore;
    return true;
}

bool TreeMakerVisitor::VisitProject(QLMProject* project)
{
    // With no tree to fill and no filter to ask, the walk would change nothing.
    if (m_tree == nullptr && Application() == nullptr)
        return true;
    // The filter is asked before the item is made, so a rejected project leaves the tree
    // untouched.
    if (!Shown(project))
        return false;
    return InsertContainer(project, project->GetName(), TRUE,
                           [&]
                           {
                               if (QLMComposedModule* root = project->GetRootModule())
                                   root->Accept(this);
                           });
}

bool TreeMakerVisitor::VisitComposedModule(QLMComposedModule* module)
{
    if (!Shown(module))
        return false;
    // Shared by both endings of this method: with an item of its own around it, or directly under
    // the current parent. The order is the module's diagram, the submodule named Libraries, the
    // other submodules by name, then the module part.
    auto descend = [&]
    {
        if (SchemaAtLeast(module->GetSchema(), 17) && !module->IsLibraryEntity())
            module->GetModuleDiagram()->Accept(this);
        QLMModuleArray& subModules = module->GetSubModules();
        // Stays -1 when there is no such submodule. If several bear the name, the last one is put
        // first and the others are sorted in with the rest.
        int libraries = -1;
        for (int i = 0; i < subModules.GetSize(); ++i)
        {
            if (subModules[i] != nullptr && subModules[i]->GetName() == "Libraries")
                libraries = i;
        }
        if (libraries >= 0)
            subModules[libraries]->Accept(this);
        CStringArray names;
        // Maps a position in names back to one in subModules, as the two differ once Libraries or
        // a null entry is skipped. For Zeta, Libraries, Alpha it holds 0, 2; the sorted order is
        // 1, 0, so the visits go to 2 (Alpha) and then 0 (Zeta).
        CArray<int, int> others;
        for (int i = 0; i < subModules.GetSize(); ++i)
        {
            if (i != libraries && subModules[i] != nullptr)
            {
                names.Add(subModules[i]->GetName());
                others.Add(i);
            }
        }
        CArray<int, int> order;
        SortIndicesByName(names, order);
        for (int k = 0; k < order.GetSize(); ++k)
            subModules[others[order[k]]]->Accept(this);
        module->AcceptModulePart(this);
    };
    // A library's root module has no item: its modules go under the library's.
    if (module->GetName() == "MainModule" && module->IsLibraryEntity())
    {
        // m_parent is not touched here, so the submodules become children of the item that is the
        // parent already.
        descend();
        return true;
    }
    return InsertContainer(module, module->GetName(), FALSE, descend);
}

bool TreeMakerVisitor::VisitBasicModule(QLMBasicModule* module)
{
    if (!Shown(module))
        return false;
    return InsertContainer(module, module->GetName(), FALSE,
                           [&]
                           {
                               // The diagram comes first, then one group per list. Each group is
                               // sorted by itself, so names are in order within a group but not
                               // across the whole module.
                               module->GetClassDiagram()->Accept(this);
                               AcceptByName(module->GetStandardTypes());
                               AcceptByName(module->GetClasses());
                               // The attached Visual C++ project's classes, as the attach lists them.
                               AcceptByName(module->GetAppFrameworkClasses());
                               AcceptByName(module->GetInstantiatedClasses());
                               AcceptByName(module->GetTypeRelations());
                               AcceptByName(module->GetAssociationConstraints());
                               AcceptByName(module->GetAssociationClasses());
                               module->AcceptModulePart(this);
                           });
}

// Makes no item and asks no filter for the module itself: the use case model and the scenarios go
// under whatever m_parent is at the time. Both module visits call AcceptModulePart inside their
// descent, while the module's own item is the parent.
bool TreeMakerVisitor::VisitModule(QLMModule* module)
{
    if (QLMUseCaseModule* model = module->GetUseCaseModule())
        model->Accept(this);
    QLMObjectScenarioArray& scenarios = module->GetObjectScenarios();
    for (int i = 0; i < int(scenarios.GetSize()); ++i)
    {
        if (scenarios[i] != nullptr)
            scenarios[i]->Accept(this);
    }
    return true;
}

bool TreeMakerVisitor::VisitObjectScenario(QLMObjectScenario* scenario)
{
    if (!Shown(scenario))
        return false;
    return InsertContainer(scenario, scenario->GetName(), FALSE,
                           [&]
                           {
                               // Instances come before links, both in list order.
                               QLMInstanceArray& instances = scenario->GetInstances();
                               for (int i = 0; i < int(instances.GetSize()); ++i)
                               {
                                   if (instances[i] != nullptr)
                                       instances[i]->Accept(this);
                               }
                               QLMInstanceLinkArray& links = scenario->GetLinks();
                               for (int i = 0; i < int(links.GetSize()); ++i)
                               {
                                   if (links[i] != nullptr)
                                       links[i]->Accept(this);
                               }
                           });
}

bool TreeMakerVisitor::VisitUseCaseModule(QLMUseCaseModule* model)
{
    if (!Shown(model))
        return false;
    return InsertContainer(model, model->GetName(), FALSE,
                           [&]
                           {
                               // In list order.
                               AcceptEach(model->GetActors());
                               AcceptEach(model->GetUseCases());
                               AcceptEach(model->GetModuleRelations());
                           });
}

bool TreeMakerVisitor::VisitUseCase(QLMUseCase* useCase)
{
    return InsertLeaf(useCase);
}

bool TreeMakerVisitor::VisitActor(QLMActor* actor)
{
    return InsertLeaf(actor);
}

bool TreeMakerVisitor::VisitInstance(QLMInstance* instance)
{
    return InsertLeaf(instance);
}

bool TreeMakerVisitor::VisitInstanceLink(QLMInstanceLink* link)
{
    return InsertLeaf(link);
}

// The common path for entities without children: filter, then an item with the plain name under
// the current parent. m_parent stays as it is, so the next leaf becomes a sibling.
bool TreeMakerVisitor::InsertLeaf(QLMProjectEntity* entity)
{
    if (!Shown(entity))
        return false;
    InsertItem(m_parent, entity, entity->GetName());
    return true;
}

bool TreeMakerVisitor::VisitTemplateClass(QLMTemplateClass* cls)
{
    if (!Shown(cls))
        return false;
    // The qualified call runs the Accept of QLMClass without virtual dispatch, so a template class
    // is walked by the route of an ordinary class. A plain Accept would choose the override of the
    // object's own type.
    return cls->QLMClass::Accept(this);
}

bool TreeMakerVisitor::VisitInstantiatedClass(QLMInstantiatedClass* cls)
{
    return InsertLeaf(cls);
}

bool TreeMakerVisitor::VisitTypeRelation(QLMTypeRelation* relation)
{
    return InsertLeaf(relation);
}

bool TreeMakerVisitor::VisitAssociationConstraint(QLMAssociationConstraint* constraint)
{
    return InsertLeaf(constraint);
}

bool TreeMakerVisitor::VisitAssociationClass(QLMAssociationClass* link)
{
    return InsertLeaf(link);
}

bool TreeMakerVisitor::VisitRelation(QLMRelation* relation)
{
    return InsertLeaf(relation);
}

bool TreeMakerVisitor::VisitClassDiagram(QLMClassDiagram* diagram)
{
    if (!Shown(diagram))
        return false;
    InsertItem(m_parent, diagram, diagram->GetName());
    return true;
}

bool TreeMakerVisitor::VisitModuleDiagram(QLMModuleDiagram* diagram)
{
    if (!Shown(diagram))
        return false;
    InsertItem(m_parent, diagram, diagram->GetName());
    return true;
}

bool TreeMakerVisitor::VisitStandardType(QLMStandardType* type)
{
    if (!Shown(type))
        return false;
    InsertItem(m_parent, type, type->GetName());
    return true;
}

bool TreeMakerVisitor::VisitClass(QLMClass* cls)
{
    if (!Shown(cls))
        return false;
    // The texts are made only for a tree that shows them.
    QLMKernelInterface* kernel = GetKernelInterface();
    // Three cases: no tree gives an empty text, a kernel gives the signature looked up by id, and
    // without a kernel the plain name has to do. AcceptByName sorts classes by GetName, so the
    // signature shown does not affect their order.
    const CString text = m_tree == nullptr   ? CString()
                         : kernel != nullptr ? kernel->GetSignature(cls->GetId())
                                             : cls->GetName();
    return InsertContainer(cls, text, FALSE,
                           [&]
                           {
                               // Attributes, methods, the state chart, then transitions. A class
                               // without a top state simply has no chart branch.
                               AcceptByName(cls->GetAttributes());
                               AcceptByName(cls->GetMethods());
                               if (QLMConcreteState* top = cls->GetTopState())
                                   top->Accept(this);
                               AcceptByName(cls->GetTransitions());
                           });
}

// The top state has an item once its chart holds a state, as when it is
// registered.
bool TreeMakerVisitor::VisitConcreteState(QLMConcreteState* state)
{
    // Both tests must pass. A state that fails either is left out together with its regions and
    // relations, as nothing below it is visited from here.
    if (!Shown(state) || !state->ShowInTree())
        return false;
    return InsertContainer(state, state->GetName(), FALSE,
                           [&]
                           {
                               // Regions lead to VisitOrtogonalStateMachine, whose states may come
                               // back here, so the tree gets as deep as the states are nested.
                               // m_parent is put back at every level on the way out.
                               QLMOrtogonalStateMachineArray& regions = state->GetRegions();
                               for (int i = 0; i < int(regions.GetSize()); ++i)
                               {
                                   if (regions[i] != nullptr)
                                       regions[i]->Accept(this);
                               }
                               QLMRelationArray& relations = state->GetRelations();
                               for (int i = 0; i < int(relations.GetSize()); ++i)
                               {
                                   if (relations[i] != nullptr)
                                       relations[i]->Accept(this);
                               }
                           });
}

bool TreeMakerVisitor::VisitOrtogonalStateMachine(QLMOrtogonalStateMachine* machine)
{
    // The same double test as for states; a hidden region hides its states too.
    if (!Shown(machine) || !machine->ShowInTree())
        return false;
    return InsertContainer(machine, machine->GetName(), FALSE,
                           [&]
                           {
                               QLMStateArray& states = machine->GetStates();
                               for (int i = 0; i < int(states.GetSize()); ++i)
                               {
                                   if (states[i] != nullptr)
                                       states[i]->Accept(this);
                               }
                           });
}

bool TreeMakerVisitor::VisitTransition(QLMTransition* transition)
{
    return InsertLeaf(transition);
}

bool TreeMakerVisitor::VisitAttribute(QLMAttribute* attribute)
{
    if (!Shown(attribute))
        return false;
    InsertItem(m_parent, attribute, attribute->GetName());
    return true;
}

bool TreeMakerVisitor::VisitMethod(QLMMethod* method)
{
    if (!Shown(method))
        return false;
    // VisitClass sorts methods by GetName, not by this declaration text, so methods of the same
    // name keep their list order. Without a tree the text is not built.
    InsertItem(m_parent, method, m_tree != nullptr ? method->GetDeclarationText() : CString());
    return true;
}
