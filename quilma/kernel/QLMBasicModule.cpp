/*
 * Holds the types, relations and constraints of one module, creates and registers new ones, finds
 * them by name and instantiates templates. Name lookups go through m_typeIndex and lookups by
 * template through m_instantiationIndex, so code that changes a list must update or invalidate the
 * matching index. On loading, Serialize fills the lists and RegisterLoadedContents passes the
 * entries on for registration in a separate step. When a type goes away, ForgetReferences finds
 * the classes that use it and has them drop it. CheckCycles also changes state, since it puts the
 * classes in dependency order when it succeeds.
 */
#include "quilma/kernel/QLMBasicModule.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/CacheFetch.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/DependencySort.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/ModuleTreeSupport.h"
#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMSubdomainType.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "quilma/kernel/RuntimeClassTest.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

IMPLEMENT_SERIAL(QLMBasicModule, QLMModule, VERSIONABLE_SCHEMA | 37)

QLMBasicModule::QLMBasicModule(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMModule(name, description, owner)
{
    EnableAutomation();
}

QLMBasicModule::~QLMBasicModule()
{
    // The dummy types are the project's; the module only lists them.
    FreeAllOf(m_standardTypes);
    FreeAllOf(m_classes);
    FreeAllOf(m_instantiatedClasses);
    FreeAllOf(m_typeRelations);
    FreeAllOf(m_associationConstraints);
    FreeAllOf(m_associationClasses);
    FreeAllOf(m_appFrameworkClasses);
}

CString QLMBasicModule::GetClassName()
{
    return "QLMBasicModule";
}

BOOL QLMBasicModule::IsA(const CString& className)
{
    return className == "QLMBasicModule" || QLMModule::IsA(className);
}

bool QLMBasicModule::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitBasicModule(this);
}

// The lists have a fixed order in the file, and the storing and loading branches have to keep it
// alike. Parts that came with a later schema are skipped for older files: at schema 2 the
// association classes are read, but neither the class diagram nor the framework classes.
void QLMBasicModule::Serialize(CArchive& ar)
{
    QLMModule::Serialize(ar);
    if (ar.IsStoring())
    {
        m_classDiagram.Serialize(ar);
    }
    else if (SchemaAtLeast(GetSchema(), 17))
    {
        m_classDiagram.SerializeWithSchema(ar, GetSchema());
    }
    if (ar.IsStoring())
    {
        WriteObjectList(ar, m_dummyTypes);
        WriteObjectList(ar, m_standardTypes);
        WriteObjectList(ar, m_classes);
    }
    else
    {
        // The dummy types are the project's (read before the module tree).
        ReadObjectList(ar, m_dummyTypes, RUNTIME_CLASS(QLMDummyType), false);
        ReadObjectList(ar, m_standardTypes, RUNTIME_CLASS(QLMStandardType), true, this);
        ReadObjectList(ar, m_classes, RUNTIME_CLASS(QLMClass), true, this);
    }
    if (ar.IsStoring())
        WriteObjectList(ar, m_instantiatedClasses);
    else
        ReadObjectList(ar, m_instantiatedClasses, RUNTIME_CLASS(QLMInstantiatedClass), true);
    if (ar.IsStoring())
    {
        WriteObjectList(ar, m_typeRelations);
        WriteObjectList(ar, m_associationConstraints);
        WriteObjectList(ar, m_associationClasses);
    }
    else
    {
        ReadObjectList(ar, m_typeRelations, RUNTIME_CLASS(QLMTypeRelation), true);
        ReadObjectList(ar, m_associationConstraints, RUNTIME_CLASS(QLMAssociationConstraint), true);
        // An older file has no such list, so m_associationClasses stays as it was before the read.
        if (SchemaAtLeast(GetSchema(), 2))
            ReadObjectList(ar, m_associationClasses, RUNTIME_CLASS(QLMAssociationClass), true);
    }
    if (ar.IsStoring())
    {
        WriteObjectList(ar, m_appFrameworkClasses);
    }
    else if (SchemaAtLeast(GetSchema(), 3) && CRuntimeClass::FromName("QLMAppFrameworkClass") == nullptr)
    {
        // A program without framework classes reads only an empty list.
        SerializeUnavailableList(ar, m_appFrameworkClasses);
    }
    else if (SchemaAtLeast(GetSchema(), 3))
    {
        // The framework class is known here by its name only, so the list is read as
        // QLMSimpleClass and each entry is then checked by name. One entry of another kind ends
        // the load with badClass.
        ReadObjectList(ar, m_appFrameworkClasses, RUNTIME_CLASS(QLMSimpleClass), true, this);
        // The list holds framework classes only.
        for (int i = 0; i < int(m_appFrameworkClasses.GetSize()); ++i)
        {
            if (!IsKindOfClassName(m_appFrameworkClasses[i], "QLMAppFrameworkClass"))
                throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
    }
}

void QLMBasicModule::RemoveAppFrameworkClass(QLMSimpleClass* cls)
{
    // Walking from the end keeps the indexes still to be visited valid after RemoveAt, so repeated
    // entries go too. Only the list entry is removed; the class itself is not deleted.
    for (int i = int(m_appFrameworkClasses.GetSize()) - 1; i >= 0; --i)
    {
        if (m_appFrameworkClasses[i] == cls)
            m_appFrameworkClasses.RemoveAt(i);
    }
}

void QLMBasicModule::NotifyEntityRemoved(QLMProjectEntity* entity)
{
    // The module that owns the entity keeps its references: it removes the entity itself.
    if (entity != nullptr && entity->GetOwner() == this)
        return;
    ForgetReferences(entity);
}

QLMKERNELID QLMBasicModule::RegisterDiagramEntity()
{
    // A nonzero id means the diagram is registered already, so repeated calls answer the same id.
    // The owner is set below, before the registration.
    if (m_classDiagram.GetId() != 0)
        return m_classDiagram.GetId();
    m_classDiagram.SetOwner(this);
    return RegisterWithCurrentProject(&m_classDiagram);
}

// The array is allocated here and handed over, so the caller has to free it. It receives the ids
// of the entries of m_classes.
QLMIdArray* QLMBasicModule::GetContents()
{
    // Classes, then instantiated classes (which come with their class).
    auto* ids = new QLMIdArray;
    for (int i = 0; i < m_classes.GetSize(); ++i)
        ids->Add(m_classes[i]->GetId());
    return ids;
}

// The base forgets first, for an entity of any kind; the rest concerns types only. Classes are
// reached through the properties typed with the type, while the instantiated classes are all
// asked, because they refer to types through their actual arguments.
void QLMBasicModule::ForgetReferences(QLMProjectEntity* entity)
{
    QLMModule::ForgetReferences(entity);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        return;
    auto* type = static_cast<QLMType*>(entity);
    // Only the classes that hold a property of the type have something to
    // forget: the type's users name them (a copy, since forgetting rebinds).
    const std::vector<QLMProperty*> users = QLMProperty::TypedWith(type);
    QLMProject* project = GetProject();
    std::unordered_set<QLMClass*> seen;
    for (QLMProperty* user : users)
    {
        QLMProjectEntity* owner = user->GetOwner();
        // Climbs from the property to the nearest enclosing class. If the property's owner is not
        // a class but that owner's owner is, one step is enough. The limit of 1000 ends the climb
        // should the chain of owners form a loop.
        for (int depth = 0; owner != nullptr && depth < 1000 && !owner->IsKindOf(RUNTIME_CLASS(QLMClass)); ++depth)
            owner = owner->GetOwner();
        // The climb can also end at the limit on something that is no class, hence the second kind
        // test. Classes owned by another module are passed over here.
        if (owner == nullptr || owner->GetOwner() != this || !owner->IsKindOf(RUNTIME_CLASS(QLMClass)))
            continue;
        // A class this module still lists is registered; a deleted one kept for undo is not.
        if (project == nullptr || owner->GetId() == 0 || project->GetEntity(owner->GetId()) != owner)
            continue;
        auto* cls = static_cast<QLMClass*>(owner);
        // A class with several properties of the type appears once for each of them, and the set
        // lets ForgetType run only the first time.
        if (seen.insert(cls).second)
            cls->ForgetType(type);
    }
    for (int i = 0; i < m_instantiatedClasses.GetSize(); ++i)
        m_instantiatedClasses[i]->UndefineActualArgument(static_cast<QLMType*>(entity));
}

void QLMBasicModule::RebindUndefinedTypes()
{
    QLMModule::RebindUndefinedTypes();
    ModuleVisibility::RebindUndefinedTypes(this);
}

void QLMBasicModule::RegisterLoadedContents()
{
    QLMModule::RegisterLoadedContents();
    // The read left the entities cold: each list is fetched a few entries ahead.
    ProjectFinder projects;
    // One lambda serves lists of different element types, and the finder is shared by all the
    // calls, so it lives outside the lambda.
    auto registerAll = [&projects](auto& list) {
        VisitFetchingAhead(int(list.GetSize()), 4, [&list](int i) { return list[i]; },
                           [&projects](auto* entity) { RegisterLoaded(entity, projects); });
    };
    registerAll(m_standardTypes);
    registerAll(m_classes);
    registerAll(m_instantiatedClasses);
    registerAll(m_typeRelations);
    registerAll(m_associationConstraints);
}

// Adds up the same five lists that RegisterLoadedContents walks, so a list added to one belongs in
// the other. Dummy types, association classes and framework classes are in neither.
int QLMBasicModule::CountLoadedContents() const
{
    return int(m_standardTypes.GetSize() + m_classes.GetSize() + m_instantiatedClasses.GetSize() +
               m_typeRelations.GetSize() + m_associationConstraints.GetSize());
}

// Compares by identity, not by name, so another entity with the same name stays. Classes, type
// relations and association constraints are searched; the other lists are left alone.
void QLMBasicModule::ForgetEntity(QLMProjectEntity* entity)
{
    for (int i = m_classes.GetSize() - 1; i >= 0; --i)
    {
        if (static_cast<QLMProjectEntity*>(m_classes[i]) == entity)
            m_classes.RemoveAt(i);
    }
    // The loop above edits m_classes directly instead of going through RemoveClass, so the index
    // has not heard of the change and is dropped as a whole.
    m_typeIndex.Invalidate();
    for (int i = m_typeRelations.GetSize() - 1; i >= 0; --i)
    {
        if (static_cast<QLMProjectEntity*>(m_typeRelations[i]) == entity)
            m_typeRelations.RemoveAt(i);
    }
    for (int i = m_associationConstraints.GetSize() - 1; i >= 0; --i)
    {
        if (static_cast<QLMProjectEntity*>(m_associationConstraints[i]) == entity)
            m_associationConstraints.RemoveAt(i);
    }
}

// The order sets the precedence: a class hides a dummy type of the same name, and both hide a
// standard type.
QLMType* QLMBasicModule::FindType(const CString& name)
{
    if (QLMClass* cls = FindClassByName(name))
        return cls;
    if (QLMDummyType* dummy = FindDummyTypeByName(name))
        return dummy;
    return FindStandardTypeByName(name);
}

CString QLMBasicModule::GetDescriptionText()
{
    CStringArray standard;
    for (int i = 0; i < m_standardTypes.GetSize(); ++i)
        standard.Add(m_standardTypes[i]->GetLabel());
    CStringArray classes;
    for (int i = 0; i < m_classes.GetSize(); ++i)
        classes.Add(m_classes[i]->GetLabel());
    CStringArray instantiated;
    for (int i = 0; i < m_instantiatedClasses.GetSize(); ++i)
        instantiated.Add(m_instantiatedClasses[i]->GetLabel());
    return GetDescriptionHead("basic") + "Defined standard types: \r\n" + DescriptionLines(standard) +
           "Defined classes: \r\n" + DescriptionLines(classes) + "Defined instantieted classes: \r\n" +
           DescriptionLines(instantiated);
}

// Entries of m_classes that are not simple classes are left out, while the instantiated classes
// are all taken, after the others. The caller has to free the array.
QLMInheritableTypeArray* QLMBasicModule::GetConcreteClasses()
{
    auto* classes = new QLMInheritableTypeArray;
    for (int i = 0; i < m_classes.GetSize(); ++i)
    {
        if (m_classes[i]->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
            classes->Add(m_classes[i]);
    }
    for (int i = 0; i < m_instantiatedClasses.GetSize(); ++i)
        classes->Add(m_instantiatedClasses[i]);
    return classes;
}

// Writes one line for each class, in the order of m_classes. A template class Map with the formal
// arguments K and V gives "template <class K, class V> class Map;". A library collector answers an
// empty text.
CString QLMBasicModule::GetForwardDeclarationsText()
{
    if (IsA("QLMLibraryCollector"))
        return CString();
    CString text;
    for (int i = 0; i < m_classes.GetSize(); ++i)
    {
        if (m_classes[i]->GetClassName() == "QLMTemplateClass")
        {
            QLMDummyTypeArray& arguments = static_cast<QLMTemplateClass*>(m_classes[i])->GetFormalArguments();
            text += "template <";
            for (int k = 0; k < arguments.GetSize(); ++k)
                text += CString(k > 0 ? ", " : "") + "class " + arguments[k]->GetName();
            text += "> ";
        }
        text += "class " + m_classes[i]->GetName() + ";\n";
    }
    return text;
}

namespace
{
// The first type of that name in the list, through the module's index: a
// name looked up for each member of a large import would otherwise walk all
// the module's classes each time.
template <class T> T* FirstIndexed(ModuleTypeIndex& index, ModuleTypeIndex::List list, const CString& name)
{
    // The cast relies on the caller: T has to be the type that the index files under the given
    // list. The index answers a vector even for an unknown name, so only emptiness is tested.
    const std::vector<QLMType*>& named = index.Find(list, name);
    return named.empty() ? nullptr : static_cast<T*>(named.front());
}

template <class T> CArray<T*, T*>* AllIndexed(ModuleTypeIndex& index, ModuleTypeIndex::List list, const CString& name)
{
    // No match gives an empty array, not a null pointer. In both cases the caller has to free it.
    auto* found = new CArray<T*, T*>;
    for (QLMType* type : index.Find(list, name))
        found->Add(static_cast<T*>(type));
    return found;
}
} // namespace

QLMDummyType* QLMBasicModule::FindDummyTypeByName(const CString& name)
{
    return FirstIndexed<QLMDummyType>(m_typeIndex, ModuleTypeIndex::Dummy, name);
}

QLMStandardType* QLMBasicModule::FindStandardTypeByName(const CString& name)
{
    return FirstIndexed<QLMStandardType>(m_typeIndex, ModuleTypeIndex::Standard, name);
}

QLMStandardTypeArray* QLMBasicModule::FindStandardTypesByName(const CString& name)
{
    return AllIndexed<QLMStandardType>(m_typeIndex, ModuleTypeIndex::Standard, name);
}

QLMClass* QLMBasicModule::FindClassByName(const CString& name)
{
    return FirstIndexed<QLMClass>(m_typeIndex, ModuleTypeIndex::Class, name);
}

QLMClassArray* QLMBasicModule::FindClassesByName(const CString& name)
{
    return AllIndexed<QLMClass>(m_typeIndex, ModuleTypeIndex::Class, name);
}

QLMDummyType* QLMBasicModule::CreateDummyType(const CString& name)
{
    auto* type = static_cast<QLMDummyType*>(NewDummyType(name));
    if (type != nullptr)
        AddDummyType(type);
    return type;
}

// A kind other than 0 makes a template class, and an empty name is replaced by the next free
// default name. The class starts with a destructor and one constructor, both typed with the
// undefined type.
QLMClass* QLMBasicModule::CreateClass(int kind, const CString& name)
{
    const CString className = name.IsEmpty() ? MakeDefaultTypeName() : name;
    QLMClass* cls = kind != 0 ? static_cast<QLMClass*>(new QLMTemplateClass(className, CString(), this))
                              : new QLMSimpleClass(className, CString(), this);
    QLMType* undefined = GetUndefinedType();
    auto* destructor = new QLMMethod("~", CString(), cls);
    destructor->SetType(undefined);
    cls->SetDestructor(destructor);
    auto* constructor = new QLMMethod(CString(), CString(), cls);
    constructor->SetType(undefined);
    cls->AddConstructor(constructor);
    // The class is listed and indexed before its two methods are registered. AddClass does no
    // registration of its own, and the calls below cover only the methods.
    AddClass(cls);
    RegisterWithCurrentProject(destructor);
    RegisterWithCurrentProject(constructor);
    return cls;
}

QLMSimpleClass* QLMBasicModule::CreateAppFrameworkClass()
{
    // The class is made by name, because a program may have been built without it; CreateObject
    // then answers null and so does this method.
    CObject* made = CRuntimeClass::CreateObject("QLMAppFrameworkClass");
    auto* cls = dynamic_cast<QLMSimpleClass*>(made);
    if (cls == nullptr || !IsKindOfClassName(cls, "QLMAppFrameworkClass"))
    {
        // The object is deleted through the pointer first received, since cls is null when the
        // cast failed. Deleting a null pointer does nothing.
        delete made;
        return nullptr;
    }
    // An object made by name has gone through its default constructor, so name and owner are set
    // afterwards. The name has to come before the top state, which copies it.
    cls->SetName(MakeDefaultTypeName());
    cls->SetOwner(this);
    // A framework class starts with its chart: the top state, named like the
    // class, and its first region (registered as it is made).
    auto* top = new QLMConcreteState(cls->GetName(), CString(), cls);
    cls->SetTopState(top);
    top->AddNewRegion();
    QLMType* undefined = GetUndefinedType();
    auto* destructor = new QLMMethod("~", CString(), cls);
    destructor->SetType(undefined);
    cls->SetDestructor(destructor);
    auto* constructor = new QLMMethod(CString(), CString(), cls);
    constructor->SetType(undefined);
    cls->AddConstructor(constructor);
    AddAppFrameworkClass(cls);
    RegisterWithCurrentProject(destructor);
    RegisterWithCurrentProject(constructor);
    RegisterWithCurrentProject(top);
    return cls;
}

QLMStandardType* QLMBasicModule::CreateEnumeratedType()
{
    auto* type = new QLMEnumeratedType(MakeDefaultEnumeratedTypeName(), CString(), this);
    type->SetLibraryFlag(FALSE);
    AddStandardType(type);
    return type;
}

QLMStandardType* QLMBasicModule::CreateSubdomainType()
{
    auto* type = new QLMSubdomainType(MakeDefaultSubdomainTypeName(), CString(), this);
    type->SetLibraryFlag(FALSE);
    AddStandardType(type);
    return type;
}

namespace
{
// The prefix and the lowest number from 1 that no type name of the
// project's modules carries after it.
CString FirstFreeTypeName(QLMProjectEntity* entity, const char* prefix)
{
    // The number is free across all the modules collected from the root, not just in this one.
    // With Type1 and Type3 taken, the prefix "Type" gives Type2. Without a project nothing can be
    // compared and the number is 1.
    std::vector<QLMBasicModule*> modules;
    QLMProject* project = entity->GetProject();
    moduletree::CollectBasicModules(project != nullptr ? project->GetRootModule() : nullptr, modules);
    CString name;
    if (project != nullptr)
        name.Format("%s%d", prefix, project->GetTypeNumbers().LowestFree(modules, prefix));
    else
        name.Format("%s1", prefix);
    return name;
}
} // namespace

CString QLMBasicModule::MakeDefaultTypeName()
{
    return FirstFreeTypeName(this, "Type");
}

CString QLMBasicModule::MakeDefaultEnumeratedTypeName()
{
    return FirstFreeTypeName(this, "EType");
}

CString QLMBasicModule::MakeDefaultSubdomainTypeName()
{
    return FirstFreeTypeName(this, "SType");
}

// ---- module uses and the cycle check ------------------------------------------

CString QLMBasicModule::MakeDefaultRelationName()
{
    // Type relations and association constraints share one set of default names, so a name is free
    // only if neither list has it. Unlike the type names, this looks at this module alone.
    return moduletree::FirstFreeRelationName(
        [this](const CString& name)
        { return FindTypeRelationByName(name) != nullptr || FindAssociationConstraintByName(name) != nullptr; });
}

// A composed module counts as used as soon as one of its submodules does, at any depth. For
// another module, one type relation of this module whose target it directly owns is enough.
BOOL QLMBasicModule::UsesModule(QLMModule* module)
{
    if (module != nullptr && module->GetClassName() == "QLMComposedModule")
    {
        QLMModuleArray& subModules = static_cast<QLMComposedModule*>(module)->GetSubModules();
        for (int i = 0; i < subModules.GetSize(); ++i)
        {
            if (UsesModule(subModules[i]))
                return TRUE;
        }
        return FALSE;
    }
    for (int i = 0; i < m_typeRelations.GetSize(); ++i)
    {
        QLMDiagramEntity* target = m_typeRelations[i]->GetTarget();
        if (target != nullptr && target->GetOwner() == module)
            return TRUE;
    }
    return FALSE;
}

// Looks at containment by value between classes, not at the type relations that UsesModule reads.
// Passing this module itself answers FALSE, so in a composed module that includes this one, only
// the other submodules can count.
BOOL QLMBasicModule::DependsOn(QLMModule* module)
{
    if (module == this || module == nullptr)
        return FALSE;
    if (module->GetClassName() == "QLMComposedModule")
    {
        QLMModuleArray& subModules = static_cast<QLMComposedModule*>(module)->GetSubModules();
        for (int i = 0; i < subModules.GetSize(); ++i)
        {
            if (DependsOn(subModules[i]))
                return TRUE;
        }
        return FALSE;
    }
    if (!module->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
        return FALSE;
    CArray<QLMClass*, QLMClass*>& others = static_cast<QLMBasicModule*>(module)->GetClasses();
    // Each class is compared with each class of the other module until the first hit, so 20
    // classes against 30 can take 600 calls.
    for (int i = 0; i < m_classes.GetSize(); ++i)
    {
        for (int j = 0; j < others.GetSize(); ++j)
        {
            if (m_classes[i]->ContainsByValue(others[j]))
                return TRUE;
        }
    }
    return FALSE;
}

// Sorts a copy of the class list. On success the sorted order replaces that of m_classes; on a
// cycle m_classes keeps its order and the copy supplies the classes named in the report.
void QLMBasicModule::CheckCycles(SCheckResultArray& report)
{
    QLMClassArray ordered;
    ordered.Copy(m_classes);
    // The same order as DependencySort with ContainsByValue, from each class's own lists.
    std::vector<QLMType*> types;
    if (DependencySortBy(ordered,
                         [&types](QLMClass* a, std::vector<QLMClass*>& out)
                         {
                             // The vector is shared between calls to save allocations, and
                             // AppendContainedTypes adds to what is there. Without clearing, a
                             // class would inherit the dependencies of the one before.
                             types.clear();
                             a->AppendContainedTypes(types);
                             for (QLMType* type : types)
                             {
                                 // Contained types that are not classes take no part in the sort.
                                 if (auto* cls = dynamic_cast<QLMClass*>(type))
                                     out.push_back(cls);
                             }
                         }))
    {
        m_classes.Copy(ordered);
        // A lookup answers the first class of a name, and after sorting that may be a different
        // one, so the index cannot be kept.
        m_typeIndex.Invalidate();
    }
    else
        moduletree::ReportCycle(report, GetProject(),
                    "There are one or more cycles in the expanded client relationship possibly involving the classes:",
                    ordered);
}

// List and index are changed together here and in the add and remove methods below. An entry added
// to the list alone would leave the index out of step.
void QLMBasicModule::AddDummyType(QLMDummyType* type)
{
    m_dummyTypes.Add(type);
    m_typeIndex.Added(ModuleTypeIndex::Dummy, type);
}

void QLMBasicModule::RemoveDummyType(QLMDummyType* type)
{
    OwnedList::RemoveEvery(m_dummyTypes, type);
    m_typeIndex.Removed(ModuleTypeIndex::Dummy, type);
}

void QLMBasicModule::AddStandardType(QLMStandardType* type)
{
    m_standardTypes.Add(type);
    m_typeIndex.Added(ModuleTypeIndex::Standard, type);
}

void QLMBasicModule::RemoveStandardType(QLMStandardType* type)
{
    OwnedList::RemoveEvery(m_standardTypes, type);
    m_typeIndex.Removed(ModuleTypeIndex::Standard, type);
}

void QLMBasicModule::AddClass(QLMClass* cls)
{
    m_classes.Add(cls);
    m_typeIndex.Added(ModuleTypeIndex::Class, cls);
}

void QLMBasicModule::RemoveClass(QLMClass* cls)
{
    OwnedList::RemoveEvery(m_classes, cls);
    m_typeIndex.Removed(ModuleTypeIndex::Class, cls);
}

void QLMBasicModule::AddInstantiatedClass(QLMInstantiatedClass* cls)
{
    m_instantiatedClasses.Add(cls);
    InstantiationIndex& index = m_instantiationIndex;
    // An index that is not built needs no upkeep, since InstantiationsOf fills it from the list
    // when it is next asked.
    if (!index.built)
        return;
    // A null entry is counted but not filed, because the size is compared with the length of the
    // whole list.
    ++index.size;
    if (cls != nullptr)
        index.byTemplate[cls->GetTemplateClass()].push_back(cls);
}

void QLMBasicModule::RemoveInstantiatedClass(QLMInstantiatedClass* cls)
{
    const int before = m_instantiatedClasses.GetSize();
    OwnedList::RemoveEvery(m_instantiatedClasses, cls);
    InstantiationIndex& index = m_instantiationIndex;
    // The index is patched only while its generation is current. After a rebinding the class may
    // be filed under a template other than the one it names now, and a stale pointer could stay
    // behind, so the index is given up and built again on demand.
    if (!index.built || cls == nullptr || index.generation != QLMInstantiatedClass::BindingGeneration())
    {
        index.built = false;
        return;
    }
    auto filed = index.byTemplate.find(cls->GetTemplateClass());
    if (filed != index.byTemplate.end())
        filed->second.erase(std::remove(filed->second.begin(), filed->second.end(), cls), filed->second.end());
    // Subtracts what really left the list: if it shrinks from 5 entries to 3, the size drops by 2,
    // and an entry that was not listed changes nothing.
    index.size -= before - m_instantiatedClasses.GetSize();
}

// The answer points into the index, so it must not be kept across a call that adds, removes or
// rebinds instantiations. Null means that nothing was filed for the template, but after removals
// the vector can also be empty, so callers have to allow for both.
const std::vector<QLMInstantiatedClass*>* QLMBasicModule::InstantiationsOf(QLMTemplateClass* templateClass)
{
    InstantiationIndex& index = m_instantiationIndex;
    // Three things force a rebuild: no index yet, a list whose length changed without the index
    // being told, and a template binding changed since the last build.
    if (!index.built || index.size != m_instantiatedClasses.GetSize() ||
        index.generation != QLMInstantiatedClass::BindingGeneration())
    {
        index.byTemplate.clear();
        for (int i = 0; i < m_instantiatedClasses.GetSize(); ++i)
            if (m_instantiatedClasses[i] != nullptr)
                index.byTemplate[m_instantiatedClasses[i]->GetTemplateClass()].push_back(m_instantiatedClasses[i]);
        index.size = m_instantiatedClasses.GetSize();
        index.generation = QLMInstantiatedClass::BindingGeneration();
        index.built = true;
    }
    auto found = index.byTemplate.find(templateClass);
    return found != index.byTemplate.end() ? &found->second : nullptr;
}

void QLMBasicModule::RemoveTypeRelation(QLMTypeRelation* relation)
{
    OwnedList::RemoveEvery(m_typeRelations, relation);
}

QLMTypeRelation* QLMBasicModule::FindTypeRelationByName(const CString& name)
{
    return OwnedList::FindByName(m_typeRelations, name);
}

void QLMBasicModule::RemoveAssociationConstraint(QLMAssociationConstraint* constraint)
{
    OwnedList::RemoveEvery(m_associationConstraints, constraint);
}

QLMAssociationConstraint* QLMBasicModule::FindAssociationConstraintByName(const CString& name)
{
    return OwnedList::FindByName(m_associationConstraints, name);
}

void QLMBasicModule::RemoveAssociationClass(QLMAssociationClass* link)
{
    OwnedList::RemoveEvery(m_associationClasses, link);
}

QLMAssociationClass* QLMBasicModule::FindAssociationClassLink(QLMProjectEntity* entity)
{
    // Only associations and simple classes are looked up, so other entities are turned away before
    // the walk. The entity may be either end of the link, and the first link found is returned.
    if (entity == nullptr || !(entity->IsA("QLMAssociation") || entity->IsKindOf(RUNTIME_CLASS(QLMSimpleClass))))
        return nullptr;
    for (int i = 0; i < m_associationClasses.GetSize(); ++i)
    {
        QLMAssociationClass* link = m_associationClasses[i];
        if (static_cast<QLMProjectEntity*>(link->GetSource()) == entity ||
            static_cast<QLMProjectEntity*>(link->GetTarget()) == entity)
            return link;
    }
    return nullptr;
}

// ---- template instantiation ------------------------------------------------------

QLMRelationResult<QLMGenericDerivation> QLMBasicModule::InstantiateTemplate(QLMTemplateClass* templateClass)
{
    // Builds the instantiation and its derivation, and links them, without registering them with
    // the project; InstantiateTemplateRegistered adds that. For a null template the result is
    // returned as constructed and nothing is created.
    QLMRelationResult<QLMGenericDerivation> result;
    if (templateClass == nullptr)
        return result;
    auto* instantiation = new QLMInstantiatedClass(MakeDefaultTypeName(), CString(), this);
    auto* derivation = new QLMGenericDerivation(CString(), CString(), this);
    result.use = GetOrCreateModuleUse(this, templateClass->GetOwner());
    // Both ends are set before the derivation is put into the module's list and into the relations
    // of the two classes.
    derivation->SetSource(instantiation);
    derivation->SetTarget(templateClass);
    AddTypeRelation(derivation);
    instantiation->AddRelation(derivation);
    templateClass->AddRelation(derivation);
    // The template has to be set before AddInstantiatedClass, which files the instantiation under
    // its template when the index is built.
    instantiation->SetTemplateClass(templateClass);
    AddInstantiatedClass(instantiation);
    instantiation->UpdateActualArguments(-1);
    result.relation = derivation;
    return result;
}

QLMInstantiatedClass* QLMBasicModule::InstantiateTemplateRegistered(QLMTemplateClass* templateClass)
{
    QLMRelationResult<QLMGenericDerivation> made = InstantiateTemplate(templateClass);
    // The result carries only the derivation and the module use, so the instantiation is fetched
    // back as the source of the derivation. A null template ends here with null.
    auto* instantiation =
        made.relation != nullptr ? dynamic_cast<QLMInstantiatedClass*>(made.relation->GetSource()) : nullptr;
    if (instantiation == nullptr)
        return nullptr;
    // Without a project the instantiation is still returned, but unregistered. The module use may
    // have existed before, and then it has an id and must not be registered again.
    if (QLMProject* project = GetProject())
    {
        project->RegisterEntity(instantiation);
        project->RegisterEntity(made.relation);
        if (made.use != nullptr && made.use->GetId() == 0)
            project->RegisterEntity(made.use);
    }
    return instantiation;
}

QLMInstantiatedClass* QLMBasicModule::FindInstantiation(QLMTemplateClass* templateClass, QLMTypeArray& arguments)
{
    const std::vector<QLMInstantiatedClass*>* bound = InstantiationsOf(templateClass);
    if (bound == nullptr)
        return nullptr;
    for (QLMInstantiatedClass* candidate : *bound)
    {
        QLMTypeArray& actual = candidate->GetActualArguments();
        // Arguments are compared by identity and only as far as the caller gives them: actual
        // arguments A, B, C match a request for A, B but not for B, A. The size test also keeps
        // the index j within the actual arguments. An empty request matches the first candidate.
        bool same = actual.GetSize() >= arguments.GetSize();
        for (int j = 0; same && j < int(arguments.GetSize()); ++j)
            same = actual[j] == arguments[j];
        if (same)
            return candidate;
    }
    return nullptr;
}

void QLMBasicModule::RefreshInstantiations()
{
    // The labels dropped are not only those of this module, so the call is saved when it has no
    // instantiations.
    if (m_instantiatedClasses.GetSize() > 0)
        QLMInheritableType::InvalidateAllAncestorLabels();
}

void QLMBasicModule::RefreshInstantiationsBelow(QLMModule* module)
{
    // Every type's labels go at once, the instantiations' among them: no walk.
    if (module != nullptr)
        QLMInheritableType::InvalidateAllAncestorLabels();
}
