#pragma once
// A module of modules: its sub-modules, the module uses between them and its
// module diagram.

#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleDiagram.h"

class QLMComposedModule : public QLMModule
{
    DECLARE_SERIAL(QLMComposedModule)
public:
    explicit QLMComposedModule(const CString& name = CString(), const CString& description = CString(),
                               QLMProjectEntity* owner = nullptr);
    ~QLMComposedModule() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    QLMIdArray* GetContents() override;
    int GetImage() override { return 18; }
    int GetSelectedImage() override { return 18; }
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;
    BOOL IsEmpty() override { return m_subModules.GetSize() == 0; }
    void RegisterLoadedContents() override;
    int CountLoadedContents() const override;
    void NotifyEntityRemoved(QLMProjectEntity* entity) override;
    void ForgetReferences(QLMProjectEntity* entity) override;
    void RebindUndefinedTypes() override;
    QLMType* FindType(const CString& name) override;
    CString GetDescriptionText() override;
    QLMInheritableTypeArray* GetConcreteClasses() override;
    // The sub-modules' declarations, leaving out the predefined-types module.
    CString GetForwardDeclarationsText() override;
    void GenerateCode(const CString& folder, CString& log) override;
    CString MakeDefaultRelationName() override;
    BOOL UsesModule(QLMModule* module) override;
    BOOL DependsOn(QLMModule* module) override;
    void CheckCycles(SCheckResultArray& report) override;
    void PropagateCheckHook(int value) override;

    virtual void AddSubModule(QLMModule* module) { m_subModules.Add(module); }
    virtual void RemoveSubModule(QLMModule* module);
    virtual QLMModule* FindSubModuleByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual QLMModuleArray* FindSubModulesByName(const CString& name);
    virtual QLMModuleArray& GetSubModules() { return m_subModules; }
    virtual void AddModuleUse(QLMModuleUse* use) { m_moduleUses.Add(use); }
    virtual void RemoveModuleUse(QLMModuleUse* use);
    virtual QLMModuleUse* FindModuleUseByName(const CString& name);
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
