#include "quilma/kernel/QLMModule.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/DependencySort.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMSubdomainType.h"
#include "quilma/kernel/QLMTypeRelation.h"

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
        WriteObjectList(ar, m_moduleUses);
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
    ReadObjectList(ar, m_moduleUses, RUNTIME_CLASS(QLMModuleUse), true);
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
    for (int i = 0; i < m_moduleUses.GetSize(); ++i)
        RegisterLoaded(m_moduleUses[i]);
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
    for (int n = 1;; ++n)
    {
        CString name;
        name.Format("Module%d", n);
        if (FindSubModuleByName(name) == nullptr)
            return name;
    }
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
        if (SchemaAtLeast(GetSchema(), 2))
            ReadObjectList(ar, m_associationClasses, RUNTIME_CLASS(QLMAssociationClass), true);
    }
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
    for (int i = 0; i < m_typeRelations.GetSize(); ++i)
        RegisterLoaded(m_typeRelations[i]);
    for (int i = 0; i < m_associationConstraints.GetSize(); ++i)
        RegisterLoaded(m_associationConstraints[i]);
}

void QLMBasicModule::ForgetEntity(QLMProjectEntity* entity)
{
    for (int i = m_classes.GetSize() - 1; i >= 0; --i)
    {
        if (static_cast<QLMProjectEntity*>(m_classes[i]) == entity)
            m_classes.RemoveAt(i);
    }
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
CString FirstFreeTypeName(QLMProjectEntity* entity, const char* prefix)
{
    QLMProject* project = entity->GetProject();
    for (int n = 1;; ++n)
    {
        CString name;
        name.Format("%s%d", prefix, n);
        if (project == nullptr || project->FindType(name) == nullptr)
            return name;
    }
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

void IKernelCommands::QuitUsing(QLMModule* client, QLMKERNELID server)
{
    client->DecrementReference(server);
}

namespace
{
IKernelApplication* Application()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

template <class Find> CString FirstFreeRelationName(Find find)
{
    for (int n = 1;; ++n)
    {
        CString name;
        name.Format("Relation%d", n);
        if (!find(name))
            return name;
    }
}
} // namespace

QLMModuleUse* QLMModule::CreateModuleUse(QLMModule* server)
{
    if (server == nullptr)
        return nullptr;
    if (server->GetVisibility() == 0)
    {
        if (IKernelApplication* application = Application())
            application->ShowMessage("Module " + server->GetName() + " is an implementation module.");
        return nullptr;
    }
    QLMProjectEntity* owner = GetOwner();
    if (owner == nullptr || owner != server->GetOwner() || !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
        return nullptr;
    auto* composed = static_cast<QLMComposedModule*>(owner);
    CArray<QLMModuleUse*, QLMModuleUse*>& uses = composed->GetModuleUses();
    for (int i = 0; i < uses.GetSize(); ++i)
    {
        if (uses[i]->GetSource() == this && uses[i]->GetTarget() == server)
            return nullptr;
    }
    auto* use = new QLMModuleUse(CString(), CString(), composed);
    use->SetSource(this);
    use->SetTarget(server);
    AddRelation(use);
    server->AddRelation(use);
    composed->AddModuleUse(use);
    use->Rename(use->MakeDefaultName());
    return use;
}

QLMKERNELID QLMModule::RemoveModuleUseTo(QLMModule* server)
{
    QLMProjectEntity* owner = GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        ASSERT(owner != nullptr);
        return 0;
    }
    auto* composed = static_cast<QLMComposedModule*>(owner);
    CArray<QLMModuleUse*, QLMModuleUse*>& uses = composed->GetModuleUses();
    for (int i = uses.GetSize() - 1; i >= 0; --i)
    {
        QLMModuleUse* use = uses[i];
        if (use->GetSource() != this || use->GetTarget() != server)
            continue;
        RemoveRelation(use);
        if (server != nullptr)
            server->RemoveRelation(use);
        composed->RemoveModuleUse(use);
        return use->GetId();
    }
    AfxAssertFailedLine(__FILE__, __LINE__, "a use of the server");
    return 0;
}

QLMRelation* QLMModule::FindUseOf(QLMModule* server)
{
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < relations.GetSize(); ++i)
    {
        if (relations[i] != nullptr && relations[i]->GetTarget() == server)
            return relations[i];
    }
    return nullptr;
}

void QLMModule::AddReference(QLMKERNELID server)
{
    DWORD count = 0;
    m_referenceCounts.Lookup(server, count);
    m_referenceCounts.SetAt(server, count + 1);
}

BOOL QLMModule::HasReferencesTo(QLMKERNELID server)
{
    DWORD count = 0;
    return m_referenceCounts.Lookup(server, count) && count != 0;
}

BOOL QLMModule::ReleaseReference(QLMKERNELID server)
{
    DWORD count = 0;
    if (!m_referenceCounts.Lookup(server, count))
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr)
        commands->QuitUsing(this, server);
    else
        DecrementReference(server);
    return count == 1;
}

void QLMModule::DecrementReference(QLMKERNELID server)
{
    DWORD count = 0;
    if (!m_referenceCounts.Lookup(server, count))
        return;
    if (count <= 1)
        m_referenceCounts.RemoveKey(server);
    else
        m_referenceCounts.SetAt(server, count - 1);
}

QLMModuleUse* QLMComposedModule::FindModuleUseByName(const CString& name)
{
    return OwnedList::FindByName(m_moduleUses, name);
}

CString QLMComposedModule::MakeDefaultRelationName()
{
    return FirstFreeRelationName([this](const CString& name) { return FindModuleUseByName(name) != nullptr; });
}

BOOL QLMComposedModule::UsesModule(QLMModule* module)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr && m_subModules[i]->UsesModule(module))
            return TRUE;
    }
    return FALSE;
}

BOOL QLMComposedModule::DependsOn(QLMModule* module)
{
    if (module == this)
        return FALSE;
    return UsesModule(module);
}

namespace
{
// The warning of a cycle and one line per element left over.
template <class T>
void ReportCycle(SCheckResultArray& report, QLMProject* project, const char* text, CArray<T*, T*>& left)
{
    report.Add(SCheckResult(SCheckResult::kindWarning, text, 0, 0));
    if (project != nullptr)
        project->SetValue1(0);
    for (int i = 0; i < left.GetSize(); ++i)
        report.Add(SCheckResult(SCheckResult::kindText, "     " + left[i]->GetName(), 0, left[i]->GetId()));
}
} // namespace

void QLMComposedModule::CheckCycles(SCheckResultArray& report)
{
    QLMModuleArray ordered;
    ordered.Copy(m_subModules);
    if (DependencySort(ordered, +[](QLMModule* a, QLMModule* b) { return a->DependsOn(b) != FALSE; }))
        m_subModules.Copy(ordered);
    else
        ReportCycle(report, GetProject(),
                    "There are one or more cycles in the expanded client relationship possibly involving the modules:",
                    ordered);
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->CheckCycles(report);
    }
}

void QLMComposedModule::PropagateCheckHook(int value)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->PropagateCheckHook(value);
    }
}

CString QLMBasicModule::MakeDefaultRelationName()
{
    return FirstFreeRelationName(
        [this](const CString& name)
        { return FindTypeRelationByName(name) != nullptr || FindAssociationConstraintByName(name) != nullptr; });
}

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

void QLMBasicModule::CheckCycles(SCheckResultArray& report)
{
    QLMClassArray ordered;
    ordered.Copy(m_classes);
    if (DependencySort(ordered, +[](QLMClass* a, QLMClass* b) { return a->ContainsByValue(b) != FALSE; }))
        m_classes.Copy(ordered);
    else
        ReportCycle(report, GetProject(),
                    "There are one or more cycles in the expanded client relationship possibly involving the classes:",
                    ordered);
}

void QLMBasicModule::RemoveInstantiatedClass(QLMInstantiatedClass* cls)
{
    RemoveEvery(m_instantiatedClasses, cls);
}

void QLMBasicModule::RemoveTypeRelation(QLMTypeRelation* relation)
{
    RemoveEvery(m_typeRelations, relation);
}

QLMTypeRelation* QLMBasicModule::FindTypeRelationByName(const CString& name)
{
    return OwnedList::FindByName(m_typeRelations, name);
}

void QLMBasicModule::RemoveAssociationConstraint(QLMAssociationConstraint* constraint)
{
    RemoveEvery(m_associationConstraints, constraint);
}

QLMAssociationConstraint* QLMBasicModule::FindAssociationConstraintByName(const CString& name)
{
    return OwnedList::FindByName(m_associationConstraints, name);
}

void QLMBasicModule::RemoveAssociationClass(QLMAssociationClass* link)
{
    RemoveEvery(m_associationClasses, link);
}

QLMAssociationClass* QLMBasicModule::FindAssociationClassLink(QLMProjectEntity* entity)
{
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
