#include "quilma/kernel/QLMModule.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMSubdomainType.h"

#include <memory>

IMPLEMENT_RUNTIMECLASS(QLMModule, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37, nullptr)
IMPLEMENT_SERIAL(QLMComposedModule, QLMModule, VERSIONABLE_SCHEMA | 37)
IMPLEMENT_SERIAL(QLMBasicModule, QLMModule, VERSIONABLE_SCHEMA | 37)

namespace
{

template <class T> void FreeAllOf(CArray<T*, T*>& list)
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    while (list.GetSize() > 0)
    {
        T* element = list[list.GetSize() - 1];
        list.RemoveAt(list.GetSize() - 1);
        collector->Free(element);
    }
}

template <class T> void RemoveEvery(CArray<T*, T*>& list, T* element)
{
    for (int i = list.GetSize() - 1; i >= 0; --i)
    {
        if (list[i] == element)
            list.RemoveAt(i);
    }
}

CString DescriptionLines(const CStringArray& names)
{
    if (names.GetSize() == 0)
        return "\tnone\r\n";
    CString text;
    for (int i = 0; i < int(names.GetSize()); ++i)
        text += "\t" + names[i] + "\r\n";
    return text;
}

QLMKERNELID RegisterWithCurrentProject(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    ASSERT(project != nullptr);
    return project != nullptr ? project->RegisterEntity(entity) : 0;
}

} // namespace

// ---- QLMModule -----------------------------------------------------------------

QLMModule::QLMModule(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

QLMModule::~QLMModule()
{
    if (m_useCaseModule != nullptr)
    {
        QLMUseCaseModule* model = m_useCaseModule;
        m_useCaseModule = nullptr;
        GarbageCollector::GetInstance()->Free(model);
    }
}

CString QLMModule::GetClassName()
{
    return "QLMModule";
}

BOOL QLMModule::IsA(const CString& className)
{
    return className == "QLMModule" || QLMDiagramEntity::IsA(className);
}

CString QLMModule::GetPropertiesTitle()
{
    return "Module properties";
}

BOOL QLMModule::Rename(const CString& name)
{
    if (name == "BasicTypes" || name == "CollectionTypes")
        return FALSE;
    if (!IsCppIdentifier(name))
        return FALSE;
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && !owner->IsA("QLMProject") && owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        QLMModule* sibling = static_cast<QLMComposedModule*>(owner)->FindSubModuleByName(name);
        if (sibling != nullptr && sibling != this)
            return FALSE;
    }
    SetName(name);
    return TRUE;
}

bool QLMModule::Accept(Visitor* visitor)
{
    return AcceptModulePart(visitor);
}

bool QLMModule::AcceptModulePart(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitModule(this);
}

int QLMModule::ReleaseContents()
{
    if (!IsEmpty())
        return 0;
    if (m_useCaseModule != nullptr)
    {
        QLMUseCaseModule* model = m_useCaseModule;
        m_useCaseModule = nullptr;
        GarbageCollector::GetInstance()->Free(model);
    }
    // Object scenarios delete themselves with their class.
    m_scenarios.RemoveAll();
    QLMRelationArray& relations = GetRelations();
    const int count = relations.GetSize();
    for (int i = 0; i < count && relations.GetSize() > 0; ++i)
    {
        QLMRelation* first = relations[0];
        if (first != nullptr)
            first->Delete();
        // A relation that did not take itself off is not deleted a second time.
        if (relations.GetSize() > 0 && relations[0] == first)
            relations.RemoveAt(0);
    }
    relations.RemoveAll();
    return 1;
}

void QLMModule::RemoveObjectScenario(QLMObjectScenario* scenario)
{
    RemoveEvery(m_scenarios, scenario);
}

void QLMModule::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_visibility);
        ar << m_headerPath;
        SerializeUnavailableObject(ar, m_useCaseModule);
        m_systemIncludes.Serialize(ar);
        m_userIncludes.Serialize(ar);
        SerializeUnavailableList(ar, m_scenarios);
        return;
    }
    LONG visibility = 1;
    ar >> visibility;
    m_visibility = visibility;
    ar >> m_headerPath;
    if (SchemaAtLeast(GetSchema(), 4))
        SerializeUnavailableObject(ar, m_useCaseModule);
    if (!m_headerPath.IsEmpty())
    {
        QLMProject* project = GetProject();
        QLMKernelInterface* kernel = GetKernelInterface();
        IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
        if (application != nullptr && (project == nullptr || project->GetName() != "UMLPredefinedTypes"))
            application->ReportHeaderFile(m_headerPath, this);
    }
    if (SchemaAtLeast(GetSchema(), 14))
    {
        m_systemIncludes.Serialize(ar);
        m_userIncludes.Serialize(ar);
    }
    SerializeUnavailableList(ar, m_scenarios);
}

void QLMModule::NotifyEntityRemoved(QLMProjectEntity* entity)
{
    QLMModule::ForgetReferences(entity);
}

void QLMModule::ForgetReferences(QLMProjectEntity*)
{
    // The object scenarios and the use-case model forget the entity with their classes.
}

void QLMModule::RebindUndefinedTypes()
{
    // The use-case model rebinds with its class.
}

void QLMModule::RegisterLoadedContents()
{
    // Object scenarios and the use-case model register theirs with their classes.
}

void QLMModule::RegisterLoaded(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    if (QLMProject* project = entity->GetProject())
        project->RegisterOldEntity(entity);
}

CString QLMModule::GetUserIncludesText()
{
    CString text = "\n//User requested files\n";
    for (int i = 0; i < m_systemIncludes.GetSize(); ++i)
        text += "#include <" + m_systemIncludes[i] + ">\n";
    for (int i = 0; i < m_userIncludes.GetSize(); ++i)
        text += "#include \"" + m_userIncludes[i] + "\"\n";
    if (m_systemIncludes.GetSize() == 0 && m_userIncludes.GetSize() == 0)
        text += "//none\n";
    return text;
}

// ---- QLMComposedModule ---------------------------------------------------------

QLMComposedModule::QLMComposedModule(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMModule(name, description, owner)
{
    m_moduleDiagram.SetOwner(this);
    EnableAutomation();
}

QLMComposedModule::~QLMComposedModule()
{
    FreeAllOf(m_subModules);
    FreeAllOf(m_moduleUses);
}

CString QLMComposedModule::GetClassName()
{
    return "QLMComposedModule";
}

BOOL QLMComposedModule::IsA(const CString& className)
{
    return className == "QLMComposedModule" || QLMModule::IsA(className);
}

QLMIdArray* QLMComposedModule::GetContents()
{
    auto* ids = new QLMIdArray;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
        ids->Add(m_subModules[i] != nullptr ? m_subModules[i]->GetId() : 0);
    return ids;
}

bool QLMComposedModule::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitComposedModule(this);
}

void QLMComposedModule::Serialize(CArchive& ar)
{
    QLMModule::Serialize(ar);
    if (ar.IsStoring())
    {
        m_moduleDiagram.Serialize(ar);
        ar << DWORD(m_subModules.GetSize());
        for (int i = 0; i < m_subModules.GetSize(); ++i)
            ar.WriteObject(m_subModules[i]);
        SerializeUnavailableList(ar, m_moduleUses);
        return;
    }
    if (SchemaAtLeast(GetSchema(), 17))
        m_moduleDiagram.SerializeWithSchema(ar, GetSchema());
    DWORD count = 0;
    ar >> count;
    m_subModules.RemoveAll();
    // One reference at a time: a count the file cannot hold ends at its end.
    for (DWORD i = 0; i < count; ++i)
        m_subModules.Add(static_cast<QLMModule*>(ar.ReadObject(RUNTIME_CLASS(QLMModule))));
    SerializeUnavailableList(ar, m_moduleUses);
}

void QLMComposedModule::RegisterLoadedContents()
{
    QLMModule::RegisterLoadedContents();
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        QLMModule* module = m_subModules[i];
        if (module == nullptr)
            continue;
        RegisterLoaded(module);
        module->RegisterLoadedContents();
    }
}

void QLMComposedModule::NotifyEntityRemoved(QLMProjectEntity* entity)
{
    QLMModule::ForgetReferences(entity);
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->NotifyEntityRemoved(entity);
    }
}

void QLMComposedModule::ForgetReferences(QLMProjectEntity* entity)
{
    QLMModule::ForgetReferences(entity);
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->ForgetReferences(entity);
    }
}

void QLMComposedModule::RebindUndefinedTypes()
{
    QLMModule::RebindUndefinedTypes();
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->RebindUndefinedTypes();
    }
}

void QLMComposedModule::RemoveSubModule(QLMModule* module)
{
    RemoveEvery(m_subModules, module);
}

QLMModule* QLMComposedModule::FindSubModuleByName(const CString& name)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr && m_subModules[i]->GetName() == name)
            return m_subModules[i];
    }
    return nullptr;
}

QLMModuleArray* QLMComposedModule::FindSubModulesByName(const CString& name)
{
    auto* found = new QLMModuleArray;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr && m_subModules[i]->GetName() == name)
            found->Add(m_subModules[i]);
    }
    return found;
}

void QLMComposedModule::RemoveModuleUse(QLMModuleUse* use)
{
    RemoveEvery(m_moduleUses, use);
}

CString QLMComposedModule::MakeDefaultModuleName()
{
    NumberedNames names("Module");
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            names.Use(m_subModules[i]->GetName());
    }
    return names.Next();
}

QLMModule* QLMComposedModule::CreateSubModule(int composed)
{
    const CString name = MakeDefaultModuleName();
    if (FindSubModuleByName(name) != nullptr)
        return nullptr;
    QLMModule* module = nullptr;
    if (composed != 0)
        module = new QLMComposedModule(name, CString(), this);
    else
        module = new QLMBasicModule(name, CString(), this);
    AddSubModule(module);
    return module;
}

QLMKERNELID QLMComposedModule::RegisterDiagramEntity()
{
    if (m_moduleDiagram.GetId() != 0)
        return m_moduleDiagram.GetId();
    m_moduleDiagram.SetOwner(this);
    return RegisterWithCurrentProject(&m_moduleDiagram);
}

// ---- QLMBasicModule ------------------------------------------------------------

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
        ReadObjectList(ar, m_standardTypes, RUNTIME_CLASS(QLMStandardType), true);
        ReadObjectList(ar, m_classes, RUNTIME_CLASS(QLMClass), true);
    }
    SerializeUnavailableList(ar, m_instantiatedClasses);
    SerializeUnavailableList(ar, m_typeRelations);
    SerializeUnavailableList(ar, m_associationConstraints);
    if (ar.IsStoring() || SchemaAtLeast(GetSchema(), 2))
        SerializeUnavailableList(ar, m_associationClasses);
    if (ar.IsStoring() || SchemaAtLeast(GetSchema(), 3))
        SerializeUnavailableList(ar, m_appFrameworkClasses);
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
    if (m_classDiagram.GetId() != 0)
        return m_classDiagram.GetId();
    m_classDiagram.SetOwner(this);
    return RegisterWithCurrentProject(&m_classDiagram);
}

// ---- descriptions, lookups, creation ---------------------------------------------

BOOL QLMModule::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteModule(this);
    return 1;
}

CString QLMModule::GetDescriptionHead(const char* kind)
{
    CString text = CString("Module type: ") + kind + "\r\n";
    QLMProjectEntity* owner = GetOwner();
    text += "Owner module: " + (owner != nullptr ? owner->GetName() : CString()) + "\r\n";
    CStringArray uses;
    CStringArray users;
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        if (relation == nullptr)
            continue;
        if (relation->GetSource() == this && relation->GetTarget() != nullptr)
            uses.Add(relation->GetTarget()->GetName());
        if (relation->GetTarget() == this && relation->GetSource() != nullptr)
            users.Add(relation->GetSource()->GetName());
    }
    text += "Uses: \r\n" + DescriptionLines(uses);
    text += "Used by: \r\n" + DescriptionLines(users);
    return text;
}

QLMType* QLMComposedModule::FindType(const CString& name)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] == nullptr)
            continue;
        if (QLMType* type = m_subModules[i]->FindType(name))
            return type;
    }
    return nullptr;
}

CString QLMComposedModule::GetDescriptionText()
{
    CStringArray names;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
        names.Add(m_subModules[i]->GetName());
    return GetDescriptionHead("composed") + "Contained modules\r\n" + DescriptionLines(names);
}

QLMClassArray* QLMComposedModule::GetConcreteClasses()
{
    auto* classes = new QLMClassArray;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        std::unique_ptr<QLMClassArray> part(m_subModules[i]->GetConcreteClasses());
        classes->Append(*part);
    }
    return classes;
}

CString QLMComposedModule::GetForwardDeclarationsText()
{
    QLMProject* project = GetProject();
    QLMBasicModule* predefined = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    CString text;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != predefined)
            text += m_subModules[i]->GetForwardDeclarationsText();
    }
    return text;
}

QLMIdArray* QLMBasicModule::GetContents()
{
    // Classes, then instantiated classes (which come with their class).
    auto* ids = new QLMIdArray;
    for (int i = 0; i < m_classes.GetSize(); ++i)
        ids->Add(m_classes[i]->GetId());
    return ids;
}

void QLMBasicModule::ForgetReferences(QLMProjectEntity* entity)
{
    QLMModule::ForgetReferences(entity);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        return;
    for (int i = 0; i < m_classes.GetSize(); ++i)
        m_classes[i]->ForgetType(static_cast<QLMType*>(entity));
    // Instantiated classes drop their references with their class.
}

void QLMBasicModule::RegisterLoadedContents()
{
    QLMModule::RegisterLoadedContents();
    for (int i = 0; i < m_standardTypes.GetSize(); ++i)
        RegisterLoaded(m_standardTypes[i]);
    for (int i = 0; i < m_classes.GetSize(); ++i)
        RegisterLoaded(m_classes[i]);
    // Instantiated classes, type relations and association constraints
    // register with their classes.
}

void QLMBasicModule::ForgetEntity(QLMProjectEntity* entity)
{
    for (int i = m_classes.GetSize() - 1; i >= 0; --i)
    {
        if (static_cast<QLMProjectEntity*>(m_classes[i]) == entity)
            m_classes.RemoveAt(i);
    }
    // Type relations and association constraints forget with their classes.
}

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
    CStringArray instantiated; // filled with the instantiated classes' labels with their class
    return GetDescriptionHead("basic") + "Defined standard types: \r\n" + DescriptionLines(standard) +
           "Defined classes: \r\n" + DescriptionLines(classes) + "Defined instantieted classes: \r\n" +
           DescriptionLines(instantiated);
}

QLMClassArray* QLMBasicModule::GetConcreteClasses()
{
    auto* classes = new QLMClassArray;
    for (int i = 0; i < m_classes.GetSize(); ++i)
    {
        if (m_classes[i]->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
            classes->Add(m_classes[i]);
    }
    return classes;
}

CString QLMBasicModule::GetForwardDeclarationsText()
{
    if (IsA("QLMLibraryCollector"))
        return CString();
    CString text;
    for (int i = 0; i < m_classes.GetSize(); ++i)
        text += "class " + m_classes[i]->GetName() + ";\n";
    return text;
}

QLMDummyType* QLMBasicModule::FindDummyTypeByName(const CString& name)
{
    return OwnedList::FindByName(m_dummyTypes, name);
}

QLMStandardType* QLMBasicModule::FindStandardTypeByName(const CString& name)
{
    return OwnedList::FindByName(m_standardTypes, name);
}

QLMStandardTypeArray* QLMBasicModule::FindStandardTypesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_standardTypes, name);
}

QLMClass* QLMBasicModule::FindClassByName(const CString& name)
{
    return OwnedList::FindByName(m_classes, name);
}

QLMClassArray* QLMBasicModule::FindClassesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_classes, name);
}

QLMDummyType* QLMBasicModule::CreateDummyType(const CString& name)
{
    auto* type = static_cast<QLMDummyType*>(NewDummyType(name));
    if (type != nullptr)
        AddDummyType(type);
    return type;
}

QLMClass* QLMBasicModule::CreateClass(int kind, const CString& name)
{
    if (kind != 0)
        return nullptr;
    auto* cls = new QLMSimpleClass(name.IsEmpty() ? MakeDefaultTypeName() : name, CString(), this);
    QLMType* undefined = GetUndefinedType();
    auto* destructor = new QLMMethod("~", CString(), cls);
    destructor->SetType(undefined);
    cls->SetDestructor(destructor);
    auto* constructor = new QLMMethod(CString(), CString(), cls);
    constructor->SetType(undefined);
    cls->AddConstructor(constructor);
    AddClass(cls);
    RegisterWithCurrentProject(destructor);
    RegisterWithCurrentProject(constructor);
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
// Every type name the project's type lookup would find: the classes, dummy
// types and standard types of every basic module of the tree.
void UseTypeNames(QLMModule* module, NumberedNames& names, int depth = 0)
{
    if (module == nullptr || depth > 1000)
        return;
    if (module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        QLMModuleArray& subModules = static_cast<QLMComposedModule*>(module)->GetSubModules();
        for (int i = 0; i < subModules.GetSize(); ++i)
            UseTypeNames(subModules[i], names, depth + 1);
        return;
    }
    auto* basic = static_cast<QLMBasicModule*>(module);
    for (int i = 0; i < basic->GetClasses().GetSize(); ++i)
        names.Use(basic->GetClasses()[i]->GetName());
    QLMDummyTypeArray& dummies = *basic->GetDummyTypes();
    for (int i = 0; i < dummies.GetSize(); ++i)
        names.Use(dummies[i]->GetName());
    for (int i = 0; i < basic->GetStandardTypes().GetSize(); ++i)
        names.Use(basic->GetStandardTypes()[i]->GetName());
}

CString FirstFreeTypeName(QLMProjectEntity* entity, const char* prefix)
{
    NumberedNames names(prefix);
    QLMProject* project = entity->GetProject();
    UseTypeNames(project != nullptr ? project->GetRootModule() : nullptr, names);
    return names.Next();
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
