#pragma once
// A module of types: dummy types, standard types, classes, instantiated
// classes, type relations, association constraints and classes, framework
// classes, and its class diagram.

#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMModuleDiagram.h"
#include "quilma/kernel/ModuleTypeIndex.h"

#include <unordered_map>
#include <vector>

class QLMGenericDerivation;
class QLMTemplateClass;

class QLMBasicModule : public QLMModule
{
    DECLARE_SERIAL(QLMBasicModule)
public:
    explicit QLMBasicModule(const CString& name = CString(), const CString& description = CString(),
                            QLMProjectEntity* owner = nullptr);
    ~QLMBasicModule() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    QLMIdArray* GetContents() override;
    int GetImage() override { return 2; }
    int GetSelectedImage() override { return 2; }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;
    BOOL IsEmpty() override { return m_classes.GetSize() == 0 && m_instantiatedClasses.GetSize() == 0; }
    void NotifyEntityRemoved(QLMProjectEntity* entity) override;
    void ForgetReferences(QLMProjectEntity* entity) override;
    void RegisterLoadedContents() override;
    int CountLoadedContents() const override;
    // Members of its classes typed "Undefined" take the visible type of their future-type name.
    void RebindUndefinedTypes() override;
    // Removes every occurrence of the entity from the classes, type relations
    // and association constraints.
    void ForgetEntity(QLMProjectEntity* entity) override;
    // The class of that name, else the dummy type, else the standard type.
    QLMType* FindType(const CString& name) override;
    CString GetDescriptionText() override;
    QLMInheritableTypeArray* GetConcreteClasses() override;
    // "class Name;" per class; nothing for a library collector.
    CString GetForwardDeclarationsText() override;
    void GenerateCode(const CString& folder, CString& log) override;
    CString MakeDefaultRelationName() override;
    BOOL UsesModule(QLMModule* module) override;
    BOOL DependsOn(QLMModule* module) override;
    void CheckCycles(SCheckResultArray& report) override;

    // The module's own list of the project's dummy types.
    QLMDummyTypeArray* GetDummyTypes() override { return &m_dummyTypes; }
    virtual void AddDummyType(QLMDummyType* type);
    virtual void RemoveDummyType(QLMDummyType* type);
    virtual QLMDummyType* FindDummyTypeByName(const CString& name);
    virtual void AddStandardType(QLMStandardType* type);
    virtual void RemoveStandardType(QLMStandardType* type);
    virtual QLMStandardType* FindStandardTypeByName(const CString& name);
    virtual QLMStandardTypeArray* FindStandardTypesByName(const CString& name);
    virtual CArray<QLMStandardType*, QLMStandardType*>& GetStandardTypes() { return m_standardTypes; }
    virtual void AddClass(QLMClass* cls);
    virtual void RemoveClass(QLMClass* cls);
    virtual QLMClass* FindClassByName(const CString& name);
    virtual QLMClassArray* FindClassesByName(const CString& name);
    virtual CArray<QLMClass*, QLMClass*>& GetClasses() { return m_classes; }
    virtual CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& GetInstantiatedClasses()
    {
        return m_instantiatedClasses;
    }
    virtual void AddInstantiatedClass(QLMInstantiatedClass* cls);
    virtual void RemoveInstantiatedClass(QLMInstantiatedClass* cls);
    virtual void AddTypeRelation(QLMTypeRelation* relation) { m_typeRelations.Add(relation); }
    virtual void RemoveTypeRelation(QLMTypeRelation* relation);
    virtual QLMTypeRelation* FindTypeRelationByName(const CString& name);
    virtual CArray<QLMTypeRelation*, QLMTypeRelation*>& GetTypeRelations() { return m_typeRelations; }
    virtual void AddAssociationConstraint(QLMAssociationConstraint* constraint)
    {
        m_associationConstraints.Add(constraint);
    }
    virtual void RemoveAssociationConstraint(QLMAssociationConstraint* constraint);
    virtual QLMAssociationConstraint* FindAssociationConstraintByName(const CString& name);
    virtual CArray<QLMAssociationConstraint*, QLMAssociationConstraint*>& GetAssociationConstraints()
    {
        return m_associationConstraints;
    }
    virtual void AddAssociationClass(QLMAssociationClass* link) { m_associationClasses.Add(link); }
    virtual void RemoveAssociationClass(QLMAssociationClass* link);
    virtual CArray<QLMAssociationClass*, QLMAssociationClass*>& GetAssociationClasses()
    {
        return m_associationClasses;
    }
    // The first association class whose association or class is the entity.
    QLMAssociationClass* FindAssociationClassLink(QLMProjectEntity* entity);
    virtual void AddAppFrameworkClass(QLMSimpleClass* cls) { m_appFrameworkClasses.Add(cls); }
    // Removes every occurrence of the class.
    virtual void RemoveAppFrameworkClass(QLMSimpleClass* cls);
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
    // Other kinds make a template class the same way.
    virtual QLMClass* CreateClass(int kind, const CString& name);
    // A framework class (default type name) with its destructor and
    // constructor made and registered as CreateClass makes them, listed among
    // the framework classes; the class itself is not registered. Null when
    // the framework class is not in the run-time registry.
    virtual QLMSimpleClass* CreateAppFrameworkClass();
    // A new instantiation of the template (default type name) with its
    // generic derivation and the module use towards the template's module;
    // nothing is registered.
    virtual QLMRelationResult<QLMGenericDerivation> InstantiateTemplate(QLMTemplateClass* templateClass);
    // The module's instantiations of the template in list order (null for
    // none); the answer holds until the list or a binding changes.
    const std::vector<QLMInstantiatedClass*>* InstantiationsOf(QLMTemplateClass* templateClass);
    // The first instantiation of the template with exactly these leading arguments.
    virtual QLMInstantiatedClass* FindInstantiation(QLMTemplateClass* templateClass, QLMTypeArray& arguments);
    // InstantiateTemplate, then the new class, its derivation and a new module
    // use registered with the project (when there is one); null on failure.
    QLMInstantiatedClass* InstantiateTemplateRegistered(QLMTemplateClass* templateClass);
    // Every instantiation's labels are computed afresh.
    virtual void RefreshInstantiations();
    // Every instantiation of the module tree below computes its labels afresh.
    static void RefreshInstantiationsBelow(QLMModule* module);
    virtual QLMStandardType* CreateSubdomainType();
    virtual QLMStandardType* CreateEnumeratedType();
    // "Type", "EType", "SType" and the lowest number no type of the project
    // is named with.
    virtual CString MakeDefaultTypeName();
    virtual CString MakeDefaultEnumeratedTypeName();
    virtual CString MakeDefaultSubdomainTypeName();

    // The standard types, dummy types and classes by name. Code that edits
    // those lists in place (through the Get... lists) calls TypeListsChanged.
    ModuleTypeIndex& GetTypeIndex() { return m_typeIndex; }
    void TypeListsChanged() { m_typeIndex.Invalidate(); }

    QLMClassDiagram* GetClassDiagram() { return &m_classDiagram; }
    // The class diagram's identifier, registering it (owned by this module)
    // on first request.
    QLMKERNELID RegisterDiagramEntity();

private:
    QLMDummyTypeArray m_dummyTypes;
    CArray<QLMStandardType*, QLMStandardType*> m_standardTypes;
    CArray<QLMClass*, QLMClass*> m_classes;
    CArray<QLMInstantiatedClass*, QLMInstantiatedClass*> m_instantiatedClasses;
    // The instantiations by template, in list order; built when first asked,
    // afresh when the list's size is not the one filed or a binding changed.
    struct InstantiationIndex
    {
        bool built = false;
        int size = 0;
        unsigned long long generation = 0;
        std::unordered_map<QLMTemplateClass*, std::vector<QLMInstantiatedClass*>> byTemplate;
    };
    InstantiationIndex m_instantiationIndex;
    CArray<QLMTypeRelation*, QLMTypeRelation*> m_typeRelations;
    CArray<QLMAssociationConstraint*, QLMAssociationConstraint*> m_associationConstraints;
    CArray<QLMAssociationClass*, QLMAssociationClass*> m_associationClasses;
    CArray<QLMSimpleClass*, QLMSimpleClass*> m_appFrameworkClasses;
    QLMClassDiagram m_classDiagram;
    ModuleTypeIndex m_typeIndex{*this};
};
