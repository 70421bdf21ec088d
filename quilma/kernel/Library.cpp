/*
 * Connects an opened library to the browser tree and to the projects that use its classes. A
 * project reaches a library class through a delegate listed in its collector for that library
 * number; FindDelegate and DelegateClass both search through FindDelegateOf, and only the latter
 * makes a missing one. Name lookup and the rewriting of body files share CollectBasicModules,
 * which flattens the module tree into a list. The one field Library adds is its tree item handle,
 * and null there means that the library is not shown.
 */
#include "quilma/kernel/Library.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"
#include "quilma/kernel/QLMStdioFile.h"
#include "quilma/kernel/ClassDelegates.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/TreeMakerVisitor.h"

#include <vector>

bool Library::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitLibrary(this);
}

void Library::InsertIntoTree(QLMTreeItem parent)
{
    // A second insertion would overwrite the handle of the first item and leave that item
    // orphaned. The test below repeats the check, so the call also returns early where assertions
    // are compiled out.
    ASSERT(m_treeItem == nullptr);
    QLMKernelInterface* kernel = GetKernelInterface();
    IProjectList* tree = kernel != nullptr ? kernel->GetTreeLink().GetTree() : nullptr;
    QLMProject* project = GetProjectEntity();
    if (tree == nullptr || project == nullptr || m_treeItem != nullptr)
        return;
    m_treeItem = tree->InsertItem(parent, GetName(), project->GetImage(), project->GetSelectedImage(), FALSE);
    if (m_treeItem == nullptr)
        return;
    tree->SetItemData(m_treeItem, project->GetId());
    // A project without a root module still gets its item, with nothing below it.
    if (QLMComposedModule* root = project->GetRootModule())
    {
        TreeMakerVisitor maker(tree, m_treeItem);
        root->Accept(&maker);
    }
    // Sorting comes last because it orders only the children that are present at that moment.
    tree->SortChildren(m_treeItem);
}

void Library::RemoveTreeItem()
{
    if (m_treeItem == nullptr)
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IProjectList* tree = kernel != nullptr ? kernel->GetTreeLink().GetTree() : nullptr)
        tree->DeleteItem(m_treeItem);
    // Cleared even when there is no tree to delete from, because InsertIntoTree refuses to work
    // while a handle is set.
    m_treeItem = nullptr;
}

namespace
{

// The library class of the identifier and the container project's collector
// of the library, with the delegate of the same name when there is one.
struct DelegateSearch
{
    // This and the collector are set together or not at all, and existing can be set only when
    // both are.
    QLMInheritableType* libraryClass = nullptr;
    QLMLibraryCollector* collector = nullptr;
    QLMInheritableType* existing = nullptr;
};

// IsKindOf also accepts derived classes, so a delegate type derived from one of the tested classes
// gets that class's symbol. Whatever matches neither test is shown as a plain class.
int SymbolKindOf(QLMInheritableType* delegate)
{
    if (delegate->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
        return IKernelDocuments::templateClassSymbol;
    if (delegate->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        return IKernelDocuments::instantiatedClassSymbol;
    return IKernelDocuments::classSymbol;
}

DelegateSearch FindDelegateOf(Project& library, QLMKERNELID classId, Project* container)
{
    DelegateSearch search;
    QLMProject* libraryProject = library.GetProjectEntity();
    QLMProject* project = container != nullptr ? container->GetProjectEntity() : nullptr;
    if (libraryProject == nullptr || project == nullptr)
        return search;
    QLMProjectEntity* entity = libraryProject->GetEntity(classId);
    ASSERT(entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)));
    // Repeats the assertion for builds without it, and makes the static_cast further down valid.
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        return search;
    search.collector = project->FindLibraryCollector(library.GetLibraryNumber());
    ASSERT(search.collector != nullptr);
    if (search.collector == nullptr)
        return search;
    search.libraryClass = static_cast<QLMInheritableType*>(entity);
    // A QLMClass is matched by its plain name within the collector, which serves this one library.
    if (entity->IsKindOf(RUNTIME_CLASS(QLMClass)))
        search.existing = search.collector->FindClassByName(entity->GetName());
    else
    {
        // Instantiated classes are found by the class they stand for.
        CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& list = search.collector->GetInstantiatedClasses();
        for (int i = 0; i < list.GetSize() && search.existing == nullptr; ++i)
        {
            // The delegate test comes first, so the link is read only from entries that are
            // delegates. The link is compared with the qualified name of the library's class.
            if (IsClassDelegate(list[i]) && list[i]->GetDelegateLink() == GetQualifiedName(entity))
                search.existing = list[i];
        }
    }
    return search;
}

} // namespace

QLMKERNELID Library::FindDelegate(QLMKERNELID classId, Project* container)
{
    DelegateSearch search = FindDelegateOf(*this, classId, container);
    return search.existing != nullptr ? search.existing->GetId() : 0;
}

// Asking twice for the same class gives the same id: the second call finds the first delegate and
// returns before the symbol step, so no second symbol is added even when addSymbol is set.
QLMKERNELID Library::DelegateClass(QLMKERNELID classId, Project* container, BOOL addSymbol)
{
    DelegateSearch search = FindDelegateOf(*this, classId, container);
    if (search.existing != nullptr)
        return search.existing->GetId();
    if (search.libraryClass == nullptr || search.collector == nullptr)
        return 0;
    QLMInheritableType* delegate = CreateClassDelegate(search.libraryClass);
    if (delegate == nullptr)
        return 0;
    // The container and its project cannot be null here, since FindDelegateOf fills in the
    // collector only after checking both.
    const QLMKERNELID id = container->GetProjectEntity()->AddDelegate(delegate);
    if (addSymbol)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        IKernelDocuments* documents = kernel != nullptr ? kernel->GetDocuments() : nullptr;
        CGraficDoc* document = container->FindDocument(search.collector->GetId());
        // Without a documents interface no diagram is expected, so only a missing document beside
        // an existing interface is reported. The delegate is kept and its id returned either way.
        ASSERT(documents == nullptr || document != nullptr);
        if (documents != nullptr && document != nullptr)
            documents->AddSymbolAtOrigin(document, SymbolKindOf(delegate), id);
    }
    return id;
}

namespace
{

// The basic modules below the module, depth first, sub-modules in order.
void CollectBasicModules(QLMModule* module, std::vector<QLMBasicModule*>& out)
{
    // An explicit stack takes the place of recursion, so deep nesting uses heap memory and not the
    // call stack.
    std::vector<QLMModule*> pending{module};
    while (!pending.empty())
    {
        QLMModule* current = pending.back();
        pending.pop_back();
        if (current == nullptr)
            continue;
        if (current->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
        {
            out.push_back(static_cast<QLMBasicModule*>(current));
            continue;
        }
        // Whatever is not a basic module is taken to be a composed one; a third kind of module
        // would make this cast invalid.
        QLMModuleArray& subs = static_cast<QLMComposedModule*>(current)->GetSubModules();
        // Pushed from last to first because the stack hands back the newest entry: for sub-modules
        // A, B, C the pushes are C, B, A, and A is popped first.
        for (int i = int(subs.GetSize()) - 1; i >= 0; --i)
            pending.push_back(subs[i]);
    }
}

} // namespace

QLMKERNELID Library::FindClassByName(const CString& name)
{
    QLMProject* project = GetProjectEntity();
    if (project == nullptr || project->GetRootModule() == nullptr)
        return 0;
    std::vector<QLMBasicModule*> modules;
    CollectBasicModules(project->GetRootModule(), modules);
    for (QLMBasicModule* module : modules)
    {
        if (QLMClass* cls = module->FindClassByName(name))
            return cls->GetId();
    }
    return 0;
}

void Library::ReplaceInMethodFiles(const CString& oldText, const CString& newText)
{
    QLMProject* project = GetProjectEntity();
    if (project == nullptr || project->GetRootModule() == nullptr)
        return;
    // Both texts and each body file go through the same conversion, so that they are compared in
    // one path form.
    const CString from = ToNetworkPath(oldText);
    const CString to = ToNetworkPath(newText);
    auto replace = [&](QLMMethod* method)
    {
        if (method == nullptr || from.IsEmpty())
            return;
        CString file = ToNetworkPath(method->GetBodyFile());
        const int at = file.Find(from);
        if (at < 0)
            return;
        // Reached only on a match, so other methods keep their stored path as it was. With "lib1"
        // replaced by "lib22" in "srclib1a.cpp", the match is at 3 and the parts are "src",
        // "lib22" and the rest from 7, giving "srclib22a.cpp".
        method->SetBodyFile(file.Left(at) + to + file.Mid(at + from.GetLength()));
    };
    std::vector<QLMBasicModule*> modules;
    CollectBasicModules(project->GetRootModule(), modules);
    for (QLMBasicModule* module : modules)
    {
        CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
        for (int c = 0; c < classes.GetSize(); ++c)
        {
            QLMClass* cls = classes[c];
            for (int m = 0; m < cls->GetMethods().GetSize(); ++m)
                replace(cls->GetMethods()[m]);
            for (int m = 0; m < cls->GetConstructors().GetSize(); ++m)
                replace(cls->GetConstructors()[m]);
            // A class may have no destructor; the null test in the lambda covers that.
            replace(cls->GetDestructor());
        }
    }
}
