/*
 * Works on the one open project for callers that hold only identifiers: it turns them into
 * entities, builds new entities and hands their identifiers back. The creating methods resolve
 * their arguments to objects of the needed kind, attach the new entity to its owner, and register
 * it with the project, which supplies the identifier. Loading, closing and destroying share the
 * project pointer, the tree and the garbage collector, so their order of steps matters: the tree
 * is emptied and borrowed pointers are dropped around the freeing. Load failures come out in two
 * ways, as an exception from reading and as FALSE from linking libraries.
 */
#include "quilma/kernel/QLMKernelInterface.h"

#include "quilma/kernel/BackgroundFree.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/DeepArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/OwnerLoops.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/CacheFetch.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/RuntimeClassTest.h"
#include "quilma/kernel/TreeMakerVisitor.h"

#include <cctype>

namespace
{
// Borrowed, not owned: the kernel interface in use, or null before one exists and after it is
// destroyed.
QLMKernelInterface* g_kernel = nullptr;

// How many listed entities ahead the registration of a load fetches.
constexpr int kFetchAhead = 8;
} // namespace

QLMKernelInterface* GetKernelInterface()
{
    return g_kernel;
}

void SetKernelInterface(QLMKernelInterface* kernel)
{
    g_kernel = kernel;
}

// ---- ProjectTreeLink ---------------------------------------------------------

void ProjectTreeLink::Append(QLMKERNELID id)
{
    if (m_tree != nullptr)
        m_tree->Append(id);
}

void ProjectTreeLink::Update(QLMKERNELID id, BOOL flag)
{
    if (m_tree != nullptr)
        m_tree->Update(id, flag);
}

void ProjectTreeLink::RemoveItem(QLMKERNELID id)
{
    if (m_tree != nullptr)
        m_tree->Delete(id);
}

QLMTreeItem ProjectTreeLink::FindItem(QLMKERNELID id)
{
    // Null stands both for a missing tree and for an identifier without an item; the search's out
    // parameter counts only when the search reports success.
    if (m_tree == nullptr)
        return nullptr;
    QLMTreeItem found = nullptr;
    if (!m_tree->FindItem(m_tree->GetRootItem(), id, found))
        return nullptr;
    return found;
}

void ProjectTreeLink::Clear()
{
    if (m_tree != nullptr)
        m_tree->DeleteAllItems();
}

// ---- QLMKernelInterface ------------------------------------------------------

void QLMKernelInterface::ClearTree()
{
    m_treeLink.Clear();
    // Libraries stay open across projects, but their items left with the tree.
    if (m_libraryManager != nullptr)
        m_libraryManager->ForgetTreeItems();
}

QLMKernelInterface::QLMKernelInterface()
{
    // The first interface made takes the global place and later ones leave it alone;
    // SetKernelInterface replaces it regardless.
    if (g_kernel == nullptr)
        g_kernel = this;
}

QLMKernelInterface::~QLMKernelInterface()
{
    if (m_project != nullptr)
    {
        // The member keeps pointing at the project until Free returns, so code run by the freeing
        // can still reach the project through this interface.
        QLMProject* project = m_project;
        GarbageCollector::GetInstance()->Free(project);
        m_project = nullptr;
    }
    // Runs once the project is gone but before the global pointer is cleared: whatever is
    // destroyed here still finds an interface, though one without a project.
    GarbageCollector::GetInstance()->FreeAll();
    m_projectDir.Empty();
    m_projectName.Empty();
    m_version.Empty();
    // Another interface may have been put in place meanwhile; its registration must survive this
    // one's end.
    if (g_kernel == this)
        g_kernel = nullptr;
}

QLMProjectEntity* QLMKernelInterface::GetEntity(QLMKERNELID id)
{
    // Asking without an open project is a caller's mistake, unlike in GetName, which takes it
    // quietly; the answer is still null.
    ASSERT(m_project != nullptr);
    if (m_project == nullptr)
        return nullptr;
    return m_project->GetEntity(id);
}

QLMKERNELID QLMKernelInterface::GetEntityId(QLMProjectEntity* entity)
{
    ASSERT(m_project != nullptr);
    if (m_project == nullptr)
        return 0;
    return m_project->GetIdOf(entity);
}

QLMIdArray* QLMKernelInterface::GetIdList()
{
    // Points at the project's own list, so it follows later registrations and must not be used
    // once the project is closed. GetAllIds makes a separate array instead.
    return m_project != nullptr ? &m_project->GetIdList() : nullptr;
}

CString QLMKernelInterface::GetName(QLMKERNELID id)
{
    // An unknown identifier or a missing project gives an empty name, which lets
    // CompareEntityNames work on any list of identifiers.
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    return entity != nullptr ? entity->GetName() : CString();
}

void QLMKernelInterface::AddLoadedEntity(QLMProjectEntity* entity)
{
    ASSERT(entity != nullptr);
    if (entity != nullptr)
        m_loadedEntities.Add(entity);
}

void QLMKernelInterface::ClearLoadedEntities()
{
    m_loadedEntities.RemoveAll();
}

// Gives each listed entity to the project its owners lead to. The list itself stays filled;
// ClearLoadedEntities empties it.
void QLMKernelInterface::RegisterLoadedEntities(int comingAfter)
{
    QLMProject* reserved = nullptr;
    ProjectFinder projects;
    const int count = m_loadedEntities.GetCount();
    // The entities lie cold after the read; the lines registration reads of
    // them are fetched a few entities ahead.
    VisitFetchingAhead(count, kFetchAhead, [this](int i) { return m_loadedEntities.GetAt(i); },
                       [&](QLMProjectEntity* entity) {
                           QLMProject* project = projects.Find(entity);
                           if (project == nullptr)
                           {
                               // Owners that loop are the file's fault: the read refuses it.
                               if (!ProjectFileWatch::NoteUnplaced(entity))
                                   AfxAssertFailedLine(__FILE__, __LINE__, "the entity's owners lead to a project");
                               // Leaves only this entity out: the return ends the visit of one
                               // entity, and the remaining ones are still registered.
                               return;
                           }
                           // The listed entities nearly all belong to one project: room for
                           // them all, and those coming after, there at once.
                           if (reserved == nullptr)
                           {
                               // Done for the first project found and not again: 5000 listed
                               // entities with 200 coming after reserve 5200 places at once.
                               // Another project met later grows as it registers.
                               reserved = project;
                               project->ReserveIds(count + comingAfter);
                           }
                           project->RegisterOldEntity(entity);
                       });
}

QLMKERNELID QLMKernelInterface::NewProject(CStringArray& arguments)
{
    // Comes before the arguments are tested, so a refused call also leaves no project open.
    CloseProject();
    if (arguments.GetSize() < 2 || arguments[0] != CString("new"))
        return 0;
    auto* project = new QLMProject(arguments[1], CString(), nullptr);
    // Set before anything is registered, so that code asking this interface during the set-up
    // below already finds the new project.
    m_project = project;
    // The project is an entity of its own and is registered ahead of the root module; its
    // identifier is the method's result.
    const QLMKERNELID id = project->RegisterEntity(project);
    auto* root = new QLMComposedModule("MainModule", CString(), project);
    project->RegisterEntity(root);
    project->SetRootModule(root);
    root->RegisterDiagramEntity();
    // This is the name kept by the interface; the project object got its name from the second
    // argument.
    SetProjectName("UNTITLED");
    return id;
}

void QLMKernelInterface::CloseProject()
{
    // Closing twice, or closing before anything was opened, changes nothing, not even the tree.
    if (m_project == nullptr)
        return;
    // The tree is emptied while the entities still exist, so no item outlives the entity it names.
    ClearTree();
    QLMProject* project = m_project;
    GarbageCollector::GetInstance()->Free(project);
    m_project = nullptr;
    // A notice not yet shown belongs to the project just closed and must not appear for the next
    // one.
    m_defaultOptionsNotice.Empty();
}

void QLMKernelInterface::NoteOptionsUsed()
{
    // Without an application the notice is kept, so a later call can still show it.
    if (m_defaultOptionsNotice.IsEmpty() || m_application == nullptr)
        return;
    // The copy allows the member to be emptied before any output, so a call back into this method
    // finds nothing left to show.
    const CString text = m_defaultOptionsNotice;
    m_defaultOptionsNotice.Empty();
    m_application->AddOutputLine(3, text, 0, 0);
    m_application->ShowOutputBar();
}

void QLMKernelInterface::StoreProject(CArchive& ar)
{
    ASSERT(ar.IsStoring());
    if (!ar.IsStoring())
        return;
    // The version goes into the archive ahead of the project because LoadProject reads it first
    // and has it ready while the objects are read. Changing this order needs the same change
    // there.
    SetVersion("0.9.2.8");
    DeepArchive::Run(ar, [&] {
        ar << m_version;
        ar.WriteObject(m_project);
    });
}

BOOL QLMKernelInterface::LoadProject(CArchive& ar)
{
    ASSERT(ar.IsLoading());
    if (!ar.IsLoading())
        return FALSE;
    // The open project goes before the new file is known to be readable, so after a failed load no
    // project is open.
    CloseProject();
    // The memory of the project closed before is back first, for this one
    // to take again: reading beside the freeing would take fresh memory.
    background_free::Wait();

    // Whatever a failed read made is freed again, and the read's bookkeeping
    // starts afresh, so the next load works.
    GarbageCollector* collector = GarbageCollector::GetInstance();
    // Taken after the close, it separates what this read makes from everything older: FreeSince in
    // the handler frees just the newer objects.
    const unsigned long long mark = collector->Mark();
    const CString previousVersion = m_version;
    QLMProject* project = nullptr;
    try
    {
        ProjectFileWatch loops;
        DeepArchive::Run(ar, [&] {
            CString version;
            ar >> version;
            // Must be set before the project is read, since the objects' reading code goes by it.
            m_version = version;
            project = static_cast<QLMProject*>(ar.ReadObject(RUNTIME_CLASS(QLMProject)));
        });
        // An archive can hold a null project, as StoreProject writes whatever the pointer is.
        // Throwing here sends that case through the same cleanup as a broken file.
        if (project == nullptr)
            throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
        // Stays inside the try block, so a project refused here is freed like one that could not
        // be read.
        loops.Refuse(project, ar.m_strFileName);
        // The standalone role copies that qualifiers' owner references made.
        QLMRole::FreeReadCopies();
    }
    catch (...)
    {
        QLMRole::ForgetReadCopies();
        // The readers needed the file's version text; a file that failed keeps none.
        m_version = previousVersion;
        // The list holds plain pointers to entities that FreeSince is about to free, so it has to
        // be emptied first.
        ClearLoadedEntities();
        QLMProject::ResetReadNesting();
        m_project = nullptr;
        collector->FreeSince(mark);
        ClearTree();
        throw;
    }
    // Up to here the interface has no project, so GetEntity called during the read finds nothing.
    // The tree, the libraries and the loop below need it set.
    m_project = project;

    TreeMakerVisitor treeMaker(m_treeLink.GetTree(), nullptr);
    project->Accept(&treeMaker);

    // A missing library manager counts as success. A failed linking throws nothing: the project is
    // withdrawn, the tree emptied, the project freed, and the caller gets FALSE.
    if (m_libraryManager != nullptr && !m_libraryManager->LinkLibraries())
    {
        m_project = nullptr;
        ClearTree();
        collector->Free(project);
        return FALSE;
    }

    project->SortIdList();
    QLMIdArray& ids = project->GetIdList();
    IClassWizardEngine* engine = GetClassWizardEngine();
    const bool attached = engine != nullptr && engine->IsProjectAttached();
    const int n = ids.GetSize();
    int shown = -1; // the progress is reported when it changes
    for (int i = 0; i < n; ++i)
    {
        // With 400 identifiers, indexes 0 to 3 give 0 and index 4 gives 1, so the application is
        // told 100 times, not 400. The product is formed in 64 bits, and an empty list never
        // reaches the division.
        const int percent = int(i * 100LL / n);
        if (m_application != nullptr && percent != shown)
        {
            m_application->SetProgress(percent);
            shown = percent;
        }
        // Only the framework classes of an attached project have more to show.
        if (!attached)
            continue;
        QLMProjectEntity* entity = project->GetEntity(ids[i]);
        // Identifiers that lead to no entity are passed over, and the project itself needs no
        // update of its item.
        if (entity == nullptr || entity == project)
            continue;
        if (IsKindOfClassName(entity, "QLMAppFrameworkClass") && entity->ShowInTree())
            m_treeLink.Update(ids[i]);
    }
    ShowPredefinedTypeWindows();
    if (m_application != nullptr)
        m_application->SetProgress(100);
    ReportLeftOut(ar.m_strFileName);
    return TRUE;
}

void QLMKernelInterface::ReportLeftOut(const CString& path)
{
    const std::vector<ScenarioFault>& leftOut = m_project->GetLeftOut();
    if (leftOut.empty() || m_application == nullptr)
        return;
    m_application->ShowOutputBar();
    m_application->AddOutputLine(2, path + " did not hold together everywhere; what did not was left out:", 0, 0);
    for (const ScenarioFault& fault : leftOut)
    {
        // A copy, because the fault stays unchanged in the project's list. A text "end missing"
        // mended by "dropped" is shown as "End missing; dropped.".
        CString text = fault.text;
        // The cast matters for letters beyond ASCII: toupper is undefined for the negative values
        // a plain char can have.
        if (!text.IsEmpty())
            text.SetAt(0, char(toupper(static_cast<unsigned char>(text[0]))));
        m_application->AddOutputLine(3, text + "; " + fault.mended + ".", 0, fault.shownId);
    }
}

void QLMKernelInterface::ShowPredefinedTypeWindows()
{
    // A project without predefined types, or whose window is missing, shows none.
    if (m_application == nullptr || m_project == nullptr || m_project->GetPredefinedTypesModule() == nullptr)
        return;
    QLMBasicModule* predefined = m_project->GetPredefinedTypesModule();
    // One class stands for its whole group: "Boolean" for the basic types, "Bag" below for the
    // collections. The two tests are independent, so both windows, one or none may open.
    if (predefined->FindClassByName("Boolean") != nullptr)
    {
        if (QLMModule* basic = m_project->GetBasicTypesModule())
            m_application->ShowDiagramWindow(basic->GetId());
    }
    if (predefined->FindClassByName("Bag") != nullptr)
    {
        if (QLMModule* collections = m_project->GetCollectionTypesModule())
            m_application->ShowDiagramWindow(collections->GetId());
    }
}

QLMKERNELID QLMKernelInterface::GetProjectId()
{
    ASSERT(m_project != nullptr);
    return m_project != nullptr ? m_project->GetId() : 0;
}

QLMKERNELID QLMKernelInterface::GetRootModule()
{
    ASSERT(m_project != nullptr);
    if (m_project == nullptr)
        return 0;
    QLMComposedModule* root = m_project->GetRootModule();
    ASSERT(root != nullptr);
    // Zero means either no project or a project without a root module; it names no entity, so
    // callers need a single test.
    return root != nullptr ? root->GetId() : 0;
}

QLMIdArray* QLMKernelInterface::GetAllIds()
{
    ASSERT(m_project != nullptr);
    // The caller owns the array and has to delete it. It is never null, only empty when there is
    // neither a project nor a library manager; the project's identifiers come before the
    // libraries'.
    auto* ids = new QLMIdArray;
    if (m_project != nullptr)
        ids->Append(m_project->GetIdList());
    if (m_libraryManager != nullptr)
        m_libraryManager->AppendLibraryIds(*ids);
    return ids;
}

QLMKERNELID QLMKernelInterface::FindPredefinedTypesLibrary()
{
    if (m_project == nullptr)
        return 0;
    // Walks the identifiers in list order and compares names, so the first entity of that name
    // wins whatever its kind.
    QLMIdArray& ids = m_project->GetIdList();
    for (int i = 0; i < ids.GetSize(); ++i)
    {
        QLMProjectEntity* entity = m_project->GetEntity(ids[i]);
        if (entity != nullptr && entity->GetName() == "UMLPredefinedTypes")
            return ids[i];
    }
    return 0;
}

// Has the form a sort of identifiers needs: negative, zero or positive. Identifiers without an
// entity have empty names and come before named ones; without an interface all count as equal.
int CompareEntityNames(QLMKERNELID a, QLMKERNELID b)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr)
        return 0;
    return kernel->GetName(a).Compare(kernel->GetName(b));
}

// ---- creation of entities ------------------------------------------------------

CString QLMKernelInterface::GetSignature(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr)
        return CString();
    // The name test chooses the case and the runtime class test makes the cast valid; both must
    // hold. A template class gives its label, a method its signature, anything else its plain
    // name.
    if (entity->IsA("QLMTemplateClass") && entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        return static_cast<QLMType*>(entity)->GetLabel();
    if (entity->IsA("QLMMethod") && entity->IsKindOf(RUNTIME_CLASS(QLMMember)))
        return static_cast<QLMMember*>(entity)->GetSignatureText();
    return entity->GetName();
}

// Callers cast the result statically, relying on the kind tested here, so the kind string must
// name the class they cast to or one derived from it. With report off, a wrong identifier is an
// ordinary null result.
QLMProjectEntity* QLMKernelInterface::Resolve(QLMKERNELID id, const char* kind, bool report)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity != nullptr && entity->IsA(kind))
        return entity;
    if (report)
        AfxAssertFailedLine(__FILE__, __LINE__, "the identifier names an entity of the kind");
    return nullptr;
}

QLMKERNELID QLMKernelInterface::RegisterCreated(QLMProjectEntity* entity)
{
    // Zero here means that nothing was registered; the entity passed in is neither freed nor kept.
    ASSERT(m_project != nullptr && entity != nullptr);
    if (m_project == nullptr || entity == nullptr)
        return 0;
    return m_project->RegisterEntity(entity);
}

// Lets an entity be created with an unknown type: identifier 0, or one that names something other
// than a type, gives the project's undefined type. Null is left for a missing project.
QLMType* QLMKernelInterface::TypeOrUndefined(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        return static_cast<QLMType*>(entity);
    return m_project != nullptr ? m_project->GetUndefinedType() : nullptr;
}

QLMKERNELID QLMKernelInterface::TypeIdByName(const CString& name)
{
    if (m_project == nullptr)
        return 0;
    // Follows the rule of TypeOrUndefined for names, so the methods taking a type name can pass
    // the result on to those taking an identifier.
    QLMType* type = m_project->FindRegisteredType(name);
    if (type == nullptr)
        type = m_project->GetUndefinedType();
    return type != nullptr ? type->GetId() : 0;
}

QLMKERNELID QLMKernelInterface::AddTopModule(int kind)
{
    QLMComposedModule* root = m_project != nullptr ? m_project->GetRootModule() : nullptr;
    ASSERT(root != nullptr);
    // Needs no depth test, as the new module lies directly below the root.
    return root != nullptr ? RegisterCreated(root->CreateSubModule(kind)) : 0;
}

QLMKERNELID QLMKernelInterface::AddSubModule(QLMKERNELID module, int kind)
{
    auto* parent = static_cast<QLMComposedModule*>(Resolve(module, "QLMComposedModule"));
    // The depth is tested before anything is made, so a refusal leaves no module behind to clean
    // up.
    if (parent == nullptr || !CanNestModuleUnder(parent))
        return 0;
    return RegisterCreated(parent->CreateSubModule(kind));
}

QLMKERNELID QLMKernelInterface::AddEnumeratedType(QLMKERNELID module)
{
    auto* basic = static_cast<QLMBasicModule*>(Resolve(module, "QLMBasicModule"));
    return basic != nullptr ? RegisterCreated(basic->CreateEnumeratedType()) : 0;
}

QLMKERNELID QLMKernelInterface::AddSubdomainType(QLMKERNELID module)
{
    auto* basic = static_cast<QLMBasicModule*>(Resolve(module, "QLMBasicModule"));
    return basic != nullptr ? RegisterCreated(basic->CreateSubdomainType()) : 0;
}

QLMKERNELID QLMKernelInterface::AddClass(QLMKERNELID module, int kind, CString name)
{
    auto* basic = static_cast<QLMBasicModule*>(Resolve(module, "QLMBasicModule"));
    return basic != nullptr ? RegisterCreated(basic->CreateClass(kind, name)) : 0;
}

QLMKERNELID QLMKernelInterface::AddMethod(CString name, QLMKERNELID type, QLMKERNELID cls)
{
    auto* owner = static_cast<QLMClass*>(Resolve(cls, "QLMClass", false));
    // A wrong class gives kNoEntity, whereas AddParameter gives 0 for a wrong member; callers must
    // test for the right one.
    if (owner == nullptr)
        return kNoEntity;
    QLMType* returnType = TypeOrUndefined(type);
    auto* method = new QLMMethod(name, CString(), owner);
    method->SetType(returnType);
    // The name decides the kind of method: in a class Person, "Person" makes a constructor,
    // "~Person" the destructor, and any other name an ordinary method. The constructor is stored
    // with an empty name.
    if (name == owner->GetName())
    {
        method->SetName(CString());
        method->AttachTypeUses(owner);
        owner->AddConstructor(method);
    }
    else if (name == "~" + owner->GetName())
    {
        if (QLMMethod* old = owner->GetDestructor())
        {
            // A class holds one destructor, so the old one is taken out first. It gives back its
            // type uses while it is still the class's own, balancing the attach made for a
            // destructor below.
            old->DetachTypeUses(owner);
            owner->SetDestructor(nullptr);
            // The command keeps the old destructor for its undo; without the
            // commands nothing would, so it goes at once.
            if (m_commands != nullptr)
                m_commands->DeleteMethod(old);
            else
                GarbageCollector::GetInstance()->Free(old);
        }
        method->SetName("~");
        method->AttachTypeUses(owner);
        owner->SetDestructor(method);
    }
    else
    {
        method->SetType(returnType);
        owner->AddMethod(method);
    }
    // Registration comes last in all three cases, when the method already has its type and its
    // place in the class.
    return RegisterCreated(method);
}

QLMKERNELID QLMKernelInterface::AddMethodTyped(CString name, CString typeName, QLMKERNELID cls)
{
    return AddMethod(name, TypeIdByName(typeName), cls);
}

QLMKERNELID QLMKernelInterface::AddParameter(CString name, QLMKERNELID type, QLMKERNELID method)
{
    // Any member will do, not only a method, because the test asks for the common base class.
    auto* member = static_cast<QLMMember*>(Resolve(method, "QLMMember", false));
    if (member == nullptr)
        return 0;
    auto* parameter = new QLMParameter(name, CString(), member);
    parameter->SetType(TypeOrUndefined(type));
    member->AddParameter(parameter);
    return RegisterCreated(parameter);
}

QLMKERNELID QLMKernelInterface::AddParameterTyped(CString name, CString typeName, QLMKERNELID method)
{
    return AddParameter(name, TypeIdByName(typeName), method);
}

QLMKERNELID QLMKernelInterface::AddAttribute(CString name, QLMKERNELID type, QLMKERNELID cls)
{
    auto* owner = static_cast<QLMClass*>(Resolve(cls, "QLMClass", false));
    if (owner == nullptr)
        return kNoEntity;
    auto* attribute = new QLMAttribute(name, CString(), owner);
    // The type is set before the class receives the attribute, so AddAttribute never sees one
    // without its type.
    attribute->SetType(TypeOrUndefined(type));
    owner->AddAttribute(attribute);
    return RegisterCreated(attribute);
}

QLMKERNELID QLMKernelInterface::AddAttributeTyped(CString name, CString typeName, QLMKERNELID cls)
{
    return AddAttribute(name, TypeIdByName(typeName), cls);
}

QLMKERNELID QLMKernelInterface::AddPlainMethod(QLMKERNELID owner)
{
    QLMProjectEntity* entity = Resolve(owner, "QLMProjectEntity");
    if (entity == nullptr)
        return 0;
    // The owner may be any entity. The method knows its owner and is registered, but it is not
    // entered in a member list here, unlike in AddMethod.
    auto* method = new QLMMethod("Method", CString(), entity);
    // The project needs no test of its own: Resolve finds an entity only when there is one.
    method->SetType(m_project->GetUndefinedType());
    return RegisterCreated(method);
}

// ---- the depth of the module tree ------------------------------------------------

bool QLMKernelInterface::CanNestModuleUnder(QLMProjectEntity* parent)
{
    int depth = 0;
    // Climbs until the first owner that is not a module. With a limit of 3, a module two levels
    // below the root counts 3 and may take another; one three levels below counts 4 and may not.
    for (QLMProjectEntity* owner = parent; owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMModule));
         owner = owner->GetOwner())
        ++depth;
    // The parent's depth counts the root module: the new module's depth below it.
    if (depth <= kMaxModuleDepth)
        return true;
    // Without an application the refusal is silent, and the caller learns of it by the result
    // alone.
    if (m_application != nullptr)
    {
        CString message;
        message.Format("The module cannot be created: modules can be nested at most %d deep,\n"
                       "so that the project can be opened again.",
                       kMaxModuleDepth);
        m_application->ShowMessage(message);
    }
    return false;
}

// ---- relation creation ----------------------------------------------------------

QLMIdTuple QLMKernelInterface::RegisterRelationResult(QLMProjectEntity* relation, QLMProjectEntity* use)
{
    QLMIdTuple ids;
    if (m_project == nullptr)
        return ids;
    // The relation has to be new, as it is registered without a test. A null part leaves its place
    // in the tuple as it was set up.
    if (relation != nullptr)
        ids.first = m_project->RegisterEntity(relation);
    // One module use can serve several relations between the same modules, so one that has an
    // identifier keeps it instead of being registered again.
    if (use != nullptr)
        ids.second = use->GetId() != 0 ? use->GetId() : m_project->RegisterEntity(use);
    return ids;
}

QLMKERNELID QLMKernelInterface::AddModuleUse(QLMKERNELID client, QLMKERNELID supplier)
{
    auto* clientModule = static_cast<QLMModule*>(Resolve(client, "QLMModule", false));
    auto* supplierModule = static_cast<QLMModule*>(Resolve(supplier, "QLMModule", false));
    if (clientModule == nullptr || supplierModule == nullptr)
        return 0;
    QLMModuleUse* use = clientModule->CreateModuleUse(supplierModule);
    return use != nullptr ? RegisterCreated(use) : 0;
}

QLMIdTuple QLMKernelInterface::AddInheritance(QLMKERNELID client, QLMKERNELID supplier)
{
    auto* cls = static_cast<QLMClass*>(Resolve(client, "QLMClass", false));
    // The base may be any inheritable type, an instantiated class included, while the derived side
    // must be a class. Instantiated classes derive through AddInstantiatedInheritance.
    auto* base = static_cast<QLMInheritableType*>(Resolve(supplier, "QLMInheritableType", false));
    if (cls == nullptr || base == nullptr)
        return QLMIdTuple();
    QLMRelationResult<QLMInheritance> made = cls->CreateInheritance(base);
    return RegisterRelationResult(made.relation, made.use);
}

QLMIdTuple QLMKernelInterface::AddAssociation(QLMKERNELID client, QLMKERNELID supplier)
{
    auto* cls = static_cast<QLMClass*>(Resolve(client, "QLMClass", false));
    auto* other = static_cast<QLMInheritableType*>(Resolve(supplier, "QLMInheritableType", false));
    // An instantiated class is an inheritable type but not a QLMClass, so it can be the supplier
    // of an association and not its client.
    if (cls == nullptr || other == nullptr)
    {
        if (m_application != nullptr)
            m_application->ShowMessage("Associations from intantiated classes are not allowed!");
        return QLMIdTuple();
    }
    QLMRelationResult<QLMAssociation> made = cls->CreateAssociation(other);
    QLMIdTuple ids = RegisterRelationResult(made.relation, made.use);
    // The third result is already a number, so it is passed on without being registered here.
    ids.third = QLMKERNELID(made.third);
    return ids;
}

QLMKERNELID QLMKernelInterface::AddAssociationConstraint(QLMKERNELID first, QLMKERNELID second)
{
    auto* a = static_cast<QLMAssociation*>(Resolve(first, "QLMAssociation", false));
    auto* b = static_cast<QLMAssociation*>(Resolve(second, "QLMAssociation", false));
    if (a == nullptr || b == nullptr)
        return 0;
    QLMAssociationConstraint* constraint = a->CreateConstraint(b);
    return constraint != nullptr ? RegisterCreated(constraint) : 0;
}

QLMKERNELID QLMKernelInterface::CreateAssociationClass(QLMAssociation* association, QLMSimpleClass* cls,
                                                       QLMBasicModule* module)
{
    if (association == nullptr || cls == nullptr || module == nullptr || m_project == nullptr)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "an association, a class and a module");
        return 0;
    }
    const CString name = MakeAssociationClassName();
    auto* link = new QLMAssociationClass(name, CString(), module);
    // Registered ahead of the linking below, so the association class has its identifier when the
    // ends, the tree and the module come to deal with it.
    const QLMKERNELID id = m_project->RegisterEntity(link);
    // Both ends become navigable and lose their aggregation, whatever was set on the association
    // before.
    for (QLMRole* role : {association->GetServerRole(), association->GetClientRole()})
    {
        role->SetNavigable(1);
        role->SetAggregation(0);
    }
    // The four links belong together: the new entity knows the association and the class, and
    // these two know each other. Leaving one out would make the tie visible from one side only.
    link->SetSource(association);
    link->SetTarget(cls);
    association->SetAssociationClass(cls);
    cls->SetOwnedAssociation(association);
    link->SetName(name);
    // The tree is updated after the links are set, so both items are shown in their new state.
    m_treeLink.Update(association->GetId());
    m_treeLink.Update(cls->GetId());
    module->AddAssociationClass(link);
    return id;
}

QLMIdTuple QLMKernelInterface::InstantiateTemplate(QLMKERNELID module, QLMKERNELID templateClass)
{
    auto* basic = static_cast<QLMBasicModule*>(Resolve(module, "QLMBasicModule", false));
    auto* generic = static_cast<QLMTemplateClass*>(Resolve(templateClass, "QLMTemplateClass", false));
    QLMIdTuple ids;
    if (basic == nullptr || generic == nullptr || m_project == nullptr)
        return ids;
    // A template from another module is first shown on this module's diagram, before the
    // derivation that refers to it is made.
    if (generic->GetOwner() != basic && m_application != nullptr)
        m_application->ShowTemplateOnModuleDiagram(basic, generic);
    QLMRelationResult<QLMGenericDerivation> made = basic->InstantiateTemplate(generic);
    // The new class is reached through its derivation, as that relation's source; without a
    // relation there is no class to register.
    QLMInstantiatedClass* instantiation =
        made.relation != nullptr ? dynamic_cast<QLMInstantiatedClass*>(made.relation->GetSource()) : nullptr;
    if (instantiation != nullptr)
        ids.first = m_project->RegisterEntity(instantiation);
    // Only the use goes through the shared registration, which returns it in the second place. The
    // final order is class, derivation, use, so it moves to the third.
    const QLMIdTuple rest = RegisterRelationResult(nullptr, made.use);
    if (made.relation != nullptr)
        ids.second = made.relation->GetId() != 0 ? made.relation->GetId() : m_project->RegisterEntity(made.relation);
    ids.third = rest.second;
    return ids;
}

QLMIdTuple QLMKernelInterface::AddInstantiatedInheritance(QLMKERNELID client, QLMKERNELID supplier)
{
    auto* derived = static_cast<QLMInstantiatedClass*>(Resolve(client, "QLMInstantiatedClass", false));
    auto* base = static_cast<QLMInstantiatedClass*>(Resolve(supplier, "QLMInstantiatedClass", false));
    if (derived == nullptr || base == nullptr)
        return QLMIdTuple();
    // DeriveFrom gives two nulls when the labels do not match; nothing is registered then, and the
    // caller gets a tuple without identifiers.
    const auto made = derived->DeriveFrom(base);
    return RegisterRelationResult(made.first, made.second);
}
