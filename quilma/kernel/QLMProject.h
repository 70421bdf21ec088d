#pragma once
// The root entity of a model and its identifier registry: every registered
// identifier maps to its entity (not owned), and the identifiers are kept in
// registration order. Identifiers of another project number are answered by
// the library manager.

#include "framework/core/Collections.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <string>
#include <unordered_map>
#include <vector>

class CObList;
class QLMBasicModule;
class QLMComposedModule;
class QLMModule;
class QLMProjectLib;

using QLMProjectLibArray = CArray<QLMProjectLib*, QLMProjectLib*>;

class QLMProject : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMProject)
public:
    explicit QLMProject(const CString& name = CString(), const CString& description = CString(),
                        QLMProjectEntity* owner = nullptr);
    ~QLMProject() override;

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    CString GetPropertiesTitle() override;
    BOOL Rename(const CString& name) override;
    QLMType* GetUndefinedType() override;
    QLMDummyTypeArray* GetDummyTypes() override { return &m_dummyTypes; }
    QLMType* NewDummyType(const CString& name) override;
    int GetImage() override { return 17; }
    int GetSelectedImage() override { return 17; }
    void ForgetEntity(QLMProjectEntity* entity) override;
    bool Accept(Visitor* visitor) override;
    QLMIdArray* GetContents() override;
    void Serialize(CArchive& ar) override;

    // The nesting depth of project reads (process-wide); reset after a failed load.
    static int GetReadNesting();
    static void ResetReadNesting();

    virtual void SetRootModule(QLMComposedModule* module) { m_rootModule = module; }
    virtual QLMComposedModule* GetRootModule() { return m_rootModule; }
    virtual void SetSavedValue(int value) { m_savedValue = value; }
    virtual int GetSavedValue() { return m_savedValue; }
    virtual QLMProjectLibArray& GetProjectLibs() { return m_projectLibs; }
    virtual void SetValue1(int value) { m_value1 = value; }
    virtual int GetValue1() { return m_value1; }
    virtual void SetValue2(int value) { m_value2 = value; }
    virtual int GetValue2() { return m_value2; }
    virtual QLMDummyTypeArray& GetDummyTypeArray() { return m_dummyTypes; }

    // Drops the stereotypes defined in the entity's scope, then the module
    // tree's references to it.
    void ForgetReferences(QLMProjectEntity* entity);
    // Every module but the one that owns the entity forgets it.
    void NotifyEntityRemoved(QLMProjectEntity* entity);
    void RebindUndefinedTypes() override;
    // A new sub-module of the root module (composed when the flag is set).
    QLMModule* CreateSubModule(int composed);

    // ---- code generation
    // Writes the model's header and source files below the folder (relative
    // to the project folder); sets the result flag (value 1) to 1 first and
    // answers it (0 when a file could not be written or named).
    virtual int GenerateCode(const CString& folder, CString& log);

    // ---- predefined types and types by name
    // The module that holds the predefined types: the "UMLPredefinedTypes"
    // collector of the libraries module when there is one, else the root's
    // "BasicTypes"; the open project's answers for any other project.
    virtual QLMBasicModule* GetPredefinedTypesModule();
    // The root module's sub-module named by the libraries-module name, or null.
    QLMComposedModule* GetLibrariesModule();
    // The type of that name found by the module tree's search (classes, then
    // dummy types, then standard types of each basic module in order).
    QLMType* FindType(const CString& name);
    // The first registered type of that name in identifier-list order, or
    // null; found through an index of the types by name, whose entries keep
    // their place in the identifier list.
    QLMType* FindRegisteredType(const CString& name);
    // Keeps the index of types by name in step with a type's new name.
    void TypeRenamed(QLMType* type, const CString& oldName);
    virtual void AddDummyType(QLMDummyType* type) { m_dummyTypes.Add(type); }
    virtual void RemoveDummyType(QLMDummyType* type) { OwnedList::RemoveEvery(m_dummyTypes, type); }

    // ---- the identifier registry
    QLMKERNELID NewId();
    QLMKERNELID NewHighId();
    QLMKERNELID RegisterEntity(QLMProjectEntity* entity);
    void UnregisterEntity(QLMKERNELID id);
    // An entity read from an archive, under the identifier it was stored with.
    void RegisterOldEntity(QLMProjectEntity* entity);
    QLMProjectEntity* GetEntity(QLMKERNELID id);
    QLMKERNELID GetIdOf(QLMProjectEntity* entity);
    // The entity's identifier when the registry maps it to this very entity, else 0.
    QLMKERNELID FindRegistered(QLMProjectEntity* entity);
    void RenumberAsLibrary(WORD number);
    void BroadcastRefresh();
    void ReplaceStereotype(Stereotype* oldStereotype, Stereotype* newStereotype);
    // A new list (the caller deletes it) of the entities that carry the
    // stereotype outside its scope.
    CObList* GetStereotypeUsers(Stereotype* stereotype);
    QLMIdArray& GetIdList() { return m_idList; }
    // Sorts the identifier list by identifier (after a load).
    void SortIdList();
    int GetSerialCounter() const { return m_serialCounter; }
    void SetSerialCounter(int counter) { m_serialCounter = counter; }

    void AddPendingEntity(QLMProjectEntity* entity) { m_pendingEntities.Add(entity); }
    BOOL HasPendingEntity(QLMProjectEntity* entity);
    void RemovePendingEntity(QLMProjectEntity* entity);
    QLMProjectEntity* TakePendingEntity(QLMProjectEntity* entity);
    QLMEntityArray& GetPendingEntities() { return m_pendingEntities; }

    // The last application-framework class in registration order, or null.
    QLMProjectEntity* FindAppFrameworkClass();

    const CString& GetPendingMessage() const { return m_pendingMessage; }
    void SetPendingMessage(const CString& message) { m_pendingMessage = message; }
    const CString& GetLibrariesModuleName() const { return m_librariesModuleName; }
    void SetLibrariesModuleName(const CString& name) { m_librariesModuleName = name; }

private:
    using IdMap = CMap<QLMKERNELID, QLMKERNELID, QLMProjectEntity*, QLMProjectEntity*>;

    QLMComposedModule* m_rootModule = nullptr;
    int m_savedValue = 0;
    QLMProjectLibArray m_projectLibs;
    int m_value1 = 1;
    int m_value2 = 0;
    QLMDummyTypeArray m_dummyTypes;
    int m_serialCounter = 1;
    int m_highCounter = 2000000000;
    QLMEntityArray m_pendingEntities;
    IdMap m_idMap;
    QLMIdArray m_idList;
    CString m_pendingMessage;
    CString m_librariesModuleName;
    // Registered types by name, for the lookups of the creation facade.
    // A type and its place: keys grow with the place in the identifier list.
    struct IndexedType
    {
        QLMType* type;
        unsigned long long place;
    };
    std::unordered_map<std::string, std::vector<IndexedType>> m_typesByName;
    // The name each indexed type is filed under (an entry that goes may
    // already be destroyed, so its name is never asked of it).
    std::unordered_map<const QLMProjectEntity*, std::string> m_indexedTypes;
    unsigned long long m_nextPlace = 1ull << 32;

    void IndexType(QLMProjectEntity* entity);
    void UnindexType(const QLMProjectEntity* entity);
};
