#include "quilma/kernel/QLMProject.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "quilma/kernel/BackgroundFree.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/OwnerLoops.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/IdSort.h"
#include "quilma/kernel/RuntimeClassTest.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(QLMProject, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMProject::QLMProject(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
    StereotypeManager::GetInstance();
    EnableAutomation();
}

QLMProject::~QLMProject()
{
    // Entities destroyed from here on must not unregister from this project.
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr && kernel->GetProject() == this)
        kernel->SetCurrentProject(nullptr);

    // While its entities still stand, so their stereotypes can be told apart.
    if (m_sideProject)
        ReleaseSideStereotypes(nullptr);
    GarbageCollector* collector = GarbageCollector::GetInstance();
    if (m_rootModule != nullptr)
    {
        QLMComposedModule* root = m_rootModule;
        m_rootModule = nullptr;
        collector->Free(root);
    }
    for (int i = 0; i < int(m_dummyTypes.GetSize()); ++i)
        collector->Free(m_dummyTypes[i]);
    m_dummyTypes.RemoveAll();
    while (m_projectLibs.GetSize() > 0)
    {
        QLMProjectLib* lib = m_projectLibs[0];
        m_projectLibs.RemoveAt(0);
        collector->Free(lib);
    }
    for (int i = 0; i < int(m_adopted.GetSize()); ++i)
        collector->Free(m_adopted[i]);
    m_adopted.RemoveAll();
    // The stereotype manager and the class-wizard engine belong to the open
    // project; a library or an import handed its stereotypes on above.
    HandIndexesOver();
    if (m_sideProject)
        return;
    StereotypeManager::ReleaseInstance();
    if (IClassWizardEngine* engine = GetClassWizardEngine())
        engine->Release();
}

void QLMProject::HandIndexesOver()
{
    // A large model's indexes hold millions of nodes of plain data: they are
    // freed on a thread of their own, so a close waits for the entities only.
    background_free::Hand(std::move(m_listPlaces));
    background_free::Hand(std::move(m_typesByName));
    background_free::Hand(std::move(m_indexedTypes));
    background_free::Hand(std::move(m_nameIndex));
    background_free::Hand(std::move(m_instantiations));
    background_free::Hand(std::move(m_objects));
}

void QLMProject::ReleaseSideStereotypes(QLMProject* open)
{
    if (!StereotypeManager::HasInstance())
        return;
    StereotypeManager* manager = StereotypeManager::GetInstance();
    CObList& stereotypes = manager->GetStereotypes();
    for (POSITION pos = stereotypes.GetHeadPosition(); pos != nullptr;)
    {
        POSITION here = pos;
        auto* stereotype = static_cast<Stereotype*>(stereotypes.GetNext(pos));
        QLMProjectEntity* owner = stereotype != nullptr ? stereotype->GetOwner() : nullptr;
        if (owner == nullptr || owner->GetProject() != this)
            continue;
        // The stereotype stays with the reclaimer; no entity keeps it.
        stereotypes.RemoveAt(here);
        if (open != nullptr && open != this)
            open->ReplaceStereotype(stereotype, nullptr);
    }
}

CString QLMProject::GetClassName()
{
    return "QLMProject";
}

BOOL QLMProject::IsA(const CString& className)
{
    return className == "QLMProject" || QLMProjectEntity::IsA(className);
}

CString QLMProject::GetPropertiesTitle()
{
    return "Project properties";
}

BOOL QLMProject::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

QLMType* QLMProject::GetUndefinedType()
{
    QLMBasicModule* module = GetPredefinedTypesModule();
    return module != nullptr ? module->FindClassByName("Undefined") : nullptr;
}

QLMType* QLMProject::NewDummyType(const CString& name)
{
    if (!IsCppIdentifier(name))
        return nullptr;
    auto* type = new QLMDummyType(name, CString(), nullptr);
    AddDummyType(type);
    return type;
}

QLMComposedModule* QLMProject::GetLibrariesModule()
{
    if (m_librariesModuleName.IsEmpty() || m_rootModule == nullptr)
        return nullptr;
    QLMModule* module = m_rootModule->FindSubModuleByName(m_librariesModuleName);
    if (module == nullptr)
        return nullptr;
    ASSERT(module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)));
    return module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)) ? static_cast<QLMComposedModule*>(module) : nullptr;
}

QLMBasicModule* QLMProject::GetPredefinedTypesModule()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* open = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (open != nullptr && open != this)
        return open->GetPredefinedTypesModule();
    QLMModule* module = nullptr;
    if (QLMComposedModule* libraries = GetLibrariesModule())
        module = libraries->FindSubModuleByName("UMLPredefinedTypes");
    else if (m_rootModule != nullptr)
        module = m_rootModule->FindSubModuleByName("BasicTypes");
    if (module == nullptr || !module->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
        return nullptr;
    return static_cast<QLMBasicModule*>(module);
}

QLMType* QLMProject::FindType(const CString& name)
{
    return m_rootModule != nullptr ? m_rootModule->FindType(name) : nullptr;
}

QLMType* QLMProject::FindRegisteredType(const CString& name)
{
    auto found = m_typesByName.find(std::string(name.GetString()));
    if (found == m_typesByName.end() || found->second.empty())
        return nullptr;
    const IndexedType* first = &found->second.front();
    for (const IndexedType& entry : found->second)
    {
        if (entry.place < first->place)
            first = &entry;
    }
    return first->type;
}

void QLMProject::SortIdList()
{
    DropUnlistedSlots();
    SortIds(m_idList.GetData(), std::size_t(m_idList.GetSize()));
    // Sorted, the list's order is the identifiers' order; later ones follow.
    m_listPlaces.clear();
    m_slotPlaces.assign(m_idList.GetData(), m_idList.GetData() + m_idList.GetSize());
    for (int i = 0; i < int(m_idList.GetSize()); ++i)
    {
        m_listPlaces[m_idList[i]] = m_idList[i];
        if (QLMProjectEntity* entity = m_idMap.Find(m_idList[i]))
            entity->SetRegistryPlace(m_idList[i]);
    }
    m_nextEntityPlace = 1ull << 32;
    for (auto& [name, entries] : m_typesByName)
    {
        for (IndexedType& entry : entries)
            entry.place = entry.type->GetId();
    }
    m_nextPlace = 1ull << 32;
}

void QLMProject::ReserveIds(int count)
{
    if (count <= 0)
        return;
    m_idMap.Reserve(m_idMap.GetCount() + std::size_t(count));
    m_idList.Reserve(m_idList.GetSize() + count);
    m_slotPlaces.reserve(m_slotPlaces.size() + std::size_t(count));
}

void QLMProject::IndexType(QLMProjectEntity* entity)
{
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        return;
    const auto [indexed, added] = m_indexedTypes.try_emplace(entity, entity->GetName().str());
    if (!added)
        return;
    m_typesByName[indexed->second].push_back(IndexedType{static_cast<QLMType*>(entity), m_nextPlace++});
}

unsigned long long QLMProject::Listed(QLMProjectEntity* entity)
{
    const unsigned long long place = m_nextEntityPlace++;
    m_listPlaces[entity->GetId()] = place;
    entity->SetRegistryPlace(place);
    IndexType(entity);
    if (entity->IsA("QLMInstantiatedClass"))
        m_instantiations.insert(entity);
    else if (entity->IsA("QLMObject"))
        m_objects.insert(entity);
    return place;
}

void QLMProject::Unlisted(QLMProjectEntity* entity)
{
    UnindexType(entity);
    m_instantiations.erase(entity);
    m_objects.erase(entity);
}

void QLMProject::UnindexType(const QLMProjectEntity* entity)
{
    auto indexed = m_indexedTypes.find(entity);
    if (indexed == m_indexedTypes.end())
        return;
    auto found = m_typesByName.find(indexed->second);
    m_indexedTypes.erase(indexed);
    if (found == m_typesByName.end())
        return;
    std::vector<IndexedType>& types = found->second;
    for (std::size_t i = 0; i < types.size(); ++i)
    {
        if (static_cast<const QLMProjectEntity*>(types[i].type) == entity)
        {
            types.erase(types.begin() + std::ptrdiff_t(i));
            break;
        }
    }
    if (types.empty())
        m_typesByName.erase(found);
}

void QLMProject::TypeRenamed(QLMType* type, const CString& /*oldName*/)
{
    // The type keeps its place in the identifier list under its new name.
    auto indexed = m_indexedTypes.find(type);
    if (indexed == m_indexedTypes.end())
        return;
    unsigned long long place = 0;
    for (const IndexedType& entry : m_typesByName[indexed->second])
    {
        if (entry.type == type)
            place = entry.place;
    }
    UnindexType(type);
    const std::string name(type->GetName().GetString());
    m_typesByName[name].push_back(IndexedType{type, place});
    m_indexedTypes[type] = name;
}

void QLMProject::ForgetEntity(QLMProjectEntity* entity)
{
    // A copy: an entity told to forget may change the registry.
    DropUnlistedSlots();
    QLMIdArray ids;
    ids.Copy(m_idList);
    for (int i = 0; i < int(ids.GetSize()); ++i)
    {
        QLMProjectEntity* e = GetEntity(ids[i]);
        if (e != nullptr && !e->IsKindOf(RUNTIME_CLASS(QLMProject)))
            e->ForgetEntity(entity);
    }
}

bool QLMProject::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitProject(this);
}

void QLMProject::ForgetReferences(QLMProjectEntity* entity)
{
    ASSERT(StereotypeManager::HasInstance());
    if (StereotypeManager::HasInstance())
        StereotypeManager::GetInstance()->RemoveStereotypesOf(entity);
    if (m_rootModule != nullptr)
        m_rootModule->ForgetReferences(entity);
}

void QLMProject::NotifyObjectScenarios(QLMProjectEntity* entity)
{
    if (m_rootModule != nullptr)
        m_rootModule->NotifyObjectScenarios(entity);
}

void QLMProject::NotifyEntityRemoved(QLMProjectEntity* entity)
{
    if (m_rootModule != nullptr)
        m_rootModule->NotifyEntityRemoved(entity);
}

void QLMProject::RebindUndefinedTypes()
{
    if (m_rootModule != nullptr)
        m_rootModule->RebindUndefinedTypes();
}

QLMModule* QLMProject::CreateSubModule(int composed)
{
    return m_rootModule != nullptr ? m_rootModule->CreateSubModule(composed) : nullptr;
}

QLMIdArray* QLMProject::GetContents()
{
    return m_rootModule != nullptr ? m_rootModule->GetContents() : nullptr;
}

namespace
{

int g_readNesting = 0;
int g_sideReads = 0;

// Files are untrusted: the module tree read must be a tree, each sub-module
// owned by the module that lists it, and not deeper than a program makes.
constexpr int kMaxModuleDepth = 1000;

void ValidateModuleTree(QLMProject* project, QLMComposedModule* root, CArchive& ar)
{
    auto corrupt = [&ar]() { throw CArchiveException(CArchiveException::generic, ar.m_strFileName); };
    if (root == nullptr)
        corrupt();
    if (root->GetOwner() != nullptr && root->GetOwner() != project)
        corrupt();
    std::set<QLMModule*> seen{root};
    std::vector<std::pair<QLMComposedModule*, int>> pending{{root, 0}};
    while (!pending.empty())
    {
        auto [module, depth] = pending.back();
        pending.pop_back();
        QLMModuleArray& subModules = module->GetSubModules();
        for (int i = 0; i < subModules.GetSize(); ++i)
        {
            QLMModule* sub = subModules[i];
            if (sub == nullptr || sub->GetOwner() != module || !seen.insert(sub).second ||
                depth + 1 > kMaxModuleDepth)
                corrupt();
            if (sub->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
                pending.emplace_back(static_cast<QLMComposedModule*>(sub), depth + 1);
        }
    }
}

// Every element of an owning list read names the list's owner as its owner.
// The lists checked their elements as they were read; only when an element
// noted then names another owner still is the tree walked.
void ValidateOwners(QLMComposedModule* root, CArchive& ar)
{
    if (OwnedElementScope::NotedOwnersSettled())
        return;
    bool consistent = true;
    auto owned = [&](QLMProjectEntity* element, QLMProjectEntity* owner)
    {
        if (element != nullptr && element->GetOwner() != owner)
            consistent = false;
    };
    auto member = [&](QLMMember* m, QLMProjectEntity* owner)
    {
        owned(m, owner);
        if (m == nullptr)
            return;
        QLMParameterArray& parameters = m->GetParameters();
        for (int i = 0; i < int(parameters.GetSize()); ++i)
            owned(parameters[i], m);
    };
    auto members = [&](auto& list, QLMClass* cls)
    {
        for (int m = 0; m < int(list.GetSize()); ++m)
            member(list[m], cls);
    };
    std::vector<QLMComposedModule*> pending{root};
    while (!pending.empty() && consistent)
    {
        QLMComposedModule* composed = pending.back();
        pending.pop_back();
        QLMModuleArray& subModules = composed->GetSubModules();
        for (int i = 0; i < int(subModules.GetSize()); ++i)
        {
            QLMModule* module = subModules[i];
            if (module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
            {
                pending.push_back(static_cast<QLMComposedModule*>(module));
                continue;
            }
            auto* basic = static_cast<QLMBasicModule*>(module);
            CArray<QLMStandardType*, QLMStandardType*>& types = basic->GetStandardTypes();
            for (int k = 0; k < int(types.GetSize()); ++k)
                owned(types[k], basic);
            CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
            for (int k = 0; k < int(classes.GetSize()); ++k)
            {
                QLMClass* cls = classes[k];
                owned(cls, basic);
                members(cls->GetAttributes(), cls);
                members(cls->GetMethods(), cls);
                members(cls->GetConstructors(), cls);
                member(cls->GetDestructor(), cls);
            }
        }
    }
    if (!consistent)
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
}

// Every module's use-case model is its own and whole (see
// QLMUseCaseModule::IsConsistent), checked once all is read.
void ValidateUseCaseModels(QLMComposedModule* root, CArchive& ar)
{
    std::vector<QLMModule*> pending{root};
    while (!pending.empty())
    {
        QLMModule* module = pending.back();
        pending.pop_back();
        QLMUseCaseModule* model = module->GetUseCaseModule();
        if (model != nullptr && (model->GetOwner() != module || !model->IsConsistent()))
            throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
        if (module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
        {
            QLMModuleArray& subModules = static_cast<QLMComposedModule*>(module)->GetSubModules();
            for (int i = 0; i < int(subModules.GetSize()); ++i)
                pending.push_back(subModules[i]);
        }
    }
}

// Leaves the nesting counter as it found it, also when the read fails.
struct ReadNestingGuard
{
    ReadNestingGuard() { ++g_readNesting; }
    ~ReadNestingGuard() { --g_readNesting; }
};

} // namespace

int QLMProject::GetReadNesting()
{
    return g_readNesting;
}

void QLMProject::ResetReadNesting()
{
    g_readNesting = 0;
}

namespace
{
// The engine whose record the project file holds; without one the file
// cannot be read or written, as with a class that is not registered.
IClassWizardEngine* ClassWizardEngine()
{
    IClassWizardEngine* engine = GetClassWizardEngine();
    if (engine == nullptr)
        AfxThrowArchiveException(CArchiveException::badClass);
    return engine;
}
} // namespace

void QLMProject::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        WriteObjectList(ar, m_dummyTypes);
        WriteObjectList(ar, m_projectLibs);
        ar.WriteObject(m_rootModule);
        ar << LONG(m_savedValue);
        ar << LONG(m_serialCounter);
        ar << m_librariesModuleName;
        StereotypeManager::GetInstance()->Serialize(ar);
        ClassWizardEngine()->SerializeRecord(ar);
        return;
    }

    // Every registered entity has a serial, the project too: without one it
    // could not carry a library's number, and would open under the open
    // project's own.
    if ((GetId() & 0x00FFFFFFu) == 0)
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    QLMKernelInterface* kernel = GetKernelInterface();
    m_sideProject = g_sideReads > 0;
    OwnedElementScope owned;
    ReadObjectList(ar, m_dummyTypes, RUNTIME_CLASS(QLMDummyType), true);
    ReadObjectList(ar, m_projectLibs, RUNTIME_CLASS(QLMProjectLib), true);
    {
        ReadNestingGuard nesting;
        if (g_readNesting == 1 && kernel != nullptr)
            kernel->ClearLoadedEntities();
        m_rootModule = static_cast<QLMComposedModule*>(ar.ReadObject(RUNTIME_CLASS(QLMComposedModule)));
        ValidateModuleTree(this, m_rootModule, ar);
        ValidateOwners(m_rootModule, ar);
        ValidateUseCaseModels(m_rootModule, ar);
        // What does not hold together in the scenarios is left out, and its
        // messages are not registered.
        std::unordered_set<QLMProjectEntity*> leftOut;
        m_leftOut = ScenarioWholeness::Mend(m_rootModule, leftOut);
        if (kernel != nullptr && !leftOut.empty())
            kernel->ForgetLoadedEntities(leftOut);
        // The field came with version 0.9.1.0 of the file (compared as text).
        if (kernel == nullptr || kernel->GetVersion().Compare("0.9.1.0") >= 0)
        {
            LONG saved = 0;
            ar >> saved;
            m_savedValue = saved;
        }
        LONG serial = 0;
        ar >> serial;
        m_serialCounter = serial;
        if (kernel != nullptr)
        {
            kernel->AddLoadedEntity(this);
            kernel->AddLoadedEntity(m_rootModule);
        }
        if (m_rootModule->GetOwner() == nullptr)
            m_rootModule->SetOwner(this);
        if (g_readNesting == 1 && kernel != nullptr)
        {
            kernel->RegisterLoadedEntities(m_rootModule->CountLoadedContents());
            kernel->ClearLoadedEntities();
        }
    }
    ASSERT(m_pendingEntities.GetSize() == 0);
    m_rootModule->RegisterLoadedContents();
    if (SchemaAtLeast(GetSchema(), 13))
        ar >> m_librariesModuleName;
    if (SchemaAtLeast(GetSchema(), 22))
        StereotypeManager::GetInstance()->Serialize(ar);
    if (SchemaAtLeast(GetSchema(), 27))
    {
        // A side project's record is read past; the open project keeps its own.
        if (m_sideProject)
            ClassWizardEngine()->SkipRecord(ar);
        else
            ClassWizardEngine()->SerializeRecord(ar);
    }
}

bool QLMProject::FindScenarioFault(ScenarioFault& fault)
{
    return ScenarioWholeness::FindFault(m_rootModule, fault);
}

void QLMProject::BeginSideRead()
{
    ++g_sideReads;
}

void QLMProject::EndSideRead()
{
    if (g_sideReads > 0)
        --g_sideReads;
}

// ---- registry ----------------------------------------------------------------

QLMKERNELID QLMProject::NewId()
{
    // Counted unsigned: a counter read from a file may stand at the top of its
    // range. A serial that an entity already holds (a counter that lags behind
    // the identifiers) is passed over, so no two entities share one.
    QLMKERNELID id = 0;
    do
    {
        id = QLMKERNELID(m_serialCounter) + 1u;
        m_serialCounter = int(id);
    } while (id != 0 && m_idMap.Contains(id));
    return id;
}

QLMKERNELID QLMProject::NewHighId()
{
    const QLMKERNELID id = QLMKERNELID(m_highCounter) + 1u;
    m_highCounter = int(id);
    return id;
}

QLMKERNELID QLMProject::RegisterEntity(QLMProjectEntity* entity)
{
    ASSERT(entity != nullptr);
    if (entity == nullptr)
        return 0;
    QLMKERNELID id = entity->GetId();
    if (id == 0)
    {
        const QLMKERNELID registered = FindRegistered(entity);
        if (registered != 0)
            return registered;
        id = NewId();
        // Serials have 24 bits; a serial beyond would carry a project number.
        ASSERT(id <= 0x00FFFFFFu);
        if (id > 0x00FFFFFFu)
            return 0;
        entity->SetId(id);
    }
    ASSERT(id != 0);
    if (id == 0)
        return 0;
    if (!m_idMap.Add(id, entity))
        return id;
    AppendToList(id, Listed(entity));
    CPropertiesObject::ReturnObject(entity);
    if (entity->ShowInTree())
    {
        if (QLMKernelInterface* kernel = GetKernelInterface())
            kernel->GetTreeLink().Append(id);
    }
    return id;
}

void QLMProject::UnregisterEntity(QLMKERNELID id, bool destroying)
{
    if (id == 0)
        return;
    QLMProjectEntity* entity = nullptr;
    const bool listed = m_idMap.Lookup(id, entity);
    // An identifier without a place is not in the list (one unregistered
    // already, or never listed): nothing there to search.
    const bool placed = m_listPlaces.count(id) != 0;
    const int place = placed ? ListPlaceOf(id) : -1;
    m_listPlaces.erase(id);
    if (listed)
        Unlisted(entity);
    m_idMap.Remove(id);
    if (place >= 0)
        UnlistSlot(place);
    // An identifier is listed once. Undo removes the newest, at the end; a
    // deletion in the order of creation removes the oldest left, near the
    // front: the search walks in from both ends at once.
    for (int front = 0, back = placed && place < 0 ? int(m_idList.GetSize()) - 1 : -1; front <= back;
         ++front, --back)
    {
        if (m_idList[back] == id)
        {
            UnlistSlot(back);
            break;
        }
        if (m_idList[front] == id)
        {
            UnlistSlot(front);
            break;
        }
    }
    if (QLMKernelInterface* kernel = GetKernelInterface())
    {
        kernel->GetTreeLink().RemoveItem(id);
        // An entity being destroyed went from its windows when it left the
        // model; its object is not looked at here (it may be half gone).
        if (!destroying && entity != nullptr && kernel->GetApplication() != nullptr)
            kernel->GetApplication()->CloseMethodBodyWindows(entity);
    }
    // Nor does the properties window keep showing it: an edit there would
    // make a command of an entity outside the model.
    if (!destroying && entity != nullptr)
        CPropertiesObject::LeaveObject(entity);
}

int QLMProject::ListPlaceOf(QLMKERNELID id) const
{
    // The list holds its identifiers in the order of their places (each is
    // given the next one as it is appended, a sort gives them again in the
    // list's order): a binary search over the slots' places. No entity is
    // looked at, so an entity being destroyed, or one gone, is found too.
    const auto wanted = m_listPlaces.find(id);
    if (wanted == m_listPlaces.end() || m_slotPlaces.size() != std::size_t(m_idList.GetSize()))
        return -1;
    const auto at = std::lower_bound(m_slotPlaces.begin(), m_slotPlaces.end(), wanted->second);
    if (at == m_slotPlaces.end() || *at != wanted->second)
        return -1;
    const int slot = int(at - m_slotPlaces.begin());
    return m_idList[slot] == id ? slot : -1;
}

void QLMProject::AppendToList(QLMKERNELID id, unsigned long long place)
{
    m_idList.Add(id);
    m_slotPlaces.push_back(place);
}

void QLMProject::UnlistSlot(int slot)
{
    m_idList[slot] = 0;
    ++m_unlistedSlots;
    // The list's memory stays within twice what is listed.
    if (m_unlistedSlots * 2 > std::size_t(m_idList.GetSize()))
        CompactIdList();
}

void QLMProject::CompactIdList()
{
    QLMKERNELID* ids = m_idList.GetData();
    const std::size_t count = std::size_t(m_idList.GetSize());
    const bool placed = m_slotPlaces.size() == count;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (ids[i] == 0)
            continue;
        ids[kept] = ids[i];
        if (placed)
            m_slotPlaces[kept] = m_slotPlaces[i];
        ++kept;
    }
    m_idList.SetSize(int(kept));
    m_slotPlaces.resize(placed ? kept : 0);
    m_unlistedSlots = 0;
}

void QLMProject::RegisterOldEntity(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    const QLMKERNELID id = entity->GetId();
    if (id == 0)
        return;
    if (!m_idMap.Add(id, entity))
    {
        // Another entity of the file has the identifier: the file is damaged.
        if (m_idMap.Find(id) != entity)
            ProjectFileWatch::NoteSharedId();
        return;
    }
    AppendToList(id, Listed(entity));
    CPropertiesObject::ReturnObject(entity);
}

QLMProjectEntity* QLMProject::GetEntity(QLMKERNELID id)
{
    if (id == 0)
        return nullptr;
    if (::GetLibraryNumber(GetId()) == ::GetLibraryNumber(id))
    {
        return m_idMap.Find(id);
    }
    QLMKernelInterface* kernel = GetKernelInterface();
    ILibraryManager* libraries = kernel != nullptr ? kernel->GetLibraryManager() : nullptr;
    return libraries != nullptr ? libraries->FindLibraryForId(id) : nullptr;
}

QLMKERNELID QLMProject::GetIdOf(QLMProjectEntity* entity)
{
    return entity != nullptr ? entity->GetId() : 0;
}

QLMKERNELID QLMProject::FindRegistered(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return 0;
    const QLMKERNELID id = entity->GetId();
    QLMProjectEntity* mapped = nullptr;
    if (id != 0 && m_idMap.Lookup(id, mapped) && mapped == entity)
        return id;
    return 0;
}

void QLMProject::RenumberAsLibrary(WORD number)
{
    IdTable renumbered;
    renumbered.Reserve(m_idMap.GetCount());
    m_idMap.ForEach([&](QLMKERNELID id, QLMProjectEntity* entity) {
        SetLibraryNumber(id, number);
        if (entity != nullptr)
            entity->SetId(id);
        renumbered.SetAt(id, entity);
    });
    m_idMap.Swap(renumbered);
    DropUnlistedSlots();
    std::unordered_map<QLMKERNELID, unsigned long long> places;
    for (int i = 0; i < int(m_idList.GetSize()); ++i)
    {
        const auto place = m_listPlaces.find(m_idList[i]);
        SetLibraryNumber(m_idList[i], number);
        if (place != m_listPlaces.end())
            places[m_idList[i]] = place->second;
    }
    m_listPlaces.swap(places);
}

namespace
{
// The module-use counts are rebuilt from the uses themselves on each refresh.
void ClearReferenceCounts(QLMModule* module)
{
    if (module == nullptr)
        return;
    module->GetReferenceCounts().RemoveAll();
    if (module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        QLMModuleArray& subModules = static_cast<QLMComposedModule*>(module)->GetSubModules();
        for (int i = 0; i < int(subModules.GetSize()); ++i)
            ClearReferenceCounts(subModules[i]);
    }
}
} // namespace

void QLMProject::BroadcastRefresh()
{
    ClearReferenceCounts(m_rootModule);
    DropUnlistedSlots();
    QLMIdArray ids;
    ids.Copy(m_idList);
    for (int i = 0; i < int(ids.GetSize()); ++i)
    {
        if (QLMProjectEntity* e = GetEntity(ids[i]))
            e->RegisterTypeUses();
    }
}

void QLMProject::ReplaceStereotype(Stereotype* oldStereotype, Stereotype* newStereotype)
{
    ASSERT(StereotypeManager::HasInstance());
    QLMProjectEntity* scope = newStereotype != nullptr ? newStereotype->GetOwner() : nullptr;
    for (int i = 0; i < int(m_idList.GetSize()); ++i)
    {
        QLMProjectEntity* e = GetEntity(m_idList[i]);
        if (e == nullptr)
            continue;
        if (oldStereotype != nullptr && e->GetStereotype() != oldStereotype)
            continue;
        const bool inScope = newStereotype == nullptr || e == scope || e->IsOwnedBy(scope);
        e->SetStereotype(inScope ? newStereotype : nullptr);
    }
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr && kernel->GetApplication() != nullptr)
        kernel->GetApplication()->UpdateEntityDocuments(GetId());
}

CObList* QLMProject::GetStereotypeUsers(Stereotype* stereotype)
{
    auto* users = new CObList(10);
    QLMProjectEntity* scope = stereotype != nullptr ? stereotype->GetOwner() : nullptr;
    for (int i = 0; i < int(m_idList.GetSize()); ++i)
    {
        QLMProjectEntity* e = GetEntity(m_idList[i]);
        if (e == nullptr || e->GetStereotype() != stereotype)
            continue;
        if (e != scope && !e->IsOwnedBy(scope))
            users->AddTail(e);
    }
    return users;
}

BOOL QLMProject::HasPendingEntity(QLMProjectEntity* entity)
{
    for (int i = 0; i < int(m_pendingEntities.GetSize()); ++i)
    {
        if (m_pendingEntities[i] == entity)
            return TRUE;
    }
    return FALSE;
}

void QLMProject::RemovePendingEntity(QLMProjectEntity* entity)
{
    TakePendingEntity(entity);
}

QLMProjectEntity* QLMProject::TakePendingEntity(QLMProjectEntity* entity)
{
    for (int i = 0; i < int(m_pendingEntities.GetSize()); ++i)
    {
        if (m_pendingEntities[i] == entity)
        {
            m_pendingEntities.RemoveAt(i);
            return entity;
        }
    }
    return nullptr;
}

QLMProjectEntity* QLMProject::FindAppFrameworkClass()
{
    QLMProjectEntity* found = nullptr;
    for (int i = 0; i < int(m_idList.GetSize()); ++i)
    {
        QLMProjectEntity* e = nullptr;
        if (m_idMap.Lookup(m_idList[i], e) && IsKindOfClassName(e, "QLMAppFrameworkClass"))
            found = e;
    }
    return found;
}

void QLMProject::ReleaseAdopted(QLMProjectEntity* entity)
{
    for (int i = 0; i < int(m_adopted.GetSize()); ++i)
        if (m_adopted[i] == entity)
        {
            m_adopted.RemoveAt(i);
            return;
        }
}
