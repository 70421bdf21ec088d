#pragma once
// The packages of the model: the abstract module, the module of modules and
// the module of types.
//
// Element classes of later steps (scenarios, use-case models, module uses,
// types, classes, relations) are listed here by pointer; their name lookups
// and archives join these lists with their classes. Until then a stored list
// of such elements must be empty.

#include "framework/core/Collections.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMModuleDiagram.h"

class QLMAssociationClass;
class QLMAssociationConstraint;
class QLMClass;
class QLMDummyType;
class QLMInstantiatedClass;
class QLMModule;
class QLMModuleUse;
class QLMObjectScenario;
class QLMSimpleClass;
class QLMStandardType;
class QLMType;
class QLMTypeRelation;
class QLMUseCaseModule;

using QLMModuleArray = CArray<QLMModule*, QLMModule*>;
using QLMClassArray = CArray<QLMClass*, QLMClass*>;
using QLMStandardTypeArray = CArray<QLMStandardType*, QLMStandardType*>;

class QLMModule : public QLMDiagramEntity
{
    DECLARE_DYNAMIC(QLMModule)
public:
    explicit QLMModule(const CString& name = CString(), const CString& description = CString(),
                       QLMProjectEntity* owner = nullptr);
    ~QLMModule() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    CString GetPropertiesTitle() override;
    // Not "BasicTypes" or "CollectionTypes", a C++ identifier, and no sibling's name.
    BOOL Rename(const CString& name) override;
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;

    virtual void SetVisibility(int visibility) { m_visibility = visibility; }
    virtual int GetVisibility() { return m_visibility; }
    virtual void AddObjectScenario(QLMObjectScenario* scenario) { m_scenarios.Add(scenario); }
    virtual void RemoveObjectScenario(QLMObjectScenario* scenario);
    virtual CArray<QLMObjectScenario*, QLMObjectScenario*>& GetObjectScenarios() { return m_scenarios; }
    virtual void SetUseCaseModule(QLMUseCaseModule* model) { m_useCaseModule = model; }
    virtual QLMUseCaseModule* GetUseCaseModule() { return m_useCaseModule; }
    virtual BOOL IsEmpty() = 0;
    // A type of that name anywhere in the module's subtree, or null.
    virtual QLMType* FindType(const CString& name) = 0;
    // The module's summary: kind, owner, uses and contents, lines ending "\r\n".
    virtual CString GetDescriptionText() = 0;
    // A new array (the caller deletes it): the simple classes (and, with
    // their class, the instantiated classes) of the subtree.
    virtual QLMClassArray* GetConcreteClasses() = 0;
    // The forward declarations of the classes for the generated header.
    virtual CString GetForwardDeclarationsText() = 0;
    // Hands the undoable module deletion to the command manager: 1, or 0 and
    // no change without one.
    BOOL Delete() override;
    // Model-wide notifications travel down the module tree: each module does
    // its own part, a composed module then passes them to its sub-modules.
    // Every module but the basic module that owns the entity forgets it.
    virtual void NotifyEntityRemoved(QLMProjectEntity* entity);
    // Drops the module's references to an entity about to go.
    virtual void ForgetReferences(QLMProjectEntity* entity);
    void RebindUndefinedTypes() override;
    // Registers, after a load, the entities read in the module's subtree.
    virtual void RegisterLoadedContents();
    // Writes the module's generated header (and what it contains) into the folder.
    virtual void GenerateCode(const CString& /*folder*/, CString& /*log*/) {}

    const CString& GetHeaderPath() const { return m_headerPath; }
    void SetHeaderPath(const CString& path) { m_headerPath = path; }
    CStringArray& GetSystemIncludes() { return m_systemIncludes; }
    CStringArray& GetUserIncludes() { return m_userIncludes; }
    CMap<DWORD, DWORD, DWORD, DWORD>& GetReferenceCounts() { return m_referenceCounts; }
    // The include block of the generated header.
    CString GetUserIncludesText();

    // For an empty module: drops its use-case model, object scenarios and
    // relations and answers 1; 0 and no change otherwise.
    int ReleaseContents();

    // Calls the module part's visit (the explicit base call of module visits).
    bool AcceptModulePart(Visitor* visitor);

protected:
    // Registers the entity under its stored identifier in its project.
    static void RegisterLoaded(QLMProjectEntity* entity);
    // The summary's first lines: kind, owner, uses and users.
    CString GetDescriptionHead(const char* kind);

private:
    int m_visibility = 1;
    CArray<QLMObjectScenario*, QLMObjectScenario*> m_scenarios;
    QLMUseCaseModule* m_useCaseModule = nullptr;
    CString m_headerPath;
    CMap<DWORD, DWORD, DWORD, DWORD> m_referenceCounts{10};
    CStringArray m_systemIncludes;
    CStringArray m_userIncludes;
};

class QLMComposedModule : public QLMModule
{
    DECLARE_SERIAL(QLMComposedModule)
public:
    explicit QLMComposedModule(const CString& name = CString(), const CString& description = CString(),
                               QLMProjectEntity* owner = nullptr);
    ~QLMComposedModule() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    QLMIdArray* GetContents() override;
    int GetImage() override { return 18; }
    int GetSelectedImage() override { return 18; }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;
    BOOL IsEmpty() override { return m_subModules.GetSize() == 0; }
    void RegisterLoadedContents() override;
    void NotifyEntityRemoved(QLMProjectEntity* entity) override;
    void ForgetReferences(QLMProjectEntity* entity) override;
    void RebindUndefinedTypes() override;
    QLMType* FindType(const CString& name) override;
    CString GetDescriptionText() override;
    QLMClassArray* GetConcreteClasses() override;
    // The sub-modules' declarations, leaving out the predefined-types module.
    CString GetForwardDeclarationsText() override;
    void GenerateCode(const CString& folder, CString& log) override;

    virtual void AddSubModule(QLMModule* module) { m_subModules.Add(module); }
    virtual void RemoveSubModule(QLMModule* module);
    virtual QLMModule* FindSubModuleByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMModuleArray* FindSubModulesByName(const CString& name);
    virtual QLMModuleArray& GetSubModules() { return m_subModules; }
    virtual void AddModuleUse(QLMModuleUse* use) { m_moduleUses.Add(use); }
    virtual void RemoveModuleUse(QLMModuleUse* use);
    virtual CArray<QLMModuleUse*, QLMModuleUse*>& GetModuleUses() { return m_moduleUses; }
    // A new sub-module with the next default name: composed when the flag is
    // set, basic otherwise; null when that name is taken. Not registered.
    virtual QLMModule* CreateSubModule(int composed);

    // "Module" and the first number no sub-module uses.
    CString MakeDefaultModuleName();
    QLMModuleDiagram* GetModuleDiagram() { return &m_moduleDiagram; }
    // The module diagram's identifier, registering it on first request.
    QLMKERNELID RegisterDiagramEntity();

private:
    QLMModuleArray m_subModules;
    CArray<QLMModuleUse*, QLMModuleUse*> m_moduleUses;
    QLMModuleDiagram m_moduleDiagram;
};

class QLMBasicModule : public QLMModule
{
    DECLARE_SERIAL(QLMBasicModule)
public:
    explicit QLMBasicModule(const CString& name = CString(), const CString& description = CString(),
                            QLMProjectEntity* owner = nullptr);
    ~QLMBasicModule() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    QLMIdArray* GetContents() override;
    int GetImage() override { return 2; }
    int GetSelectedImage() override { return 2; }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;
    BOOL IsEmpty() override { return m_classes.GetSize() == 0 && m_instantiatedClasses.GetSize() == 0; }
    void NotifyEntityRemoved(QLMProjectEntity* entity) override;
    void ForgetReferences(QLMProjectEntity* entity) override;
    void RegisterLoadedContents() override;
    // Removes every occurrence of the entity from the classes, type relations
    // and association constraints.
    void ForgetEntity(QLMProjectEntity* entity) override;
    // The class of that name, else the dummy type, else the standard type.
    QLMType* FindType(const CString& name) override;
    CString GetDescriptionText() override;
    QLMClassArray* GetConcreteClasses() override;
    // "class Name;" per class; nothing for a library collector.
    CString GetForwardDeclarationsText() override;
    void GenerateCode(const CString& folder, CString& log) override;

    // The module's own list of the project's dummy types.
    QLMDummyTypeArray* GetDummyTypes() override { return &m_dummyTypes; }
    virtual void AddDummyType(QLMDummyType* type) { m_dummyTypes.Add(type); }
    virtual void RemoveDummyType(QLMDummyType* type) { OwnedList::RemoveEvery(m_dummyTypes, type); }
    virtual QLMDummyType* FindDummyTypeByName(const CString& name);
    virtual void AddStandardType(QLMStandardType* type) { m_standardTypes.Add(type); }
    virtual void RemoveStandardType(QLMStandardType* type) { OwnedList::RemoveEvery(m_standardTypes, type); }
    virtual QLMStandardType* FindStandardTypeByName(const CString& name);
    virtual QLMStandardTypeArray* FindStandardTypesByName(const CString& name);
    virtual CArray<QLMStandardType*, QLMStandardType*>& GetStandardTypes() { return m_standardTypes; }
    virtual void AddClass(QLMClass* cls) { m_classes.Add(cls); }
    virtual void RemoveClass(QLMClass* cls) { OwnedList::RemoveEvery(m_classes, cls); }
    virtual QLMClass* FindClassByName(const CString& name);
    virtual QLMClassArray* FindClassesByName(const CString& name);
    virtual CArray<QLMClass*, QLMClass*>& GetClasses() { return m_classes; }
    virtual CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& GetInstantiatedClasses()
    {
        return m_instantiatedClasses;
    }
    virtual CArray<QLMTypeRelation*, QLMTypeRelation*>& GetTypeRelations() { return m_typeRelations; }
    virtual CArray<QLMAssociationConstraint*, QLMAssociationConstraint*>& GetAssociationConstraints()
    {
        return m_associationConstraints;
    }
    virtual CArray<QLMAssociationClass*, QLMAssociationClass*>& GetAssociationClasses()
    {
        return m_associationClasses;
    }
    virtual CArray<QLMSimpleClass*, QLMSimpleClass*>& GetAppFrameworkClasses()
    {
        return m_appFrameworkClasses;
    }

    // The project's new dummy type of that name, listed here too; null for a
    // name that is no C++ identifier.
    virtual QLMDummyType* CreateDummyType(const CString& name);
    // A simple class (kind 0) with its destructor "~" and an unnamed
    // constructor, both typed "Undefined" and registered; the class itself is
    // not registered. The name is the given one or the default type name.
    // Template classes (other kinds) come with their class: null.
    virtual QLMClass* CreateClass(int kind, const CString& name);
    virtual QLMStandardType* CreateSubdomainType();
    virtual QLMStandardType* CreateEnumeratedType();
    // "Type", "EType", "SType" and the lowest number no type of the project
    // is named with.
    virtual CString MakeDefaultTypeName();
    virtual CString MakeDefaultEnumeratedTypeName();
    virtual CString MakeDefaultSubdomainTypeName();

    QLMClassDiagram* GetClassDiagram() { return &m_classDiagram; }
    // The class diagram's identifier, registering it (owned by this module)
    // on first request.
    QLMKERNELID RegisterDiagramEntity();

private:
    QLMDummyTypeArray m_dummyTypes;
    CArray<QLMStandardType*, QLMStandardType*> m_standardTypes;
    CArray<QLMClass*, QLMClass*> m_classes;
    CArray<QLMInstantiatedClass*, QLMInstantiatedClass*> m_instantiatedClasses;
    CArray<QLMTypeRelation*, QLMTypeRelation*> m_typeRelations;
    CArray<QLMAssociationConstraint*, QLMAssociationConstraint*> m_associationConstraints;
    CArray<QLMAssociationClass*, QLMAssociationClass*> m_associationClasses;
    CArray<QLMSimpleClass*, QLMSimpleClass*> m_appFrameworkClasses;
    QLMClassDiagram m_classDiagram;
};
