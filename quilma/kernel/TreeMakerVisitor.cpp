#include "quilma/kernel/TreeMakerVisitor.h"

#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

void SortIndicesByName(const CStringArray& names, CArray<int, int>& indexes)
{
    const int n = names.GetSize();
    indexes.SetSize(n);
    for (int i = 0; i < n; ++i)
        indexes[i] = i;
    // Neighbour swaps until a pass makes none: equal names never swap.
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        for (int i = 1; i < n; ++i)
        {
            if (names[indexes[i - 1]].Compare(names[indexes[i]]) > 0)
            {
                const int held = indexes[i - 1];
                indexes[i - 1] = indexes[i];
                indexes[i] = held;
                swapped = true;
            }
        }
    }
}

TreeMakerVisitor::TreeMakerVisitor(IProjectList* tree, QLMTreeItem parent) : m_tree(tree), m_parent(parent) {}

bool TreeMakerVisitor::Shown(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    return application == nullptr || application->PassesBrowserFilter(entity) != FALSE;
}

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
    const QLMTreeItem remembered = m_parent;
    QLMTreeItem item = InsertItem(m_parent, entity, text, first);
    // After a walk from the top level the first item inserted stays the parent.
    const QLMTreeItem restore = remembered == nullptr ? item : remembered;
    m_parent = item;
    descend();
    m_parent = restore;
    return true;
}

bool TreeMakerVisitor::VisitProject(QLMProject* project)
{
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
    auto descend = [&]
    {
        if (SchemaAtLeast(module->GetSchema(), 17) && !module->IsLibraryEntity())
            module->GetModuleDiagram()->Accept(this);
        QLMModuleArray& subModules = module->GetSubModules();
        int libraries = -1;
        for (int i = 0; i < subModules.GetSize(); ++i)
        {
            if (subModules[i] != nullptr && subModules[i]->GetName() == "Libraries")
                libraries = i;
        }
        if (libraries >= 0)
            subModules[libraries]->Accept(this);
        CStringArray names;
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
                               module->GetClassDiagram()->Accept(this);
                               // Standard types, classes, instantiated classes, type relations,
                               // association constraints and classes join with their element classes.
                               module->AcceptModulePart(this);
                           });
}

bool TreeMakerVisitor::VisitModule(QLMModule*)
{
    // The use-case model and the object scenarios join with their classes.
    return true;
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
