#pragma once
// The root entity of a model and its identifier registry: every registered
// identifier maps to its entity (not owned), and the identifiers are kept in
// registration order. Identifiers of another project number are answered by
// the library manager.

#include "framework/core/Collections.h"
#include "quilma/kernel/IdTable.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/NamedListIndex.h"
#include "quilma/kernel/ProjectTypeNumbers.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/ScenarioWholeness.h"

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CObList;
class QLMBasicModule;
class QLMComposedModule;
class QLMModule;
class QLMClass;
class QLMInheritableType;
class QLMKernelInterface;
class QLMLibraryCollector;
class QLMProjectLib;
class QLMInstantiatedClass;
class QLMType;
class QLMTemplateClass;

using QLMProjectLibArray = CArray<QLMProjectLib*, QLMProjectLib*>;
using QLMTypeArray = CArray<QLMType*, QLMType*>;

class QLMProject : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMProject)
public:
    explicit QLMProject(const CString& name = CString(), const CString& description = CString(),
                        QLMProjectEntity* owner = nullptr);
    ~QLMProject() override;

    CString GetClassName() override;
    _QLMPropertiesPage* FillProperties(_QLMProperties* properties) override;
    BOOL IsA(const CString& className) override;
    // Its part of the model check ("Verify model").
    int Check(SCheckResultArray& results) override;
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
    // The project libraries and dummy types by name go through indexes of
    // the two lists (first of the name in list order; a new array the caller
    // deletes of all of the name).
    virtual void RemoveProjectLib(QLMProjectLib* lib);
    virtual QLMProjectLib* FindProjectLibByName(const CString& name);
    virtual QLMProjectLibArray* FindProjectLibsByName(const CString& name);
    virtual QLMProjectLibArray& GetProjectLibs() { return m_projectLibs; }
    virtual void SetValue1(int value) { m_value1 = value; }
    virtual int GetValue1() { return m_value1; }
    virtual void SetValue2(int value) { m_value2 = value; }
    virtual int GetValue2() { return m_value2; }
    virtual QLMDummyTypeArray& GetDummyTypeArray() { return m_dummyTypes; }
    virtual QLMDummyType* FindDummyTypeByName(const CString& name);
    virtual QLMDummyTypeArray* FindDummyTypesByName(const CString& name);
    // The first instantiation of the template bound to exactly these leading
    // arguments, in module-tree order (each module answers from its own
    // index of instantiations by template), or null.
    virtual QLMInstantiatedClass* FindInstantiation(QLMTemplateClass* templateClass, QLMTypeArray& arguments);
    // Every instantiation of the module tree computes its labels afresh.
    virtual void RefreshInstantiations();
    // An entity registered here without an owner (a component class) that the
    // project frees when it goes, after its libraries.
    void AdoptEntity(QLMProjectEntity* entity) { m_adopted.Add(entity); }
    void ReleaseAdopted(QLMProjectEntity* entity);

    // Drops the stereotypes defined in the entity's scope, then the module
    // tree's references to it.
    void ForgetReferences(QLMProjectEntity* entity);
    // Every module but the one that owns the entity forgets it.
    void NotifyEntityRemoved(QLMProjectEntity* entity);
    // Passed to the root module, whose own scenarios forget the entity's name.
    void NotifyObjectScenarios(QLMProjectEntity* entity);
    void RebindUndefinedTypes() override;
    // A new sub-module of the root module (composed when the flag is set).
    QLMModule* CreateSubModule(int composed);
    // After a change of the class hierarchy: every class and instantiated
    // class of every module rebuilds its inherited members now, so lists read
    // as last built (the model check, the views) follow the new hierarchy.
    void UpdateModules();
    // After a generalisation from the type came or went: the same rebuild
    // for the type and every class and instantiation below it only.
    void UpdateModulesBelow(QLMInheritableType* type);
    // The lowest free numbers of the default type names across the modules.
    ProjectTypeNumbers& GetTypeNumbers() { return m_typeNumbers; }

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
    virtual void AddDummyType(QLMDummyType* type);
    virtual void RemoveDummyType(QLMDummyType* type);

    // ---- the identifier registry
    QLMKERNELID NewId();
    QLMKERNELID NewHighId();
    QLMKERNELID RegisterEntity(QLMProjectEntity* entity);
    // destroying: called by the entity's own destructor.
    void UnregisterEntity(QLMKERNELID id, bool destroying = false);
    // An entity read from an archive, under the identifier it was stored with.
    void RegisterOldEntity(QLMProjectEntity* entity);
    QLMProjectEntity* GetEntity(QLMKERNELID id);
    // Every registered entity, in no fixed order.
    template <class Visit> void ForEachEntity(Visit visit) const { m_idMap.ForEach(visit); }
    QLMKERNELID GetIdOf(QLMProjectEntity* entity);
    // The entity's identifier when the registry maps it to this very entity, else 0.
    QLMKERNELID FindRegistered(QLMProjectEntity* entity);
    void RenumberAsLibrary(WORD number);
    void BroadcastRefresh();
    void ReplaceStereotype(Stereotype* oldStereotype, Stereotype* newStereotype);
    // A new list (the caller deletes it) of the entities that carry the
    // stereotype outside its scope.
    CObList* GetStereotypeUsers(Stereotype* stereotype);
    // The listed identifiers in their order. Identifiers that left are taken
    // out of it when it is next asked for, all in one pass: an unregistration
    // does not move the rest of a large model's list.
    QLMIdArray& GetIdList()
    {
        DropUnlistedSlots();
        return m_idList;
    }
    // The registered instantiated classes and scenario objects: besides the
    // properties typed with it, the entities a type may have as clients.
    const std::unordered_set<QLMProjectEntity*>& GetRegisteredInstantiations() const { return m_instantiations; }
    const std::unordered_set<QLMProjectEntity*>& GetRegisteredObjects() const { return m_objects; }
    // Sorts the identifier list by identifier (after a load).
    void SortIdList();
    // Room for count more identifiers, so registering that many (a load's
    // worth) regrows neither the table nor the list.
    void ReserveIds(int count);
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

    // ---- library collectors and delegates
    // The libraries module, created (named "Libraries", else with a number)
    // when missing.
    QLMComposedModule* GetOrCreateLibrariesModule();
    QLMLibraryCollector* GetOrCreateLibraryCollector(QLMProject* library, const CString& fileTitle);
    // The collector made for the file title (exact comparison), or null.
    QLMLibraryCollector* FindLibraryCollectorByFile(const CString& fileTitle);
    QLMLibraryCollector* FindLibraryCollector(WORD number);
    BOOL IsLibraryCollectorId(QLMKERNELID id);
    BOOL IsInLibraryCollector(QLMKERNELID id);
    BOOL IsLibraryLinked(WORD number);
    // Adds a bound delegate to its library's collector and registers it.
    QLMKERNELID AddDelegate(QLMInheritableType* delegate);
    // Appends each collector's file name (completed to end in ".prj").
    void GetUsedLibraryFiles(CStringArray& files);
    // Binds the delegates of the file's collector to the library's classes
    // of the same qualified names; FALSE when one is missing.
    BOOL LinkLibrary(QLMProject* library, const CString& fileTitle);
    BOOL BuildNameIndex();
    void ClearNameIndex() { m_nameIndex.clear(); }
    QLMProjectEntity* FindByQualifiedName(const CString& name);

    // ---- project libraries (imported projects)
    // Takes an imported project in: a new project library (none given) or
    // the reloaded one; its classes and types get reserved identifiers.
    void AddProjectLibrary(QLMProjectLib* lib, QLMKernelInterface* kernel, QLMProject* imported,
                           const CString& fileName);
    void AddProjectLib(QLMProjectLib* lib);
    // Hands out every registered entity, in identifier-list order, and empties the registry.
    void TakeRegisteredEntities(QLMEntityArray& entities);
    // The browser item of each imported class or type, with its project library.
    std::unordered_map<QLMTreeItem, QLMProjectLib*>& GetItemMap() { return m_itemMap; }

    // ---- predefined types (from the predefined-types module)
    virtual QLMClass* GetIntegerType();
    virtual QLMClass* GetBooleanType();
    virtual QLMClass* GetRealType();
    virtual QLMClass* GetStringType();
    virtual QLMClass* GetCharType();
    virtual QLMClass* GetVoidType();
    // The library classes behind the delegates.
    virtual QLMInheritableType* GetOclAnyType();
    virtual QLMInheritableType* GetOclTypeType();
    virtual QLMClass* GetSetTemplate() { return GetTemplate("Set"); }
    virtual QLMClass* GetBagTemplate() { return GetTemplate("Bag"); }
    virtual QLMClass* GetSequenceTemplate() { return GetTemplate("Sequence"); }
    virtual QLMClass* GetCollectionTemplate() { return GetTemplate("Collection"); }
    // The instantiation of the collection template for the element type in
    // the garbage module, made once and reused (labelled "Set[Integer]");
    // null without the garbage module or the template.
    virtual QLMInstantiatedClass* GetSetOf(QLMType* element);
    virtual QLMInstantiatedClass* GetBagOf(QLMType* element);
    virtual QLMInstantiatedClass* GetSequenceOf(QLMType* element);
    virtual QLMInstantiatedClass* GetCollectionOf(QLMType* element);
    // Deletes the instantiation through its own (undoable) deletion.
    virtual void ReleaseSet(QLMInstantiatedClass* cls);
    virtual void ReleaseBag(QLMInstantiatedClass* cls);
    virtual void ReleaseSequence(QLMInstantiatedClass* cls);
    virtual void ReleaseCollection(QLMInstantiatedClass* cls);
    // Opens the library, shows it in the project and makes its delegates,
    // then adds a "Garbage" module; FALSE when it cannot be opened.
    virtual BOOL LoadPredefinedTypesLibrary(const CString& path);
    virtual QLMModule* GetBasicTypesModule();
    virtual QLMModule* GetCollectionTypesModule();
    virtual QLMBasicModule* GetGarbageModule();

    // ---- projects read beside the open one (libraries, imports)
    // A side project keeps the process-wide stereotypes and class-wizard
    // record of the open project: it neither reads its record into them nor
    // releases them when it goes; its stereotypes go to the reclaimer.
    BOOL IsSideProject() const { return m_sideProject; }
    void SetSideProject(BOOL side) { m_sideProject = side; }
    // While positive, every project read is a side project.
    static void BeginSideRead();
    static void EndSideRead();
    // Takes this side project's stereotypes out of the manager (they stay
    // with the reclaimer); the open project's entities drop them.
    void ReleaseSideStereotypes(QLMProject* open);

    // ---- what the read left out
    // The parts of the file's object scenarios that did not hold together
    // and were left out by the read, each with the entity the line names
    // (see ScenarioWholeness); empty for a file that holds together.
    const std::vector<ScenarioFault>& GetLeftOut() const { return m_leftOut; }
    // The first thing a save would write that the read would mend; false
    // when the model holds together.
    bool FindScenarioFault(ScenarioFault& fault);

private:
    QLMClass* FindPredefinedClass(const char* name);
    QLMClass* GetTemplate(const char* name);
    QLMInstantiatedClass* GetInstantiationOf(QLMClass* templateClass, QLMType* element);
    // Where each collection label was last found in the garbage module (its
    // position there), checked before use: a lookup scans only on a miss.
    std::unordered_map<std::string, std::pair<QLMBasicModule*, INT_PTR>> m_collectionIndex;
    // The same positions by template and element: an instantiation bound to
    // exactly these carries the label looked for, so a hit builds no label.
    std::map<std::pair<QLMClass*, QLMType*>, std::pair<QLMBasicModule*, INT_PTR>> m_collectionBindings;

    BOOL m_sideProject = FALSE;
    std::vector<ScenarioFault> m_leftOut;
    std::unordered_map<QLMTreeItem, QLMProjectLib*> m_itemMap;
    std::unordered_map<std::string, QLMProjectEntity*> m_nameIndex;

    QLMComposedModule* m_rootModule = nullptr;
    int m_savedValue = 0;
    QLMProjectLibArray m_projectLibs;
    int m_value1 = 1;
    int m_value2 = 0;
    QLMDummyTypeArray m_dummyTypes;
    NamedListIndex<QLMProjectLib> m_projectLibsByName;
    NamedListIndex<QLMDummyType> m_dummyTypesByName;
    ProjectTypeNumbers m_typeNumbers;
    CArray<QLMProjectEntity*, QLMProjectEntity*> m_adopted;
    int m_serialCounter = 1;
    int m_highCounter = 2000000000;
    QLMEntityArray m_pendingEntities;
    IdTable m_idMap;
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

    unsigned long long m_nextEntityPlace = 1ull << 32;
    // The place of each listed identifier, growing along the list, so that
    // an unregistration finds it without a search of the whole list.
    std::unordered_map<QLMKERNELID, unsigned long long> m_listPlaces;
    // The place of each slot of the identifier list, the slots of identifiers
    // that left included (they hold 0 until they are dropped), so that the
    // list is searched by place without looking anything up.
    std::vector<unsigned long long> m_slotPlaces;
    std::size_t m_unlistedSlots = 0;
    std::unordered_set<QLMProjectEntity*> m_instantiations;
    std::unordered_set<QLMProjectEntity*> m_objects;

    // The indexes go to the freeing thread when the project is destroyed.
    void HandIndexesOver();
    void IndexType(QLMProjectEntity* entity);
    void UnindexType(const QLMProjectEntity* entity);
    // Files a newly listed entity: its place (answered), its name when a
    // type, its kind when a client kind; Unlisted forgets it again.
    unsigned long long Listed(QLMProjectEntity* entity);
    void Unlisted(QLMProjectEntity* entity);
    // Where the identifier is in the identifier list, found through the
    // places; -1 when they do not lead to it (it is searched for then).
    int ListPlaceOf(QLMKERNELID id) const;
    // Appends a listed identifier at the place Listed gave it.
    void AppendToList(QLMKERNELID id, unsigned long long place);
    // Marks a slot of the list left; the list is compacted once half of it
    // has left, or when it is next read.
    void UnlistSlot(int slot);
    void DropUnlistedSlots()
    {
        if (m_unlistedSlots != 0)
            CompactIdList();
    }
    void CompactIdList();
};
