#pragma once
// What the headless kernel calls of the windows and of subsystems that sit
// above it. The application installs the implementations at start-up (through
// QLMKernelInterface); tests install recording fakes. Each interface holds
// exactly the operations the kernel calls.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

#include <memory>
#include <vector>

class CDocument;
class CObiectGrafic;
class _QLMProperties;
class _QLMPropertiesPage;
class QLMAssociation;
class QLMClass;
class QLMProperty;
class QLMAssociationClass;
class QLMAssociationConstraint;
class QLMAttribute;
class QLMEnumeratedType;
class QLMInstance;
class QLMInstanceLink;
class QLMInstantiatedClass;
class QLMMessage;
class QLMState;
class QLMTransition;
class QLMObject;
class QLMObjectScenario;
class QLMMethod;
class QLMModule;
class QLMModuleUse;
class QLMTemplateClass;
class QLMTypeRelation;
class QLMParameter;
class QLMInheritableType;
class QLMProjectEntity;
class QLMSubdomainType;
class QLMType;
class QLMActor;
class QLMRelation;
class QLMUseCase;
class Stereotype;
class Visitor;

// An item of the project browser tree, opaque to the kernel.
using QLMTreeItem = void*;

// The project browser tree (the browser's CProjectList).
class IProjectList
{
public:
    virtual ~IProjectList() = default;
    // Inserts the entity's item under its parent's item (0 is ignored).
    virtual void Append(QLMKERNELID id) = 0;
    // Re-reads name and image of the entity's item; with move also its place
    // under its owner's item.
    virtual void Update(QLMKERNELID id, BOOL move) = 0;
    // Deletes the entity's item.
    virtual void Delete(QLMKERNELID id) = 0;
    // Empties the tree.
    virtual void DeleteAllItems() = 0;
    // The tree's root item (null for an empty tree).
    virtual QLMTreeItem GetRootItem() = 0;
    // Searches from start, recursively, for the item whose data is the id.
    virtual BOOL FindItem(QLMTreeItem start, QLMKERNELID id, QLMTreeItem& found) = 0;
    // Inserts an item with the text and images under the parent (null: the
    // top level), as its first child when asked, else as its last.
    virtual QLMTreeItem InsertItem(QLMTreeItem parent, const CString& text, int image, int selectedImage,
                                   BOOL first) = 0;
    virtual void SetItemData(QLMTreeItem item, QLMKERNELID id) = 0;

    // ---- the tree operations of the libraries and the project libraries
    virtual void DeleteItem(QLMTreeItem /*item*/) {}
    virtual BOOL ItemHasChildren(QLMTreeItem /*item*/) { return FALSE; }
    // The item that follows at the same level, or null.
    virtual QLMTreeItem GetNextSiblingItem(QLMTreeItem /*item*/) { return nullptr; }
    virtual CString GetItemText(QLMTreeItem /*item*/) { return CString(); }
    // Sorts the item's children by their texts (the tree's own sort).
    virtual void SortChildren(QLMTreeItem /*item*/) {}
    // Shows the item's text in bold.
    virtual void SetItemBold(QLMTreeItem /*item*/) {}

    // ---- selecting and expanding paths of the tree
    // The item's first child, or null.
    virtual QLMTreeItem GetChildItem(QLMTreeItem /*item*/) { return nullptr; }
    virtual void Expand(QLMTreeItem /*item*/) {}
    // Scrolls the item into view and selects it.
    virtual void EnsureVisible(QLMTreeItem /*item*/) {}
    virtual void SelectItem(QLMTreeItem /*item*/) {}
};

// The project browser's files tree (CProjectFiles).
class IProjectFiles
{
public:
    virtual ~IProjectFiles() = default;
    // Inserts the name under "Header files" / "Source files" unless it is there.
    virtual void AddHeaderFile(const CString& fileName, QLMProjectEntity* entity) = 0;
    virtual void AddSourceFile(const CString& fileName, QLMProjectEntity* entity) = 0;
};

// The open libraries (the application's LibraryManager).
class QLMProject;

class ILibraryManager
{
public:
    virtual ~ILibraryManager() = default;
    // The entity of the library whose project number is the identifier's high
    // byte, asked of that library's project; null when no library has it.
    virtual QLMProjectEntity* FindLibraryForId(QLMKERNELID id) = 0;
    // Appends the identifier list of every open library, in the manager's order.
    virtual void AppendLibraryIds(CArray<QLMKERNELID, QLMKERNELID>& ids) = 0;
    // Appends the project of every open library, in the same order.
    virtual void AppendLibraryProjects(std::vector<QLMProject*>& projects) { (void)projects; }
    // Links every library the open project uses (opening their diagram
    // documents); FALSE when one cannot be linked, after saying why.
    virtual BOOL LinkLibraries() = 0;
    // Lets the visitor visit the manager (and, as it decides, the libraries).
    virtual bool Accept(Visitor* visitor) = 0;
    // The project tree was emptied: the items kept for the libraries are gone.
    virtual void ForgetTreeItems() {}
};

// The application object, its main frame and the open diagram documents.
// The constraint dialog as the property pages use it.
class IConstraintDialog
{
public:
    virtual ~IConstraintDialog() = default;
    virtual void SetExpression(const CString& text) = 0;
    // The text as typed, and without its "//" comments.
    virtual CString GetExpression() = 0;
    virtual CString GetExpressionWithoutComments() = 0;
    // Shows it modally: TRUE when it ended with OK.
    virtual BOOL RunModal() = 0;
};

class IKernelApplication
{
public:
    virtual ~IKernelApplication() = default;
    // The first symbol over all open diagram documents that shows the entity
    // (CQuilmaApp::FindSymbol); null when none does.
    virtual CObiectGrafic* FindSymbol(QLMKERNELID id) = 0;
    // Copies the stereotype's drawing settings onto the symbol's settings,
    // the copy chosen by the kind of the symbol's settings object.
    virtual void CopyStereotypeSettings(CObiectGrafic* symbol, Stereotype* stereotype) = 0;
    // Marks every open diagram document that shows the entity as modified and
    // updates its views.
    virtual void UpdateEntityDocuments(QLMKERNELID id) = 0;
    // The main frame's progress bar; 100 or more removes it.
    virtual void SetProgress(int percent) = 0;
    // Whether the browser filter shows the entity.
    virtual BOOL PassesBrowserFilter(QLMProjectEntity* entity) = 0;
    // Adds a generated header to the project's files tree (QLMStdioFile's report).
    virtual void ReportHeaderFile(const CString& fileName, QLMProjectEntity* owner) = 0;
    // Adds a source file to the project's files tree, beside the headers.
    virtual void ReportSourceFile(const CString& /*fileName*/, QLMProjectEntity* /*owner*/) {}
    // A modal message box with the text and an OK button (no icon).
    virtual void ShowMessage(const CString& /*text*/) {}
    // Shows a new module use on the module diagram of its composed module.
    virtual void ShowModuleUseOnDiagram(QLMModuleUse* /*use*/) {}
    // Places the entity's first symbol again at its present centre, so that
    // it takes a new label.
    virtual void ReplaceSymbolAtCentre(QLMKERNELID /*id*/) {}
    // Shows the template on a class diagram of the module, opening (and
    // listing) a new class diagram for the module when none is open; places
    // nothing when the diagram shows the template already.
    virtual void ShowTemplateOnModuleDiagram(QLMModule* /*module*/, QLMTemplateClass* /*templateClass*/) {}
    // A link's new message made and drawn as one undoable step in the open
    // diagram of the link's scenario, which must show both ends; null, with
    // nothing made, otherwise.
    virtual QLMMessage* NewDrawnLinkMessage(QLMInstanceLink* /*link*/, QLMObject* /*receiver*/,
                                            QLMMethod* /*operation*/)
    {
        return nullptr;
    }

    // ---- the shell calls of the libraries, the imports and the project load
    // The profile value of section "Directories" (CQuilmaApp::GetDirectories);
    // an unwritten value reads as the data folder's default.
    virtual CString GetDirectories(const CString& /*valueName*/) { return CString(); }
    // The main frame's status line; an empty text shows its idle message.
    virtual void SetStatusText(const CString& /*text*/) {}
    // The wait cursor, shown from Begin to End.
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // A file-open dialog; FALSE when cancelled, else the chosen paths in the
    // dialog's order (one unless several may be chosen).
    virtual BOOL ChooseFiles(const CString& /*defaultExtension*/, const CString& /*fileName*/,
                             const CString& /*filter*/, BOOL /*multiple*/, CStringArray& /*chosen*/)
    {
        return FALSE;
    }
    // Forgets the diagram-file record of the document key (CQuilmaApp::RemoveDiskFile).
    virtual void RemoveDiskFile(QLMKERNELID /*key*/) {}
    // Records the path as the diagram file of the document key (CQuilmaApp::SetDiskFile).
    virtual void SetDiskFile(QLMKERNELID /*key*/, const CString& /*path*/) {}
    // Shows the parent frame of the first view of the diagram document that
    // shows the entity; FALSE when no view shows it.
    virtual BOOL ShowDiagramWindow(QLMKERNELID /*id*/) { return FALSE; }
    // The properties window shows no object, at once (a library's object may go).
    virtual void ClearPropertiesWindow() {}
    // Adds to the set the "View settings" page of the symbol that FindSymbol
    // found for the entity; null when the symbol's kind has none.
    virtual _QLMPropertiesPage* AddViewSettingsPage(CObiectGrafic* /*symbol*/, QLMProjectEntity* /*entity*/,
                                                    _QLMProperties* /*properties*/)
    {
        return nullptr;
    }

    // ---- the output window and message boxes of the checks and clean-ups
    virtual void ClearOutput() {}
    // Shows the main frame's output bar and lays the frame out again.
    virtual void ShowOutputBar() {}
    // Adds a line to the output window: kind 1 text, 2 information, 3
    // warning, 4 error, with its code and the entity it concerns.
    virtual void AddOutputLine(int /*kind*/, const CString& /*text*/, int /*code*/, QLMKERNELID /*id*/) {}
    // The number of lines the output window shows, and bringing one of them
    // to its top (the first line a command added, after it failed).
    virtual int GetOutputLineCount() { return 0; }
    virtual void ShowOutputLine(int /*line*/) {}
    // A modal message box with the text, the stop icon and an OK button.
    virtual void ShowStopMessage(const CString& /*text*/) {}

    // ---- source-text windows
    // Saves to the path and closes every open document of the document
    // template that matches the path best whose path is exactly the path.
    virtual void SaveAndCloseDocuments(const CString& /*path*/) {}
    // Opens the path as a document (CQuilmaApp::OpenDocumentFile): the
    // document, the marker value 0xAA for a project, or null.
    virtual CDocument* OpenDocumentFile(const CString& /*path*/) { return nullptr; }
    // The document's first view shows the class's header text (its owner
    // object becomes the class), the document reads its file again, and the
    // view is hidden and shown again.
    virtual void ShowClassHeader(CDocument* /*document*/, QLMClass* /*cls*/) {}
    // The document's title becomes the title (appended to its own when
    // asked), its first view edits the method's body, the document reads its
    // file again, and the view is hidden and shown again.
    virtual void ShowMethodBody(CDocument* /*document*/, QLMMethod* /*method*/, const CString& /*title*/,
                                BOOL /*appendToOwnTitle*/)
    {
    }
    // The entity left the model (deleted, its creation undone): every text
    // window editing its body (a method's) writes its text back and closes,
    // so that no window holds it afterwards. The entity is only compared.
    virtual void CloseMethodBodyWindows(QLMProjectEntity* /*entity*/) {}
    // A question box with Yes and No: TRUE for Yes.
    virtual BOOL AskYesNo(const CString& /*text*/) { return FALSE; }
    // The main frame's "Automatic code generation" command.
    virtual void RunAutomaticCodeGeneration() {}
    // A file the application deletes when the project closes.
    virtual void AddTemporaryFile(const CString& /*path*/) {}
    // The program's private folder for files of its own; empty when it has none.
    virtual CString GetTemporaryFolder() { return CString(); }
    // The folders dialog preset with the folder: FALSE when cancelled, else
    // TRUE with the chosen folder in it.
    virtual BOOL ChooseFolder(CString& /*folder*/) { return FALSE; }

    // ---- the constraint dialog of the property pages
    // The dialog on an entity's constraint of the kind (0 class invariant, 1
    // method pre-condition, 2 post-condition); read-only for library entities.
    // Null: no dialog, nothing is edited.
    virtual std::unique_ptr<IConstraintDialog> MakeConstraintDialog(BOOL /*readOnly*/, QLMProjectEntity* /*entity*/,
                                                                    int /*kind*/)
    {
        return nullptr;
    }
};

// A diagram document, opaque to the kernel (the diagrams implement it).
class CGraficDoc;

// The diagram documents the project containers open, find, renumber and
// close (the application's document templates and CGraficDoc). Every
// document handed out stays owned by the application.
class IKernelDocuments
{
public:
    virtual ~IKernelDocuments() = default;
    // Every open diagram document of every document template.
    virtual void GetOpenDocuments(CArray<CGraficDoc*, CGraficDoc*>& documents) = 0;
    // Opens the file through the best document template, not visible; null
    // when it cannot be opened or no template answers.
    virtual CGraficDoc* OpenDocumentFile(const CString& path) = 0;
    virtual void CloseDocument(CGraficDoc* document) = 0;
    virtual void SetReadOnly(CGraficDoc* document) = 0;
    virtual BOOL IsModified(CGraficDoc* document) = 0;
    virtual CString GetPathName(CGraficDoc* document) = 0;
    // The two stored identifiers: the key (the entity the diagram shows) and its parent.
    virtual QLMKERNELID GetKey(CGraficDoc* document) = 0;
    virtual void SetKeys(CGraficDoc* document, QLMKERNELID key, QLMKERNELID parent) = 0;
    // Both stored identifiers and every symbol's identifier get the number as high byte.
    virtual void SetLibraryNumber(CGraficDoc* document, WORD number) = 0;
    // New untitled documents (CQuilmaApp::NewModuleDiagram, NewClassDiagram); null when none.
    virtual CGraficDoc* NewModuleDiagram() = 0;
    virtual CGraficDoc* NewClassDiagram() = 0;
    // Clears the title, sets the kind text ("Delegated classes") and
    // refreshes the frame title and the class-diagram entity.
    virtual void SetTitles(CGraficDoc* document, const CString& kindText) = 0;
    // Symbol kinds of AddSymbolAtOrigin.
    enum SymbolKind
    {
        composedModuleSymbol,
        basicModuleSymbol,
        classSymbol,
        templateClassSymbol,
        instantiatedClassSymbol
    };
    // Adds a symbol of the kind for the entity at the origin and updates the views.
    virtual void AddSymbolAtOrigin(CGraficDoc* document, int kind, QLMKERNELID id) = 0;
    // Between the two, the symbols added at the origin of the document are a
    // batch: each finds its room against one index of the diagram.
    virtual void BeginPlacementBatch(CGraficDoc* /*document*/) {}
    virtual void EndPlacementBatch(CGraficDoc* /*document*/) {}
    // Removes the entity's symbol; FALSE when it has none.
    virtual BOOL RemoveSymbolOf(CGraficDoc* document, QLMKERNELID id) = 0;
    // Lays the diagram out and updates its views.
    virtual void ArrangeDiagram(CGraficDoc* document) = 0;
    // Deletes a file of the project folder from the disk.
    virtual void DeleteFile(const CString& path) = 0;

    // ---- the clean-up of module uses and of hidden relations
    // The document of the open diagram of the composed module, found through
    // its first view (CMainFrame::FindDiagramView), which must be a
    // module-diagram view; null when none is open.
    virtual CGraficDoc* FindModuleDiagram(QLMKERNELID /*module*/) { return nullptr; }
    // The module use's symbol (a COMTUse) in the document; null when none.
    virtual CObiectGrafic* FindUseSymbol(CGraficDoc* /*document*/, QLMKERNELID /*use*/) { return nullptr; }
    // The use symbol's mark of being part of the deletion in progress.
    virtual BOOL IsMarkedDeleted(CObiectGrafic* /*symbol*/) { return FALSE; }
    virtual void ClearDeletedMark(CObiectGrafic* /*symbol*/) {}
    // Deletes the entity's symbol through the undoable diagram delete command
    // (CmdDelGraficDoc with the document's first view and 1); the document's
    // selection is kept.
    virtual void DeleteShapes(CGraficDoc* /*document*/, QLMKERNELID /*id*/) {}
    // Redraws every view of the document.
    virtual void InvalidateViews(CGraficDoc* /*document*/) {}
    // Deletes the relation's line from the open diagram that draws it, the
    // line the only selected object and the end symbol of the kept entity
    // unselected, through the diagram-deletion command; FALSE when no open
    // diagram draws it.
    virtual BOOL DeleteRelationLine(QLMKERNELID /*relation*/, QLMKERNELID /*keptEnd*/) { return FALSE; }
    // When the basic module's class diagram is open: the entities its
    // symbols show, in the document's object order, and TRUE.
    virtual BOOL GetOpenClassDiagramEntities(QLMKERNELID /*module*/, CArray<QLMKERNELID, QLMKERNELID>& /*ids*/)
    {
        return FALSE;
    }
};

// The undo commands: each deletion the model starts on its own is built as a
// command and handed to the command manager's Execute, whose result each
// operation answers (0 when the command failed).
class IKernelCommands
{
public:
    virtual ~IKernelCommands() = default;
    // CmdDelType: a type with its relations.
    virtual int DeleteType(QLMType* type) = 0;
    // CmdDelAttribute, CmdDelMethod, CmdDelParameter: a member taken from its owner.
    virtual int DeleteAttribute(QLMAttribute* attribute) = 0;
    virtual int DeleteMethod(QLMMethod* method) = 0;
    virtual int DeleteParameter(QLMParameter* parameter) = 0;
    // CmdDelModule.
    virtual int DeleteModule(QLMModule* module) = 0;
    // CmdDelTypeRelation, CmdDelInstantiatedClass, CmdDelAssociationClass,
    // CmdDelAssociationConstraint, CmdDelUseRelation.
    virtual int DeleteTypeRelation(QLMTypeRelation* /*relation*/) { return 0; }
    virtual int DeleteInstantiatedClass(QLMInstantiatedClass* /*cls*/) { return 0; }
    virtual int DeleteAssociationClass(QLMAssociationClass* /*link*/) { return 0; }
    virtual int DeleteAssociationConstraint(QLMAssociationConstraint* /*constraint*/) { return 0; }
    virtual int DeleteModuleUse(QLMModuleUse* /*use*/) { return 0; }
    // CmdDelObjectScenario, CmdDelInstance, CmdDelInstanceLink, CmdDelMessage:
    // out of the model and the registry, back on undo.
    virtual int DeleteObjectScenario(QLMObjectScenario* /*scenario*/) { return 0; }
    virtual int DeleteInstance(QLMInstance* /*instance*/) { return 0; }
    virtual int DeleteInstanceLink(QLMInstanceLink* /*link*/) { return 0; }
    virtual int DeleteMessage(QLMMessage* /*message*/) { return 0; }
    // CmdDelState (with what it holds and the transitions touching it),
    // CmdDelTransition: out of the chart and the registry, back on undo.
    virtual int DeleteState(QLMState* /*state*/) { return 0; }
    virtual int DeleteTransition(QLMTransition* /*transition*/) { return 0; }
    // CmdDelUseCase, CmdDelActor, CmdDelUseCaseRelation: out of the use-case
    // model and the registry with what the deletion clears, back on undo.
    virtual int DeleteUseCase(QLMUseCase* /*useCase*/) { return 0; }
    virtual int DeleteActor(QLMActor* /*actor*/) { return 0; }
    virtual int DeleteUseCaseRelation(QLMRelation* /*relation*/) { return 0; }
    // CmdQuitUsing: its construction lowers the client's count of the server
    // (QLMModule::DecrementReference); while a macro is recorded the command
    // joins it, otherwise it runs once and is freed. The base lowers the
    // count alone.
    virtual void QuitUsing(QLMModule* client, QLMKERNELID server);

    // ---- macros of the commands the model starts on its own
    // Starts recording a macro: the commands handed over join it.
    virtual void BeginMacro() {}
    // Stops recording and runs the recorded macro at once, its commands in
    // their order, then frees it (it never reaches the undo list); FALSE when
    // no macro was recorded.
    virtual BOOL RunRecordedMacro() { return TRUE; }
    // CmdChangeProperty of a property's future-type text and of its type.
    // The base changes them at once.
    virtual int SetFutureType(QLMProperty* property, const CString& name);
    virtual int SetPropertyType(QLMProperty* property, QLMType* type);

    // ---- the edits of the property pages, each answering Execute's result
    // The change command of the class the code belongs to (CmdChgProjectEntity
    // 0-2, CmdChgInheritableType 3, CmdChgClass 4, CmdChgProperty 6-10,
    // CmdChgMember 11-14, CmdChgAttribute 15-16, CmdChgMethod 17-18,
    // CmdChgParameter 19, CmdChgRole 20-27, CmdChgAssociation 28-29,
    // CmdChgModule 30, CmdChgObject 31, CmdChgInstanceLink 32-33,
    // CmdChgMessage 34-35, CmdChgUseCase 37, CmdChgInstantiatedActor 38,
    // CmdChgUseCaseCommunicates 39), built in its value or its text form.
    virtual int ChangeValue(QLMProjectEntity* /*entity*/, int /*code*/, INT_PTR /*value*/) { return 0; }
    virtual int ChangeText(QLMProjectEntity* /*entity*/, int /*code*/, const CString& /*text*/) { return 0; }
    // The error code of the last change Execute refused; 0 after one it ran.
    virtual QLMKERNELID GetLastChangeError() { return 0; }
    // CmdNewAttribute and CmdNewMethod with the class and show flag 1.
    virtual int NewAttribute(QLMClass* /*cls*/) { return 0; }
    virtual int NewMethod(QLMClass* /*cls*/) { return 0; }
    // CmdNewInterfaceMethod: the actor's new interface method, or null.
    virtual QLMMethod* NewInterfaceMethod(QLMActor* /*actor*/) { return nullptr; }
    // CmdTranslateToAssociation with the first open class diagram that shows
    // the attribute's class (none when no diagram does); CmdTranslateToAttribute
    // with the association's line and the first class diagram that shows it.
    virtual int TranslateToAssociation(QLMAttribute* /*attribute*/) { return 0; }
    virtual int TranslateToAttribute(QLMAssociation* /*association*/) { return 0; }
    // CmdChgMessage of the argument text at a parameter's position.
    virtual int ChangeArgument(QLMMessage* /*message*/, int /*position*/, const CString& /*text*/) { return 0; }
    // CmdNewMessage on the link to the receiver calling the operation (or
    // none): the new message, or null when refused.
    virtual QLMMessage* NewLinkMessage(QLMInstanceLink* /*link*/, QLMObject* /*receiver*/,
                                       QLMMethod* /*operation*/)
    {
        return nullptr;
    }
};

// The definition sheets of enumerated and subdomain types, shown modally:
// 0 when the sheet ends with Cancel, else 1.
class IKernelDialogs
{
public:
    virtual ~IKernelDialogs() = default;
    virtual int EditLiterals(QLMEnumeratedType* type) = 0;
    virtual int EditRange(QLMSubdomainType* type) = 0;
    // The modal text dialog (DLGTextDialog) with the title and the text,
    // read-only when asked: 1 with the edited text when it ends with OK.
    virtual int EditText(BOOL /*readOnly*/, const CString& /*title*/, CString& /*text*/) { return 0; }
};

// ---- the subsystems above the kernel that the model elements call
// Each is installed once for the whole process (the program at start-up, a
// test for itself) and stays until replaced; null uninstalls. An element
// whose port is not installed does nothing else: it says so in its message
// or log, or, for the project file, fails the read or write as a class that
// is not registered does.

class CArchive;
class QLMAssociation;
class QLMBasicModule;
class QLMComposedModule;
class QLMProject;
class QLMRole;
class QLMStandardType;

// Code generation (quilma/codegen): the files and texts of the elements' code.
class IEntityCodeGeneration
{
public:
    virtual ~IEntityCodeGeneration() = default;
    // The files of the project, a module or a class under the folder, each
    // reported on the log; the project answers its code generator's result.
    virtual int GenerateProject(QLMProject* project, const CString& folder, CString& log) = 0;
    virtual void GenerateComposedModule(QLMComposedModule* module, const CString& folder, CString& log) = 0;
    virtual void GenerateBasicModule(QLMBasicModule* module, const CString& folder, CString& log) = 0;
    virtual void GenerateClass(QLMClass* cls, const CString& folder, CString& log) = 0;
    // The texts of members, types and roles.
    virtual CString AttributeDeclaration(QLMAttribute* attribute) = 0;
    virtual CString MethodDeclaration(QLMMethod* method) = 0;
    virtual CString MethodDefinition(QLMMethod* method, int mode) = 0;
    virtual CString StandardTypeDeclaration(QLMStandardType* type) = 0;
    virtual CString EnumeratedTypeDeclaration(QLMEnumeratedType* type) = 0;
    virtual CString SubdomainTypeDeclaration(QLMSubdomainType* type) = 0;
    virtual CString RoleDeclaration(QLMRole* role) = 0;
    virtual CString RoleImplementation(QLMRole* role) = 0;
    // Appends the code of the association's roles that the class holds.
    virtual void AppendRoleCode(QLMAssociation* association, CString& text, QLMClass* cls) = 0;
    // Where the generator's running output stands (the base of the body
    // positions a method definition records).
    virtual int GeneratedFileOffset() { return 0; }
};

// The OCL analysis (quilma/ocl) of the constraint texts of the elements.
// Every text handed over is not empty.
class IConstraintAnalysis
{
public:
    virtual ~IConstraintAnalysis() = default;
    // Parses only: TRUE when the text is a constraint, else FALSE with the
    // parse error.
    virtual BOOL Parse(const CString& text, CString& error) = 0;
    // The class's invariant: 1 with its expression and check stored, else 0
    // with the message and both cleared; the declarations get the analysis
    // warnings, the type the expression's type.
    virtual int TranslateInvariant(QLMClass* cls, const CString& text, CString& message, CString& declarations,
                                   QLMType** type) = 0;
    // The reports of these analyses are worded as the messages are, without
    // places. Where a report is shown, this gives it with " (line L, column
    // C)" after each finding of the latest analysis that has a place.
    virtual CString ShownReport(const CString& report) { return report; }
    // A method's pre- or postcondition, likewise: TRUE with its check code.
    virtual BOOL TranslateCondition(QLMMethod* method, BOOL postcondition, const CString& text, CString& error,
                                    CString& code, QLMType** type) = 0;
    // A value (an initial or default value) of the expected type in the
    // class's context: TRUE, or FALSE with the error. When given, the
    // declarations get the temporary declarations the value's translation
    // needs before it (empty when it needs none).
    virtual BOOL CheckValue(const CString& text, QLMType* expected, QLMClass* cls, QLMProjectEntity* entity,
                            CString& error, CString* declarations) = 0;
    // The association's alternative path: 1 with the path code and the server
    // role's settings taken from it, else 0 with the message.
    virtual int CheckAlternativePath(QLMAssociation* association, const CString& path, CString& message) = 0;
    // A link's navigation path read from the start class: TRUE when its final
    // type (a collection's elements) and the end class derive one from the
    // other, else FALSE with the message.
    // A state's invariant (kind 6, the entity a concrete state) or a
    // transition's guard or action (kinds 7 and 8, the entity the
    // transition), in the context of the class: TRUE with the expression's
    // type when it is Boolean, else FALSE with the message. When given, the
    // translated text gets the analysis's heading and the C++ text of the
    // expression, or the heading and the report. Nothing is stored.
    virtual BOOL CheckStateConstraint(int /*kind*/, QLMClass* /*cls*/, QLMProjectEntity* /*entity*/,
                                      const CString& /*text*/, CString& error, QLMType** /*type*/,
                                      CString* /*translated*/)
    {
        error = "This constraint cannot be analysed.";
        return FALSE;
    }
    virtual BOOL CheckLinkPath(QLMProjectEntity* /*link*/, QLMInheritableType* /*start*/,
                               QLMInheritableType* /*end*/, const CString& /*text*/, CString& error)
    {
        error = "Path: This is not a path!\n";
        return FALSE;
    }
};

// The class-wizard engine (quilma/codegen): the process-wide binding of the
// open project to a Visual C++ project, archived inside the project file.
class IClassWizardEngine
{
public:
    virtual ~IClassWizardEngine() = default;
    // The open project's record: written, or read into the engine.
    virtual void SerializeRecord(CArchive& ar) = 0;
    // Reads past the record of a project read beside the open one; the
    // engine keeps its own.
    virtual void SkipRecord(CArchive& ar) = 0;
    // The open project closes: the engine goes with it.
    virtual void Release() = 0;
    // Whether a Visual C++ project is attached (no engine yet: none is).
    virtual BOOL IsProjectAttached() = 0;
    // The CLW path and file name that attach the Visual C++ project.
    virtual void GetClwLocation(CString& path, CString& fileName)
    {
        path.Empty();
        fileName.Empty();
    }
    virtual void SetClwLocation(const CString& /*path*/, const CString& /*fileName*/) {}
};

// The component import (quilma/codegen): a COM component (".ocx", ".dll")
// made into a project from its type library.
class IComponentImport
{
public:
    virtual ~IComponentImport() = default;
    // Registers a component class for the file in the facade's current
    // project and answers the project built from the component's type
    // library; null, with nothing left registered, when the library does not
    // load (a message box names the file).
    virtual QLMProject* ImportComponent(const CString& path) = 0;
};

void InstallCodeGeneration(IEntityCodeGeneration* port);
IEntityCodeGeneration* GetCodeGeneration();
void InstallConstraintAnalysis(IConstraintAnalysis* port);
IConstraintAnalysis* GetConstraintAnalysis();
void InstallClassWizardEngine(IClassWizardEngine* port);
IClassWizardEngine* GetClassWizardEngine();
void InstallComponentImport(IComponentImport* port);
IComponentImport* GetComponentImport();
