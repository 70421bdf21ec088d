// The project's libraries: the collectors of the model libraries it uses
// with their delegates, the projects it imported, and the predefined types
// its libraries give it.

#include "quilma/kernel/QLMProject.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"
#include "quilma/kernel/ClassDelegates.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "quilma/kernel/QLMSubdomainType.h"

namespace
{

// Renames the module to the base name, else to the base name with 1, 2, 3 ...
void RenameWithNumber(QLMModule* module, const CString& base)
{
    // With the base "Libraries", a refusal leads to "Libraries1", then "Libraries2" and so on. If
    // every number up to 999999 is refused, the module keeps the name it had.
    if (module->Rename(base))
        return;
    for (int n = 1; n < 1000000; ++n)
    {
        CString name;
        name.Format("%s%d", base.GetString(), n);
        if (module->Rename(name))
            return;
    }
}

// The collectors of the libraries module, in order (each must be one).
template <class F> void ForEachCollector(QLMComposedModule* libraries, F f)
{
    // A project without a libraries module has no collectors, so the callers' searches simply find
    // nothing.
    if (libraries == nullptr)
        return;
    QLMModuleArray& modules = libraries->GetSubModules();
    for (int i = 0; i < modules.GetSize(); ++i)
    {
        QLMModule* module = modules[i];
        const bool collector = module != nullptr && module->IsKindOf(RUNTIME_CLASS(QLMLibraryCollector));
        ASSERT(collector);
        // The callback answers true to stop the walk and false to go on. Searches stop at their
        // first match, while GetUsedLibraryFiles always answers false to see every collector.
        if (collector && f(static_cast<QLMLibraryCollector*>(module)))
            return;
    }
}

} // namespace

// ---- library collectors and delegates ------------------------------------------

QLMComposedModule* QLMProject::GetOrCreateLibrariesModule()
{
    if (QLMComposedModule* found = GetLibrariesModule())
        return found;
    if (m_rootModule == nullptr)
        return nullptr;
    // The result is cast to a composed module at the end, so the argument 1 must keep asking for
    // that kind.
    QLMModule* module = m_rootModule->CreateSubModule(1);
    if (module == nullptr)
        return nullptr;
    RenameWithNumber(module, "Libraries");
    // The name is read back from the module because it may have been numbered, for example
    // "Libraries1" when the root already has a "Libraries".
    m_librariesModuleName = module->GetName();
    module->SetLibraryFlag(TRUE);
    RegisterEntity(module);
    return static_cast<QLMComposedModule*>(module);
}

QLMLibraryCollector* QLMProject::GetOrCreateLibraryCollector(QLMProject* library, const CString& fileTitle)
{
    // The file title is the key: a second request for the same file answers the existing collector
    // unchanged, even with a null library. Only making a new one needs the library, for its name
    // and number.
    if (QLMLibraryCollector* found = FindLibraryCollectorByFile(fileTitle))
        return found;
    QLMComposedModule* libraries = GetOrCreateLibrariesModule();
    if (libraries == nullptr || library == nullptr)
        return nullptr;
    auto* collector = new QLMLibraryCollector(CString(), CString(), libraries);
    // Named among the other collectors.
    RenameWithNumber(collector, library->GetName());
    collector->SetLibraryFlag(TRUE);
    libraries->AddSubModule(collector);
    RegisterEntity(collector);
    // These two values are what the collector is found by later: FindLibraryCollectorByFile
    // compares the file title, and FindLibraryCollector the library number.
    collector->SetLibraryFileName(fileTitle.GetString());
    collector->SetLibraryNumber(::GetLibraryNumber(library));
    return collector;
}

QLMLibraryCollector* QLMProject::FindLibraryCollectorByFile(const CString& fileTitle)
{
    QLMLibraryCollector* found = nullptr;
    ForEachCollector(GetLibrariesModule(),
                     [&](QLMLibraryCollector* collector)
                     {
                         // The comparison is exact, so the title must be given in the form the
                         // collector stores, including any extension.
                         if (collector->GetLibraryFileName() == fileTitle)
                             found = collector;
                         return found != nullptr;
                     });
    return found;
}

// The first collector with the number wins. The number is set when the collector is made and again
// by LinkLibrary, so the answer is current only after the library has been linked.
QLMLibraryCollector* QLMProject::FindLibraryCollector(WORD number)
{
    QLMLibraryCollector* found = nullptr;
    ForEachCollector(GetLibrariesModule(),
                     [&](QLMLibraryCollector* collector)
                     {
                         if (collector->GetLibraryNumber() == number)
                             found = collector;
                         return found != nullptr;
                     });
    return found;
}

BOOL QLMProject::IsLibraryCollectorId(QLMKERNELID id)
{
    BOOL found = FALSE;
    ForEachCollector(GetLibrariesModule(),
                     [&](QLMLibraryCollector* collector)
                     {
                         // The flag is overwritten for each collector, and the walk ends at the
                         // first match, so a later collector cannot reset it to FALSE.
                         found = collector->GetId() == id;
                         return found != FALSE;
                     });
    return found;
}

BOOL QLMProject::IsInLibraryCollector(QLMKERNELID id)
{
    QLMProjectEntity* entity = GetEntity(id);
    // Only the direct owner counts. A delegate in a collector answers TRUE, but a member of that
    // delegate does not, and neither does the collector itself unless its own owner is a
    // collector.
    QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMLibraryCollector));
}

BOOL QLMProject::IsLibraryLinked(WORD number)
{
    QLMLibraryCollector* collector = FindLibraryCollector(number);
    // A collector alone is not enough: one without contents means that nothing of the library is
    // used.
    return collector != nullptr && !collector->IsEmpty();
}

// Puts a delegate into the collector of the library its target comes from, and answers its new
// identifier, or 0 if it could not be placed. The delegate must already be bound to its target,
// and the collector must exist with the library's number, because the target's library number is
// what selects it.
QLMKERNELID QLMProject::AddDelegate(QLMInheritableType* delegate)
{
    QLMInheritableType* target = delegate != nullptr ? delegate->GetDelegatedType() : nullptr;
    ASSERT(target != nullptr);
    if (target == nullptr)
        return 0;
    QLMLibraryCollector* collector = FindLibraryCollector(::GetLibraryNumber(target));
    ASSERT(collector != nullptr);
    if (collector == nullptr)
        return 0;
    // The collector keeps classes and instantiated classes in separate lists, which LinkLibrary
    // later walks one after the other. Any other kind is refused before its owner or flag is
    // touched.
    if (delegate->IsKindOf(RUNTIME_CLASS(QLMClass)))
        collector->AddClass(static_cast<QLMClass*>(delegate));
    else if (delegate->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        collector->AddInstantiatedClass(static_cast<QLMInstantiatedClass*>(delegate));
    else
    {
        ASSERT(false);
        return 0;
    }
    // Owner and flag are set before registration, so the entity is complete when it enters the
    // registry. The collector as direct owner is also what IsInLibraryCollector tests.
    delegate->SetOwner(collector);
    delegate->SetLibraryFlag(TRUE);
    return RegisterEntity(delegate);
}

void QLMProject::GetUsedLibraryFiles(CStringArray& files)
{
    ForEachCollector(GetLibrariesModule(),
                     [&](QLMLibraryCollector* collector)
                     {
                         CString name = collector->GetLibraryFileName();
                         // A stored name "Basic" becomes "Basic.prj", while "Basic.prj" stays as
                         // it is. The length test rules out names too short to hold the extension.
                         if (name.GetLength() < 4 || name.Right(4) != ".prj")
                         {
                             name += ".prj";
                             // The completed name is written back, so this query changes the
                             // collector, and later searches by file compare against the completed
                             // name.
                             collector->SetLibraryFileName(name.GetString());
                         }
                         files.Add(name);
                         return false;
                     });
}

// Maps each registered entity's qualified name to the entity, for FindByQualifiedName. FALSE means
// that no identifiers are listed.
BOOL QLMProject::BuildNameIndex()
{
    DropUnlistedSlots();
    if (m_idList.GetSize() == 0)
        return FALSE;
    m_nameIndex.clear();
    // Room is reserved up front to avoid repeated rehashing while a large library is indexed.
    m_nameIndex.reserve(20000);
    for (int i = 0; i < m_idList.GetSize(); ++i)
    {
        QLMProjectEntity* entity = nullptr;
        // Identifiers without an entity are skipped. When two entities share a qualified name, the
        // one later in the identifier list replaces the earlier one.
        if (m_idMap.Lookup(m_idList[i], entity) && entity != nullptr)
            m_nameIndex[std::string(::GetQualifiedName(entity).GetString())] = entity;
    }
    return TRUE;
}

QLMProjectEntity* QLMProject::FindByQualifiedName(const CString& name)
{
    // Only reads the index and never builds it, so BuildNameIndex has to run first; with an empty
    // index the answer is null.
    auto found = m_nameIndex.find(std::string(name.GetString()));
    return found != m_nameIndex.end() ? found->second : nullptr;
}

BOOL QLMProject::LinkLibrary(QLMProject* library, const CString& fileTitle)
{
    // The collector must already exist; linking never makes one.
    QLMLibraryCollector* collector = FindLibraryCollectorByFile(fileTitle);
    if (collector == nullptr || library == nullptr)
        return FALSE;
    // The number is refreshed from the library now at hand, since FindLibraryCollector, and
    // through it AddDelegate and IsLibraryLinked, search by it.
    collector->SetLibraryNumber(::GetLibraryNumber(library));
    library->BuildNameIndex();
    // Each delegate binds to the library entity of its link name, which must
    // be of the delegate's kind.
    auto bind = [&](QLMInheritableType* delegate)
    {
        // Entries that are null or no delegates count as success, since they have nothing to bind
        // and must not stop the linking.
        if (delegate == nullptr || !IsClassDelegate(delegate))
            return true;
        QLMProjectEntity* found = library->FindByQualifiedName(delegate->GetDelegateLink());
        // A missing entity or one of the wrong kind fails the whole link. The kind test also has
        // to come before the cast below.
        if (found == nullptr || !DelegateAccepts(delegate, found))
            return false;
        delegate->Bind(static_cast<QLMInheritableType*>(found));
        return true;
    };
    CArray<QLMClass*, QLMClass*>& classes = collector->GetClasses();
    for (int i = 0; i < classes.GetSize(); ++i)
    {
        // The first failure ends the linking with FALSE. Delegates bound before it keep their new
        // targets, so a FALSE answer does not mean that nothing changed.
        if (!bind(classes[i]))
        {
            library->ClearNameIndex();
            return FALSE;
        }
    }
    CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& instantiated = collector->GetInstantiatedClasses();
    for (int i = 0; i < instantiated.GetSize(); ++i)
    {
        if (!bind(instantiated[i]))
        {
            library->ClearNameIndex();
            return FALSE;
        }
    }
    CArray<QLMTypeRelation*, QLMTypeRelation*>& relations = collector->GetTypeRelations();
    // Reached only when both lists were bound in full, so the type arguments are looked up after
    // the delegates have their targets.
    for (int i = 0; i < relations.GetSize(); ++i)
        RebindArgumentsByName(relations[i]);
    // The index serves this one link only and is cleared on each way out after it was built.
    library->ClearNameIndex();
    return TRUE;
}

// ---- project libraries -------------------------------------------------------------

void QLMProject::AddProjectLibrary(QLMProjectLib* lib, QLMKernelInterface* kernel, QLMProject* imported,
                                   const CString& fileName)
{
    if (imported == nullptr)
        return;
    // A null lib means a first import; otherwise an existing library entity is being reloaded and
    // only gets the new project.
    const bool made = lib == nullptr;
    if (made)
        lib = new QLMProjectLib(fileName, imported);
    else
        lib->SetImportedProject(imported);
    // The order matters: Rename needs the kernel, and it makes the tree item that AddEntityToTree
    // hangs the entities under.
    lib->Attach(kernel);
    lib->Rename(imported->GetName());
    // The library entity and the imported project share one identifier, drawn from this project's
    // high range.
    const QLMKERNELID id = NewHighId();
    imported->SetId(id);
    lib->SetId(id);

    QLMEntityArray entities;
    // The imported project's registry is emptied first and then refilled with the listed kinds
    // only, so its other entities are no longer found by identifier.
    imported->TakeRegisteredEntities(entities);
    for (int i = 0; i < entities.GetSize(); ++i)
    {
        QLMProjectEntity* entity = entities[i];
        if (entity == nullptr || entity == imported)
            continue;
        const bool listed = entity->IsKindOf(RUNTIME_CLASS(QLMClass)) ||
                            entity->IsKindOf(RUNTIME_CLASS(QLMEnumeratedType)) ||
                            entity->IsKindOf(RUNTIME_CLASS(QLMSubdomainType));
        QLMProjectEntity* owner = entity->GetOwner();
        // Classes, enumerated types and subdomain types are listed, except those directly owned by
        // something named "CollectionTypes".
        if (!listed || (owner != nullptr && owner->GetName() == "CollectionTypes"))
            continue;
        // The new identifier comes from this project, but the entity is registered in the imported
        // one. It must be set before both calls below, since the registry files the entity under
        // it and the tree item stores it.
        entity->SetId(NewHighId());
        entity->SetLibraryFlag(TRUE);
        imported->RegisterOldEntity(entity);
        lib->AddEntityToTree(entity);
    }
    // On a reload the entity is already in the project's list, and adding it again would list it
    // twice.
    if (made)
        AddProjectLib(lib);
}

// Hands over the registered entities in identifier-list order and leaves the registry empty. The
// entities are not freed. A null stored under an identifier is passed on too, so the caller has to
// test each element.
void QLMProject::TakeRegisteredEntities(QLMEntityArray& entities)
{
    for (int i = 0; i < m_idList.GetSize(); ++i)
    {
        QLMProjectEntity* entity = nullptr;
        if (m_idMap.Lookup(m_idList[i], entity))
            entities.Add(entity);
    }
    // The map, the identifier list and the tables derived from them are emptied together, since a
    // table left filled would still refer to entities and places that are no longer registered.
    m_idMap.RemoveAll();
    m_idList.RemoveAll();
    m_slotPlaces.clear();
    m_unlistedSlots = 0;
    m_listPlaces.clear();
    m_typesByName.clear();
    m_indexedTypes.clear();
    m_instantiations.clear();
    m_objects.clear();
}

// ---- predefined types --------------------------------------------------------------

QLMClass* QLMProject::FindPredefinedClass(const char* name)
{
    QLMBasicModule* module = GetPredefinedTypesModule();
    // A missing module and a missing class are treated alike: the failure is reported and the
    // result is null.
    QLMClass* found = module != nullptr ? module->FindClassByName(name) : nullptr;
    if (found == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "a predefined type of that name");
    return found;
}

QLMClass* QLMProject::GetIntegerType()
{
    return FindPredefinedClass("Integer");
}

QLMClass* QLMProject::GetBooleanType()
{
    return FindPredefinedClass("Boolean");
}

QLMClass* QLMProject::GetRealType()
{
    return FindPredefinedClass("Real");
}

QLMClass* QLMProject::GetStringType()
{
    return FindPredefinedClass("String");
}

QLMClass* QLMProject::GetCharType()
{
    return FindPredefinedClass("Char");
}

QLMClass* QLMProject::GetVoidType()
{
    return FindPredefinedClass("Void");
}

namespace
{

// The library class behind a delegate; a class of the project's own
// "BasicTypes" stands for itself.
QLMInheritableType* Behind(QLMClass* cls)
{
    if (cls == nullptr)
        return nullptr;
    // The answer can be null for a delegate whose library is not at hand, so callers must test it
    // even when the predefined class was found.
    if (cls->IsA("QLMSimpleClassDelegate") || cls->IsA("QLMTemplateClassDelegate"))
        return cls->GetDelegatedType();
    return cls;
}

} // namespace

// Answers the library's own class, unlike GetIntegerType and its neighbours, which answer whatever
// stands in the predefined types module, be it a class or a delegate.
QLMInheritableType* QLMProject::GetOclAnyType()
{
    return Behind(FindPredefinedClass("OclAny"));
}

QLMInheritableType* QLMProject::GetOclTypeType()
{
    return Behind(FindPredefinedClass("OclType"));
}

QLMClass* QLMProject::GetTemplate(const char* name)
{
    QLMBasicModule* module = GetPredefinedTypesModule();
    QLMClass* found = module != nullptr ? module->FindClassByName(name) : nullptr;
    // The predefined types module is searched first, and the root's "CollectionTypes" module only
    // when that gave nothing, so a template in the former hides one of the same name in the
    // latter.
    if (found == nullptr && m_rootModule != nullptr)
    {
        QLMModule* collections = m_rootModule->FindSubModuleByName("CollectionTypes");
        // The kind is tested before the cast, since any module could bear that name.
        if (collections != nullptr && collections->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
            found = static_cast<QLMBasicModule*>(collections)->FindClassByName(name);
    }
    if (found == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "a predefined template of that name");
    return found;
}

namespace
{

// Finds the module that holds a class, or for a delegate the module holding its library class, and
// answers it only if it has the expected name.
QLMModule* OwnerModuleNamed(QLMClass* cls, const char* delegateKind, const char* name)
{
    if (cls == nullptr)
        return nullptr;
    QLMProjectEntity* owner = nullptr;
    if (cls->IsA(delegateKind))
    {
        // A delegate whose library is not at hand (closed, or not found
        // when the project opened) stands for no module: nothing is wrong
        // with the model, there is just no module to answer.
        QLMInheritableType* behind = cls->GetDelegatedType();
        if (behind == nullptr)
            return nullptr;
        owner = behind->GetOwner();
    }
    else
    {
        // A class of the project's own is asked directly, so its owner is a module of this project
        // and not of a library.
        owner = cls->GetOwner();
    }
    const bool module = owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMModule));
    ASSERT(module);
    if (!module)
        return nullptr;
    ASSERT(owner->GetName() == name);
    return owner->GetName() == name ? static_cast<QLMModule*>(owner) : nullptr;
}

} // namespace

QLMModule* QLMProject::GetBasicTypesModule()
{
    // Boolean stands in for all the basic types here: the module that holds it is taken as theirs.
    return OwnerModuleNamed(GetBooleanType(), "QLMSimpleClassDelegate", "BasicTypes");
}

QLMModule* QLMProject::GetCollectionTypesModule()
{
    // Bag plays the same part for the collection templates, with the delegate kind that templates
    // use.
    return OwnerModuleNamed(GetBagTemplate(), "QLMTemplateClassDelegate", "CollectionTypes");
}

QLMBasicModule* QLMProject::GetGarbageModule()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* open = kernel != nullptr ? kernel->GetProject() : nullptr;
    // A library or imported project passes the request on to the project open in the kernel, so
    // they share its "Garbage" module. The open project itself goes on to search under its own
    // root.
    if (open != nullptr && open != this)
        return open->GetGarbageModule();
    QLMModule* module = m_rootModule != nullptr ? m_rootModule->FindSubModuleByName("Garbage") : nullptr;
    if (module == nullptr || !module->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
        return nullptr;
    return static_cast<QLMBasicModule*>(module);
}

BOOL QLMProject::LoadPredefinedTypesLibrary(const CString& path)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    auto* manager = kernel != nullptr ? dynamic_cast<LibraryManager*>(kernel->GetLibraryManager()) : nullptr;
    if (manager == nullptr || m_rootModule == nullptr)
        return FALSE;
    // A temporary project that receives the delegation and lives only for this call. It is
    // attached to the kernel, so each way out from here on has to detach it.
    Project container{CString()};
    container.Attach(kernel);
    Library* library = manager->OpenLibrary(path, 1);
    if (library == nullptr)
    {
        container.Detach();
        return FALSE;
    }
    container.GetDelegatedClassesDocument(library);
    QLMIdArray ids;
    // A copy is walked, so the loop does not depend on the library's own list staying unchanged
    // while classes are delegated.
    ids.Copy(library->GetProjectEntity()->GetIdList());
    const WORD number = library->GetLibraryNumber();
    // Without a collector for this library no class is delegated, yet the rest still runs and the
    // answer is TRUE.
    if (QLMLibraryCollector* collector = FindLibraryCollector(number))
    {
        IKernelDocuments* documents = kernel->GetDocuments();
        CGraficDoc* document = container.FindDocument(collector->GetId());
        // Every class of the library at once: one batch of symbols.
        if (documents != nullptr && document != nullptr)
            documents->BeginPlacementBatch(document);
        for (int i = 0; i < ids.GetSize(); ++i)
        {
            QLMProjectEntity* entity = library->GetEntity(ids[i]);
            // The test by class-name text also accepts classes derived from QLMClass. Other
            // entities of the library are passed over.
            if (entity != nullptr && entity->IsA("QLMClass"))
                library->DelegateClass(ids[i], &container, TRUE);
        }
        if (documents != nullptr && document != nullptr)
        {
            documents->EndPlacementBatch(document);
            documents->ArrangeDiagram(document);
        }
    }
    // The windows of "BasicTypes" and "CollectionTypes", as after a load.
    kernel->ShowPredefinedTypeWindows();
    container.Detach();

    // GetGarbageModule looks for exactly this name under the root and requires a basic module, so
    // neither may change here alone. This point is reached only after the library was opened.
    auto* garbage = new QLMBasicModule("Garbage", CString(), m_rootModule);
    garbage->SetLibraryFlag(TRUE);
    RegisterEntity(garbage);
    m_rootModule->AddSubModule(garbage);
    return TRUE;
}
