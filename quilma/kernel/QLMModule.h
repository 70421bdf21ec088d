#pragma once
// The packages of the model: the abstract module, the module of modules and
// the module of types.
//
// Element classes of later steps (use-case models, module uses, types,
// classes, relations) are listed here by pointer; their name lookups and
// archives join these lists with their classes. Until then a stored list of
// such elements must be empty.

#include "framework/core/Collections.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/SCheckResult.h"

class QLMAssociationClass;
class QLMAssociationConstraint;
class QLMClass;
class QLMDummyType;
class QLMInheritableType;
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
using QLMInheritableTypeArray = CArray<QLMInheritableType*, QLMInheritableType*>;
using QLMStandardTypeArray = CArray<QLMStandardType*, QLMStandardType*>;
using SCheckResultArray = CArray<SCheckResult, const SCheckResult&>;

class QLMModule : public QLMDiagramEntity
{
    DECLARE_DYNAMIC(QLMModule)
public:
    explicit QLMModule(const CString& name = CString(), const CString& description = CString(),
                       QLMProjectEntity* owner = nullptr);
    ~QLMModule() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
    CString GetPropertiesTitle() override;
    // Not "BasicTypes" or "CollectionTypes", a C++ identifier, and no sibling's name.
    BOOL Rename(const CString& name) override;
    bool Accept(Visitor* visitor) override;
    void Serialize(CArchive& ar) override;

    virtual void SetVisibility(int visibility) { m_visibility = visibility; }
    virtual int GetVisibility() { return m_visibility; }
    virtual void AddObjectScenario(QLMObjectScenario* scenario) { m_scenarios.Add(scenario); }
    virtual void RemoveObjectScenario(QLMObjectScenario* scenario);
    virtual QLMObjectScenario* FindObjectScenarioByName(const CString& name);
    // A new array (never null) that the caller deletes.
    virtual CArray<QLMObjectScenario*, QLMObjectScenario*>* FindObjectScenariosByName(const CString& name);
    virtual CArray<QLMObjectScenario*, QLMObjectScenario*>& GetObjectScenarios() { return m_scenarios; }
    // The module's own scenarios forget the entity's name in their link paths.
    virtual void NotifyObjectScenarios(QLMProjectEntity* entity);
    // A new scenario with the default name, in the list (not registered).
    virtual QLMObjectScenario* CreateObjectScenario();
    // "ObjectScenario" and the first number no scenario of the module carries.
    CString MakeDefaultScenarioName();
    virtual void SetUseCaseModule(QLMUseCaseModule* model) { m_useCaseModule = model; }
    virtual QLMUseCaseModule* GetUseCaseModule() { return m_useCaseModule; }
    virtual BOOL IsEmpty() = 0;
    // A type of that name anywhere in the module's subtree, or null.
    virtual QLMType* FindType(const CString& name) = 0;
    // The module's summary: kind, owner, uses and contents, lines ending "\r\n".
    virtual CString GetDescriptionText() = 0;
    // A new array (the caller deletes it): the classes that can have objects,
    // module by module the simple classes, then the instantiated classes.
    virtual QLMInheritableTypeArray* GetConcreteClasses() = 0;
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
    // How many entities RegisterLoadedContents will offer, so the project
    // makes room for them and the rest of the read at once.
    virtual int CountLoadedContents() const { return 0; }
    // Writes the module's generated header (and what it contains) into the folder.
    virtual void GenerateCode(const CString& /*folder*/, CString& /*log*/) {}
    // "Relation" and the first number no relation of the module's lists uses.
    virtual CString MakeDefaultRelationName() = 0;

    // ---- module uses (the client's side)
    // A new use of the sibling (registered by the caller); null with a message
    // for an implementation module, null silently for a module that is no
    // sibling or is used already.
    virtual QLMModuleUse* CreateModuleUse(QLMModule* server);
    // Detaches the last use of the server from both modules and the owner:
    // its identifier (the use is not freed), or 0 with a report.
    virtual QLMKERNELID RemoveModuleUseTo(QLMModule* server);
    // The first relation of this module whose target is the server, or null.
    virtual QLMRelation* FindUseOf(QLMModule* server);
    virtual void AddReference(QLMKERNELID server);
    virtual BOOL HasReferencesTo(QLMKERNELID server);
    // TRUE when this was the last reference (the caller removes the use);
    // FALSE when the server was never counted.
    virtual BOOL ReleaseReference(QLMKERNELID server);
    // The decrement of the quit-using command: a count of 1 goes.
    void DecrementReference(QLMKERNELID server);
    // Whether this module uses the module (through type relations).
    virtual BOOL UsesModule(QLMModule* module) = 0;
    // The expanded client relation: TRUE when this module must come after it.
    virtual BOOL DependsOn(QLMModule* module) = 0;
    // Orders the sub-modules (classes) by dependency, or reports a cycle.
    virtual void CheckCycles(SCheckResultArray& report) = 0;
    virtual void PropagateCheckHook(int /*value*/) {}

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
    static void RegisterLoaded(QLMProjectEntity* entity, ProjectFinder& projects);
    // Registers a new entity in the facade's current project.
    static QLMKERNELID RegisterWithCurrentProject(QLMProjectEntity* entity);
    // A summary section: a "\t" name "\r\n" line per name, or "\tnone\r\n".
    static CString DescriptionLines(const CStringArray& names);
    // Frees the list's elements through the reclaimer, last first.
    template <class T> static void FreeAllOf(CArray<T*, T*>& list)
    {
        while (list.GetSize() > 0)
        {
            T* element = list[list.GetSize() - 1];
            list.RemoveAt(list.GetSize() - 1);
            FreeElement(element);
        }
    }
    static void FreeElement(const void* element);
    // Reads the use-case model (or null); a model that is not whole, or
    // that another list owns, fails the read.
    void ReadUseCaseModel(CArchive& ar);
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

// The two concrete modules, for the files that include this one.
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
