#pragma once
// The one facade through which the user interface, the commands, the dialogs,
// the code generator, the importers and automation reach the model. The
// application owns exactly one; the kernel reaches it through
// GetKernelInterface().

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/LoadedEntityList.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/RoleInfo.h"

class _QLMProperties;
class _QLMPropertiesPage;
class CArchive;
class CDC;
struct LOGFONT;
class QLMAssociation;
class QLMBasicModule;
class QLMDiagramEntity;
class QLMProject;
class QLMSimpleClass;

// The identifiers a relation creation made: relation, module use, third
// element; 0 where nothing was made.
struct QLMIdTuple
{
    QLMKERNELID first = 0;
    QLMKERNELID second = 0;
    QLMKERNELID third = 0;
};

// The browser-tree link: the tree the browser attached, or none. Without a
// tree every operation does nothing.
class ProjectTreeLink
{
public:
    void SetTree(IProjectList* tree) { m_tree = tree; }
    IProjectList* GetTree() const { return m_tree; }
    void Append(QLMKERNELID id);
    void Update(QLMKERNELID id, BOOL flag = TRUE);
    void RemoveItem(QLMKERNELID id);
    // The item of the entity, searched from the tree's root; null without one.
    QLMTreeItem FindItem(QLMKERNELID id);
    void Clear();

private:
    IProjectList* m_tree = nullptr;
};

class QLMKernelInterface final
{
public:
    // The first facade made becomes the one the kernel reaches.
    QLMKernelInterface();
    // Frees the current project and then whatever the reclaimer still owns.
    ~QLMKernelInterface();
    QLMKernelInterface(const QLMKernelInterface&) = delete;
    QLMKernelInterface& operator=(const QLMKernelInterface&) = delete;

    virtual void SetProjectDir(CString dir) { m_projectDir = dir; }
    virtual CString GetProjectDir() { return m_projectDir; }
    virtual void SetProjectName(CString name) { m_projectName = name; }
    virtual CString GetProjectName() { return m_projectName; }
    virtual void SetVersion(CString version) { m_version = version; }
    virtual CString GetVersion() { return m_version; }
    virtual void SetMfcProject(int flag) { m_mfcProject = flag; }
    virtual int IsMfcProject() { return m_mfcProject; }
    virtual void SetInvariantMode(int mode) { m_invariantMode = mode; }
    virtual int GetInvariantMode() { return m_invariantMode; }
    virtual void SetBuildKind(int kind) { m_buildKind = kind; }
    virtual int GetBuildKind() { return m_buildKind; }
    // A project that keeps no options of its own is told of it once: the
    // line is set when it opens so (empty: nothing to say), and every place
    // that uses the options (code update, constraint check, generation)
    // calls NoteOptionsUsed, which shows it in the output window the first time.
    void SetDefaultOptionsNotice(const CString& text) { m_defaultOptionsNotice = text; }
    void NoteOptionsUsed();

    // ---- the project lifecycle
    // Closes the open project, then (element 0 "new") makes a project named
    // by element 1 with its root module "MainModule"; 0 otherwise.
    QLMKERNELID NewProject(CStringArray& arguments);
    // Empties the browser tree and frees the open project at once.
    void CloseProject();
    // The version text "0.9.2.8" and the project.
    void StoreProject(CArchive& ar);
    // Closes the open project, reads the version text and a project, builds
    // the browser tree and links the libraries. A file that fails to read
    // leaves no project and nothing of it behind, and its archive exception
    // goes on to the caller; FALSE when the libraries cannot be linked.
    BOOL LoadProject(CArchive& ar);

    QLMKERNELID GetProjectId();
    QLMKERNELID GetRootModule();
    // A new array (the caller deletes it): the project's identifiers, then
    // those of every open library.
    QLMIdArray* GetAllIds();
    QLMKERNELID FindPredefinedTypesLibrary();

    // ---- the current project and the registry's entry points
    QLMProject* GetProject() const { return m_project; }
    // Makes a project the current one without freeing the one before
    // (project containers swap projects in and out with it).
    void SetCurrentProject(QLMProject* project) { m_project = project; }
    QLMProjectEntity* GetEntity(QLMKERNELID id);
    QLMKERNELID GetEntityId(QLMProjectEntity* entity);
    // The current project's identifier list; null without a project.
    QLMIdArray* GetIdList();
    ProjectTreeLink& GetTreeLink() { return m_treeLink; }
    void SetTreeLink(IProjectList* tree) { m_treeLink.SetTree(tree); }

    // The entity's name; empty for an identifier that names no entity.
    CString GetName(QLMKERNELID id);
    // A method's signature text, a template class's label, else the name;
    // empty for an identifier that names no entity.
    CString GetSignature(QLMKERNELID id);

    // ---- creation of entities
    // Each row resolves its identifiers, tests their kinds, has the owner make
    // the entity, registers it in the current project and answers its
    // identifier. An identifier that names nothing or the wrong kind creates
    // nothing: 0 with an internal check report, or the row's sentinel.
    QLMKERNELID AddTopModule(int kind);
    QLMKERNELID AddSubModule(QLMKERNELID module, int kind);
    QLMKERNELID AddEnumeratedType(QLMKERNELID module);
    QLMKERNELID AddSubdomainType(QLMKERNELID module);
    // kind 0: a simple class, other kinds a template class.
    QLMKERNELID AddClass(QLMKERNELID module, int kind, CString name);
    // A method named as its class is a constructor (its name emptied); one
    // named "~" and the class's name replaces the destructor (the old one goes
    // to the command port). An unknown type is "Undefined". kNoEntity when the
    // class names no class.
    QLMKERNELID AddMethod(CString name, QLMKERNELID type, QLMKERNELID cls);
    QLMKERNELID AddMethodTyped(CString name, CString typeName, QLMKERNELID cls);
    // 0 when the method names no member.
    QLMKERNELID AddParameter(CString name, QLMKERNELID type, QLMKERNELID method);
    QLMKERNELID AddParameterTyped(CString name, CString typeName, QLMKERNELID method);
    // kNoEntity when the class names no class.
    QLMKERNELID AddAttribute(CString name, QLMKERNELID type, QLMKERNELID cls);
    QLMKERNELID AddAttributeTyped(CString name, CString typeName, QLMKERNELID cls);
    // A method "Method" typed "Undefined", owned by the entity and registered
    // but in no list of it.
    QLMKERNELID AddPlainMethod(QLMKERNELID owner);
    // A use of the sibling module; 0 without report for other kinds or when
    // the client refuses (after its message).
    QLMKERNELID AddModuleUse(QLMKERNELID client, QLMKERNELID supplier);
    // (inheritance, module use); zeros without a message for wrong kinds,
    // zeros after the class's message when it refuses.
    QLMIdTuple AddInheritance(QLMKERNELID client, QLMKERNELID supplier);
    // (generic derivation, module use) between two instantiated classes
    // whose labels match; zeros otherwise.
    QLMIdTuple AddInstantiatedInheritance(QLMKERNELID client, QLMKERNELID supplier);
    // (association, module use, 0); a client that is no class gets the
    // message "Associations from intantiated classes are not allowed!".
    QLMIdTuple AddAssociation(QLMKERNELID client, QLMKERNELID supplier);
    // A new instantiation of the template in the module, with its derivation
    // and module use; the template is shown on the module's class diagram
    // first when it lies elsewhere. Zeros for wrong kinds.
    QLMIdTuple InstantiateTemplate(QLMKERNELID module, QLMKERNELID templateClass);
    // A constraint between two associations of one module; 0 otherwise.
    QLMKERNELID AddAssociationConstraint(QLMKERNELID first, QLMKERNELID second);
    // A scenario of the module, an object of the scenario ("ObjectScenario",
    // "Object" and the first free number).
    QLMKERNELID AddObjectScenario(QLMKERNELID module);
    QLMKERNELID AddObject(QLMKERNELID scenario);
    // A dialog ("Dialog") or control ("Control") object of the scenario with
    // that name; 0 with a report for another owner or kind text.
    QLMKERNELID AddResourceObject(QLMKERNELID scenario, CString name, CString kind);
    // The module's use-case model, made ("UseCaseModule") and registered
    // when it has none; 0 when the identifier names no module.
    QLMKERNELID AddUseCaseModule(QLMKERNELID module);
    // A use case, an actor of the use-case model; an actor instance of the
    // scenario. 0 with a report when the owner is of another kind.
    QLMKERNELID AddUseCase(CString name, QLMKERNELID model);
    QLMKERNELID AddActor(CString name, QLMKERNELID model);
    QLMKERNELID AddActorInstance(CString name, QLMKERNELID scenario);
    // A relation owned by the use-case model of its source, in both ends'
    // relation lists and the model's relations: extension and inclusion
    // between use cases, communication from an actor to a use case, actor
    // inheritance between any two ends of a model. 0 with a report when an
    // end is missing, of another kind, or in no use-case model.
    QLMKERNELID AddUseCaseExtends(CString name, QLMKERNELID source, QLMKERNELID target);
    QLMKERNELID AddUseCaseInclude(CString name, QLMKERNELID source, QLMKERNELID target);
    QLMKERNELID AddCommunicates(CString name, QLMKERNELID actor, QLMKERNELID useCase);
    QLMKERNELID AddActorInheritance(CString name, QLMKERNELID source, QLMKERNELID target);
    // A framework class of the basic module (default type name); 0 with a
    // report for another kind, 0 when no framework class can be made.
    QLMKERNELID AddAppFrameworkClass(QLMKERNELID module);
    // A handler of that message in the framework class; kNoEntity when the
    // identifier names no framework class or the class handles it already.
    QLMKERNELID AddMessageHandler(CString name, QLMKERNELID cls);
    // A link "InstanceLink" from the first instance to the second, in the
    // first one's scenario; a link of an instance to itself is attached once.
    QLMKERNELID AddInstanceLink(QLMKERNELID first, QLMKERNELID second);
    // A message "newMessage" on the link, sent to its source and numbered
    // after the messages of the whole scenario; registered in the link's project.
    QLMKERNELID AddMessage(QLMKERNELID link);
    // A class's chart: its top state (made on first use); 0 without report
    // when the identifier names no class.
    QLMKERNELID GetClassStateMachine(QLMKERNELID cls);
    // A state in the top state's region of that index: kind 0 a concrete
    // state (given its first region), 1 initial, 2 final, 3 history. 0 with a
    // report for another kind, an unknown class or a region the top state
    // does not have.
    QLMKERNELID AddState(QLMKERNELID cls, WORD region, int kind);
    // A new region "Machine" and a free number of the concrete state.
    QLMKERNELID AddOrtogonalRegion(QLMKERNELID state);
    // A transition between two states; 0 without report for other kinds or
    // when the source refuses it (after its message).
    QLMKERNELID AddTransition(QLMKERNELID source, QLMKERNELID target);
    // Makes the class the association's association class, both roles
    // navigable without aggregation; the new link's identifier.
    QLMKERNELID CreateAssociationClass(QLMAssociation* association, QLMSimpleClass* cls, QLMBasicModule* module);
    // The sentinel of AddMethod and AddAttribute: no valid identifier.
    static constexpr QLMKERNELID kNoEntity = 0xFFFFFFFFu;

    // ---- code generation
    // Creates the project folder's "CodeGen" (an existing folder or a failure
    // is ignored), generates the open project's code there and answers the
    // project's result flag (non-zero: success); 0 without a project.
    int GenerateCode(CString& log);

    // ---- model check
    // Clears the project's check counter (its second value), runs the open
    // project's model check into the list and answers the counter; 0 without
    // a project.
    int CheckModel(SCheckResultArray& errors);

    // ---- the loaded-entity list of a project read
    void AddLoadedEntity(QLMProjectEntity* entity);
    void ClearLoadedEntities();
    // What the read left out of the model is not registered.
    void ForgetLoadedEntities(const std::unordered_set<QLMProjectEntity*>& entities)
    {
        m_loadedEntities.RemoveEvery(entities);
    }
    // comingAfter: how many entities are registered right after these (the
    // module contents), which the project makes room for too.
    void RegisterLoadedEntities(int comingAfter = 0);
    const LoadedEntityList& GetLoadedEntities() const { return m_loadedEntities; }

    // ---- what the kernel calls of the application (installed at start-up)
    void SetApplication(IKernelApplication* application) { m_application = application; }
    IKernelApplication* GetApplication() const { return m_application; }
    void SetLibraryManager(ILibraryManager* manager) { m_libraryManager = manager; }
    ILibraryManager* GetLibraryManager() const { return m_libraryManager; }
    // The undo commands; without them the model's deletions change nothing.
    void SetCommands(IKernelCommands* commands) { m_commands = commands; }
    IKernelCommands* GetCommands() const { return m_commands; }
    // The definition sheets of enumerated and subdomain types.
    void SetDialogs(IKernelDialogs* dialogs) { m_dialogs = dialogs; }
    IKernelDialogs* GetDialogs() const { return m_dialogs; }

    // ---- queries and changes of entities by identifier
    // An identifier that names no entity (or one of another kind) answers
    // the row's empty result: "", 0, FALSE, null, or the entity's own
    // identifier where a row answers it; nothing changes.
    CString GetClassName(QLMKERNELID id);
    BOOL IsA(QLMKERNELID id, const CString& className);
    QLMKERNELID GetOwner(QLMKERNELID id);
    QLMKERNELID GetProjectOf(QLMKERNELID id);
    // The owners' names from the project down to the entity, joined by the separator.
    static CString GetQualifiedName(QLMProjectEntity* entity, const CString& separator);
    // A new array (the caller deletes it), or null.
    QLMIdArray* GetContents(QLMKERNELID id);
    BOOL HasProperties(QLMKERNELID id);
    BOOL IsLibraryEntity(QLMKERNELID id);
    BOOL HasDiagramRepresentation(QLMKERNELID id);
    // What a symbol shows: an inheritable type's label; empty otherwise.
    CString GetDisplayText(QLMKERNELID id);
    int IsAbstract(QLMKERNELID id);
    // A class's Interface flag, a module's visibility; 0 otherwise.
    int IsInterface(QLMKERNELID id);
    int CountUnboundFormalArguments(QLMKERNELID id);
    // The class-symbol rows: a class's member lines and the member on a line.
    void GetAttributeTexts(QLMKERNELID id, CStringArray* publicTexts, CStringArray* protectedTexts,
                           CStringArray* privateTexts);
    void GetMethodTexts(QLMKERNELID id, CStringArray* publicTexts, CStringArray* protectedTexts,
                        CStringArray* privateTexts);
    QLMKERNELID GetAttributeIdAt(QLMKERNELID id, int index, BOOL publicShown, BOOL protectedShown,
                                 BOOL privateShown);
    QLMKERNELID GetMethodIdAt(QLMKERNELID id, int index, BOOL publicShown, BOOL protectedShown, BOOL privateShown);
    QLMKERNELID GetMemberParameterAt(QLMKERNELID id, CDC* dc, const LOGFONT* font, int x);
    QLMKERNELID GetRelationSource(QLMKERNELID id);
    QLMKERNELID GetRelationTarget(QLMKERNELID id);
    void SetDescription(QLMKERNELID id, const CString& text);
    BOOL Rename(QLMKERNELID id, const CString& name);
    // Moves a class to another basic module; the class's item is entered again.
    void MoveClass(QLMKERNELID cls, QLMKERNELID module);
    // Every entity of the current project gets the move notice; the number of identifiers.
    int BroadcastEntityMoved(QLMProjectEntity* entity, QLMProjectEntity* oldOwner, QLMProjectEntity* newOwner);
    // The definition sheet of an enumerated or subdomain type; TRUE when confirmed.
    BOOL EditTypeDefinition(QLMKERNELID id);
    // Deletes a diagram entity and unregisters it; FALSE for others.
    BOOL Delete(QLMKERNELID id);
    // A class's generated header or source file (predefined classes: in the library's folder).
    CString GetCodeFilePath(QLMKERNELID cls, BOOL header);
    // The first open diagram document whose key is the identifier, or null.
    CGraficDoc* FindDiagramDocument(QLMKERNELID id);

    // ---- the depth of the module tree
    // Modules nest at most this deep below the root module, so that a saved
    // project stays within what the project reader accepts.
    static constexpr int kMaxModuleDepth = 900;
    // FALSE, after saying why, when a sub-module under the parent would be too deep.
    bool CanNestModuleUnder(QLMProjectEntity* parent);

    // ---- the diagram documents of the project containers (the diagrams install them)
    void SetDocuments(IKernelDocuments* documents) { m_documents = documents; }
    IKernelDocuments* GetDocuments() const { return m_documents; }
    // Shows the "BasicTypes" and then the "CollectionTypes" diagram window of
    // the open project's predefined types (those it has).
    void ShowPredefinedTypeWindows();

    // ---- what the diagram symbols ask
    // The number of direct supertypes of an inheritable type; 0 otherwise.
    int GetBaseTypeCount(QLMKERNELID id);
    // Whether the concrete state has a sub-machine; 0 for other entities
    // (an identifier that names none is reported).
    int IsCompositeState(QLMKERNELID id);

    // ---- rows of templates, relations, other kinds and the shell
    // The entity fills its property pages into the list; its answer, null
    // for an identifier that names nothing.
    _QLMPropertiesPage* GetPropertyPages(QLMKERNELID id, _QLMProperties* properties);
    // An object's class name ("Undefined" without one); empty for others.
    CString GetObjectClassName(QLMKERNELID id);
    CString GetFormalArgumentsText(QLMKERNELID id);
    // A template's new formal argument with a fresh default name (the
    // entity, not its identifier); null for other kinds.
    QLMProjectEntity* AddFormalArgument(QLMKERNELID id);
    QLMKERNELID GetInstantiatedTemplate(QLMKERNELID id);
    // The index of the formal argument under the width in the template's
    // argument box: the first whose text, with those before it, reaches it;
    // else the last (-1 without arguments); 0 for other kinds or a font that
    // cannot be made.
    int GetTemplateArgumentAt(QLMKERNELID id, CDC* dc, const LOGFONT* font, int width);
    // The association ends: an empty record with ordering 3 for other kinds.
    RoleInfo GetServerRole(QLMKERNELID id);
    RoleInfo GetClientRole(QLMKERNELID id);
    // Aggregation, name (a refused name keeps the old one), multiplicity,
    // ordering and navigability, in this order; nothing for other kinds.
    void SetServerRole(QLMKERNELID id, const RoleInfo& info);
    void SetClientRole(QLMKERNELID id, const RoleInfo& info);
    int AttachAssociationClass(QLMKERNELID association, QLMKERNELID cls);
    int DetachAssociationClass(QLMKERNELID id);
    int IsDerivedAssociation(QLMKERNELID id);
    void SetConstraintTexts(QLMKERNELID id, const CString& first, const CString& second);
    // Objects, messages and links: their rows answer the other kind.
    void GetLinkMessages(QLMKERNELID id, QLMIdArray& messages);
    QLMKERNELID GetMessageObject(QLMKERNELID id);
    void SetMessageObject(QLMKERNELID message, QLMKERNELID object);
    void SetMessageValue(QLMKERNELID id, int value);
    QLMKERNELID FindInstanceLink(QLMKERNELID first, QLMKERNELID second);
    // State machines: their rows answer the other kind.
    CStringArray* GetStateEntryTexts(QLMKERNELID id);
    CStringArray* GetStateExitTexts(QLMKERNELID id);
    CStringArray* GetStateVariableTexts(QLMKERNELID id);
    CStringArray* GetStateAllowedMessageTexts(QLMKERNELID id);
    CStringArray* GetStateInvariantTexts(QLMKERNELID id);
    void RemoveOrtogonalRegion(QLMKERNELID id);
    int MoveStateToRegion(QLMKERNELID state, QLMKERNELID concreteState, WORD region);
    int IsTopState(QLMKERNELID id);
    // Clears the output window and runs the state-chart check: 0 none, 1
    // errors, 2 warnings, 3 both (then a message box). A class's chart ends
    // in the output bar with the line "State diagram of <class>:   <n> Errors
    // <n> Warnnings".
    int VerifyStateMachine(QLMKERNELID id);
    // The identifier of a framework class's item of that line index
    // (handler lines, then the dialog controls' handler lines; the class for
    // any other index); 0 when the identifier names no framework class.
    QLMKERNELID GetFrameworkItemId(QLMKERNELID id, int index);
    // The output bar shows the text as a warning line (code 2, identifier 2).
    void ShowOutput(const CString& text);
    // Opens the text file in a text window (an open one is saved and closed
    // first): the document, the project marker 0xAA or null.
    CDocument* OpenTextFile(const CString& path);
    // Opens the class's generated source or header; the header's window
    // shows the class's text. TRUE.
    BOOL OpenClassCode(QLMKERNELID cls, BOOL header);
    // Selects the browser item of the path (innermost text first).
    void SelectTreePath(const CStringArray& path);
    // Expands the item (null: the top level), its following siblings and
    // all their children.
    void ExpandTree(QLMTreeItem item);

private:
    // Names in the output window what the read of the open project left out.
    void ReportLeftOut(const CString& path);

    IKernelDocuments* m_documents = nullptr;

    CString m_projectDir;
    CString m_projectName;
    CString m_version = "0.9.1.2";
    int m_mfcProject = 0;
    int m_invariantMode = 1;
    int m_buildKind = 0;
    CString m_defaultOptionsNotice;
    ProjectTreeLink m_treeLink;
    QLMProject* m_project = nullptr;
    LoadedEntityList m_loadedEntities;
    IKernelApplication* m_application = nullptr;
    ILibraryManager* m_libraryManager = nullptr;
    IKernelCommands* m_commands = nullptr;
    IKernelDialogs* m_dialogs = nullptr;

    // Empties the project tree; the library manager forgets its items.
    void ClearTree();
    // The entity of the identifier when it passes the kind test, else null
    // (after the registry's report when asked).
    QLMProjectEntity* Resolve(QLMKERNELID id, const char* kind, bool report = true);
    // Registers a created entity; 0 with a report for none.
    QLMKERNELID RegisterCreated(QLMProjectEntity* entity);
    // Attaches a new use-case relation and registers it; frees it with a
    // report when an end or the model is missing.
    QLMKERNELID AddUseCaseRelation(QLMRelation* relation, QLMDiagramEntity* source, QLMDiagramEntity* target);
    // The type of the identifier, or the project's "Undefined" type.
    QLMType* TypeOrUndefined(QLMKERNELID id);
    // The identifier of the first type of that name, or of "Undefined".
    QLMKERNELID TypeIdByName(const CString& name);
    // Registers the first element of a relation creation, and the further
    // elements that have no identifier yet.
    QLMIdTuple RegisterRelationResult(QLMProjectEntity* relation, QLMProjectEntity* use);
};

// The application's facade, or null while there is none.
QLMKernelInterface* GetKernelInterface();
// Installs the facade the kernel reaches (null: none). A facade installs
// itself when it is made and none is installed.
void SetKernelInterface(QLMKernelInterface* kernel);

// The framework's string comparison of the names of two entities named by
// identifier (negative, 0 or positive).
int CompareEntityNames(QLMKERNELID a, QLMKERNELID b);
