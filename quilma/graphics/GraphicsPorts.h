#pragma once
// What the diagram symbols call of the diagram documents, the views and the
// application above them. The documents, views and shell install the
// implementations; tests install recording fakes. Each interface holds the
// operations the symbols call; the layers above extend it as they need more.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "quilma/kernel/QLMKernelId.h"

#include <vector>

class CArchive;
class CClassGraphicalInfo;
class CFont;
class CmdCommand;
class CObiectGrafic;
class CObjectWithProperties;
class CRelationGraphicalInfo;
class IGraficDoc;
class CRelatieGrafica;
class QLMClass;

// The fonts and colours of an object diagram's symbols in one mode.
struct ObjectDiagramLook
{
    LOGFONT objectFont{};
    COLORREF objectFontColor = 0;
    LOGFONT classFont{};
    COLORREF classFontColor = 0;
    LOGFONT messageFont{};
    COLORREF messageFontColor = 0;
    COLORREF objectColor = 0xFFFFFF;
    LOGFONT actorFont{};
    COLORREF actorFontColor = 0;
};
// The document's look for the interaction or the object mode; a symbol
// without document (or a document of another kind) takes the default fonts.
ObjectDiagramLook LookOfObjectDiagram(IGraficDoc* document, BOOL interaction);

// The switches, fonts and colours of a use-case diagram's symbols and lines.
struct UseCaseDiagramLook
{
    BOOL actorFixedSize = TRUE;
    BOOL automaticSize = TRUE;
    LOGFONT useCaseFont{};
    COLORREF useCaseTextColor = 0;
    LOGFONT actorFont{};
    COLORREF actorTextColor = 0;
    COLORREF includeColor = 0;
    COLORREF extendsColor = 0;
    COLORREF communicatesColor = 0;
    COLORREF actorInheritanceColor = 0;
};
// The document's use-case look; a symbol without document (or a document of
// another kind) takes the defaults: both switches on, Arial -12, black.
UseCaseDiagramLook LookOfUseCaseDiagram(IGraficDoc* document);

// What the use-case symbols ask of the model about use cases, actors and
// their relations; identifiers that name nothing of the asked kind answer 0
// (or FALSE).
class IUseCaseModel
{
public:
    virtual ~IUseCaseModel() = default;
    // A communication's navigation: 1 actor to use case, 2 use case to
    // actor, 3 both; 0 none chosen.
    virtual int GetNavigation(QLMKERNELID communicates) = 0;
    // The communication's interface object and its use-case end.
    virtual QLMKERNELID GetInterfaceObject(QLMKERNELID communicates) = 0;
    virtual QLMKERNELID GetUseCaseEnd(QLMKERNELID communicates) = 0;
    // The scenario that realises the use case.
    virtual QLMKERNELID GetScenario(QLMKERNELID useCase) = 0;
    // The actor an actor instance plays; FALSE when the identifier is no
    // actor instance.
    virtual BOOL GetPlayedActor(QLMKERNELID instance, QLMKERNELID& actor) = 0;
};
// The model the symbols ask: the one installed, else the model's own classes.
IUseCaseModel* GetUseCaseModel();
void SetUseCaseModel(IUseCaseModel* model);

// The edit control of a text symbol's in-place editing (a child window of the
// view, styles 0x500011C5, control id 101).
class IInPlaceEditor
{
public:
    virtual ~IInPlaceEditor() = default;
    virtual void SetWindowText(const CString& text) = 0;
    virtual CString GetWindowText() = 0;
    // The font is the text symbol's; it outlives the editor window.
    virtual void SetFont(CFont* font) = 0;
    virtual void SetFocus() = 0;
    virtual void EnableWindow(BOOL enable) = 0;
    virtual void GetSel(int& start, int& end) = 0;
    virtual void SetSel(int start, int end) = 0;
    // Deletes the selected text.
    virtual void Clear() = 0;
    // Destroys the window; the object is not used afterwards.
    virtual void DestroyWindow() = 0;
};

// In the grayed list of a popup: the entry at a position of the popup (a
// submenu) rather than an item by identifier.
constexpr UINT GrayedPosition(int position)
{
    return 0x80000000u | UINT(position);
}

// The diagram view as symbols see it (CGraficView).
class IGraficView
{
public:
    virtual ~IGraficView() = default;
    // Invalidates a rectangle of device units without erasing.
    virtual void InvalidateRect(const CRect& deviceRect) = 0;
    // Paints what is invalid at once (WM_PAINT sent, not posted).
    virtual void UpdateWindow() = 0;
    // Client (device) coordinates to screen coordinates.
    virtual void ClientToScreen(CPoint& point) = 0;
    // Tracks submenu n of menu resource 116 centred on the screen point with
    // the view as owner; items listed are grayed or checked. FALSE when the
    // menu cannot be loaded.
    virtual BOOL TrackPopupMenu(int subMenu, CPoint screenPoint, const std::vector<UINT>& grayed,
                                const std::vector<UINT>& checked) = 0;
    // Creates the in-place editor on a rectangle of device units (styles
    // 0x500011C5, id 101); null when the window cannot be made.
    virtual IInPlaceEditor* CreateEditor(const CRect& deviceRect, DWORD style, UINT id) = 0;
    // The view's zoom factor (1.0: none).
    virtual float GetZoom() { return 1.0f; }
    virtual void SetZoom(float zoom) { (void)zoom; }
    // Asks the view's frame to show its title again; FALSE without a frame.
    virtual BOOL UpdateFrameTitle() { return FALSE; }
    // Invalidates the whole view, erasing the background or not.
    virtual void InvalidateView(BOOL erase) { (void)erase; }
    // The document the view shows (null: none).
    virtual IGraficDoc* GetDocument() { return nullptr; }
    // Activates the view's frame and shows it, restored when minimised.
    virtual void ActivateFrame() {}
    // Activates the view's frame and shows it as it is (a minimised frame
    // stays minimised).
    virtual void ActivateFrameAsIs() { ActivateFrame(); }
};

// The diagram document as symbols see it (CGraficDoc).
class IGraficDoc
{
public:
    virtual ~IGraficDoc() = default;
    virtual void SetModifiedFlag(BOOL modified) = 0;
    // No sender, the hint, no hint object.
    virtual void UpdateAllViews(LPARAM hint) = 0;
    virtual void AddObject(CObiectGrafic* object) = 0;
    virtual CObiectGrafic* FindSymbolOf(QLMKERNELID id) = 0;
    // The selected objects, in selection order.
    virtual std::vector<CObiectGrafic*> GetSelection() = 0;
    // The comment note whose editor is open (null: none).
    virtual void SetActiveEditor(CObiectGrafic* note) = 0;
    // Display settings: the text-box font and colour, the comment font, the
    // comment text colour and fill colour.
    virtual LOGFONT GetTextBoxFont() = 0;
    virtual COLORREF GetTextBoxColor() = 0;
    virtual LOGFONT GetCommentFont() = 0;
    virtual COLORREF GetCommentTextColor() = 0;
    virtual COLORREF GetCommentFillColor() = 0;
    // The entity the diagram shows (its module or class; 0: none).
    virtual QLMKERNELID GetDiagramEntity() { return 0; }
    // The diagram's background colour ("Show back" combines with it).
    virtual COLORREF GetFillColor() { return 0xFFFFFF; }
    // State-diagram settings: "State Font" (name, its colour the line
    // colour), "State Color" (fill), "State Info Font" (lists) and
    // "Transition Font" (labels, its colour the line colour). The defaults
    // are the drawing attributes' Arial fonts in black on white.
    virtual LOGFONT GetStateFont();
    virtual COLORREF GetStateFontColor() { return 0; }
    virtual COLORREF GetStateColor() { return 0xFFFFFF; }
    virtual LOGFONT GetStateInfoFont();
    virtual COLORREF GetStateInfoColor() { return 0; }
    virtual LOGFONT GetTransitionFont();
    virtual COLORREF GetTransitionColor() { return 0; }
    // Class-diagram settings: the relation label font, the derivation label
    // font and the "Association Color".
    virtual LOGFONT GetRelationLabelFont();
    virtual LOGFONT GetDerivationLabelFont();
    virtual COLORREF GetAssociationColor() { return 0; }
    // The diagram entity can be set, and so can the parent diagram's.
    virtual void SetDiagramEntity(QLMKERNELID id) { (void)id; }
    virtual void SetParentDiagram(QLMKERNELID id) { (void)id; }
    // Removes the document's symbols of the entity through its delete
    // operation (a symbol that shows the entity, its lines with it).
    virtual void DeleteSymbolsOf(QLMKERNELID id) { (void)id; }
    // The document's top-level objects, in drawing order.
    virtual std::vector<CObiectGrafic*> GetObjects() { return {}; }
    // Asks the document's frames to show their titles again.
    virtual BOOL UpdateFrameTitle() { return FALSE; }
    // Module-diagram settings: the "Use Color" (use labels).
    virtual COLORREF GetUseColor() { return 0; }
    // A symbol of the document now shows another entity.
    virtual void SymbolEntityChanged() {}
    // A symbol grew (its settings show more): the symbols it would cover or
    // crowd move off, and the drawing stays on the sheet.
    virtual void MakeRoomFor(CObiectGrafic* grown) { (void)grown; }

    // What the commands call: the object array and its order, the selection,
    // the modified flag and the properties window.
    virtual const std::vector<CObiectGrafic*>& GetObjectArray() const;
    // The object's index in drawing order; -1 when the document lacks it.
    virtual int IndexOf(const CObiectGrafic* object) const
    {
        (void)object;
        return -1;
    }
    virtual void RemoveObject(CObiectGrafic* object) { (void)object; }
    // Removes every listed object the document holds at once (the others
    // keep their order), as RemoveObject does one.
    virtual void RemoveObjects(const std::vector<CObiectGrafic*>& objects)
    {
        for (CObiectGrafic* object : objects)
            RemoveObject(object);
    }
    virtual void InsertObjectAt(CObiectGrafic* object, int index)
    {
        (void)object;
        (void)index;
    }
    // Empties the selection list, then selects and appends each object.
    virtual void SetSelection(const std::vector<CObiectGrafic*>& objects) { (void)objects; }
    // Selects every visible symbol of the entity (nothing else).
    virtual void SelectSymbolsOf(QLMKERNELID id) { (void)id; }
    virtual BOOL IsModified() { return FALSE; }
    // The element whose diagram this is (0: none).
    virtual QLMKERNELID GetElementId() { return 0; }
    virtual void SetCurrentEntity(QLMKERNELID id) { (void)id; }
    // The properties window shows the selection (or the display settings).
    virtual void UpdateProperties() {}
    // Class-diagram settings that new symbols copy: the class boxes', the
    // inheritance lines' and the derivation lines' (null: not a class diagram).
    virtual CClassGraphicalInfo* GetClassGraphicalInfo() const { return nullptr; }
    virtual CRelationGraphicalInfo* GetInheritanceInfo() const { return nullptr; }
    virtual CRelationGraphicalInfo* GetDerivationInfo() const { return nullptr; }

    // Object-diagram settings: the object mode's (objects, links) or the
    // interaction mode's (lifelines, messages); FALSE for other diagrams.
    virtual BOOL GetObjectDiagramLook(BOOL interaction, ObjectDiagramLook& look)
    {
        (void)interaction;
        (void)look;
        return FALSE;
    }
    // Use-case-diagram settings; FALSE for other diagrams.
    virtual BOOL GetUseCaseDiagramLook(UseCaseDiagramLook& look)
    {
        (void)look;
        return FALSE;
    }
    // Half the height of a lifeline; -1 for other diagrams.
    virtual int GetLifelineHalfLength() { return -1; }
    // Brings a link's message lines in step with the link's messages.
    virtual void UpdateLinkMessages(CObiectGrafic* link) { (void)link; }
    // Texts of the document that show the entity without being its symbol
    // (the labels of the message lines and instance links whose messages call
    // a method, or that carry a message) take the model's current text; TRUE
    // when one changed.
    virtual BOOL RefreshTextsOf(QLMKERNELID id)
    {
        (void)id;
        return FALSE;
    }
    // The texts of the entities changed and nothing else: the symbols that
    // may show them and the lines at those are laid out again and the views
    // redrawn (by default the whole diagram is laid out again).
    virtual void RelayoutSymbolsOf(const std::vector<QLMKERNELID>& ids)
    {
        (void)ids;
        UpdateAllViews(1);
    }
    // The symbols of the representation not on show (object diagrams) and
    // what a diagram deletion does with them: the twins of deleted symbols
    // and the lines between their lifelines join it; undo puts them back.
    virtual std::vector<CObiectGrafic*> GetOtherObjects() { return {}; }
    // Selects and prepares the twin (and, for a link, the message lines)
    // of a symbol being deleted; FALSE when the twin refuses.
    virtual BOOL PrepareCompanionsOf(CObiectGrafic* object)
    {
        (void)object;
        return TRUE;
    }
    virtual void RemoveOtherObject(CObiectGrafic* object) { (void)object; }
    // Which representation is on show (0 for diagrams of one), and the
    // exchange of the two without updating anything (a command undone
    // after the user switched works on the representations it knew).
    virtual int GetRepresentation() { return 0; }
    virtual void SwapRepresentations() {}
    virtual void InsertOtherObjectAt(CObiectGrafic* object, int index)
    {
        (void)object;
        (void)index;
    }
};

// The application, its main frame and its dialogs as symbols see them.
class IDiagramShell
{
public:
    virtual ~IDiagramShell() = default;
    // The diagram document an archive reads or writes (null: none).
    virtual IGraficDoc* GetArchiveDocument(CArchive& ar) = 0;
    // The project bar selects page n (3: the properties).
    virtual void SelectPage(int page) = 0;
    // The application's live-drag option.
    virtual BOOL IsLiveDrag() = 0;
    // The font dialog (screen fonts and effects) with the colour preset;
    // TRUE on OK with the chosen font and colour.
    virtual BOOL ChooseFont(LOGFONT& font, COLORREF& color) = 0;
    // Hands a CmdDelRelatieGrafica for the line to the command manager.
    virtual void CmdDelRelatieGrafica(CRelatieGrafica* line) = 0;
    // Hands a command to the command manager: TRUE when the manager took it
    // (ran it and keeps it); FALSE leaves the command its caller's.
    virtual BOOL ExecuteCommand(CmdCommand* command)
    {
        (void)command;
        return FALSE;
    }

    // The open diagram documents of every template, in template order.
    virtual std::vector<IGraficDoc*> GetOpenDocuments() { return {}; }
    // The modal "Show/Hide entities" dialog over the diagram document.
    virtual void ShowHideEntities(IGraficDoc* /*document*/) {}
    // The main frame's open view of the diagram whose key is the entity (a
    // class's state diagram, a module's class diagram); null when none is open.
    virtual IGraficView* FindDiagramView(QLMKERNELID id)
    {
        (void)id;
        return nullptr;
    }
    // A new, empty state diagram document; null when it cannot be made.
    virtual IGraficDoc* NewStateDiagram() { return nullptr; }
    // Opens a recorded state diagram file; null when it cannot be opened.
    virtual IGraficDoc* OpenStateDiagram(const CString& path)
    {
        (void)path;
        return nullptr;
    }
    // The diagram file the application records for the entity (empty: none),
    // and recording the document's path as it.
    virtual CString GetDiskFileName(QLMKERNELID id)
    {
        (void)id;
        return CString();
    }
    virtual void SetDiskFile(QLMKERNELID id, IGraficDoc* document)
    {
        (void)id;
        (void)document;
    }
    // A message box with Yes and No buttons; TRUE for Yes. Without a shell
    // (or an answer) the question is refused.
    virtual BOOL AskYesNo(const CString& text)
    {
        (void)text;
        return FALSE;
    }
    // The state diagram shown by the view selects all its top-level symbols
    // and deletes them; on success it closes. TRUE when the deletion worked.
    virtual BOOL EmptyAndCloseDiagram(IGraficView* view)
    {
        (void)view;
        return FALSE;
    }
    // Hand-offs to the command manager: a CmdNewAttribute or CmdNewMethod for
    // the class (second argument 1) and a CmdSetPrincipal for the box in its
    // document; each answers the manager's Execute result.
    virtual BOOL CmdNewAttribute(QLMKERNELID cls)
    {
        (void)cls;
        return FALSE;
    }
    virtual BOOL CmdNewMethod(QLMKERNELID cls)
    {
        (void)cls;
        return FALSE;
    }
    virtual BOOL CmdSetPrincipal(CObiectGrafic* box, IGraficDoc* document)
    {
        (void)box;
        (void)document;
        return FALSE;
    }
    // New class and module diagrams, and opening a recorded file of either
    // kind; null when the document cannot be made or read (the application
    // has said why).
    virtual IGraficDoc* NewClassDiagram() { return nullptr; }
    virtual IGraficDoc* OpenClassDiagram(const CString& path)
    {
        (void)path;
        return nullptr;
    }
    virtual IGraficDoc* NewModuleDiagram() { return nullptr; }
    virtual IGraficDoc* NewObjectDiagram() { return nullptr; }
    virtual IGraficDoc* NewUseCaseDiagram() { return nullptr; }
    // Opens a recorded object or use-case diagram file.
    virtual IGraficDoc* OpenObjectDiagram(const CString& path)
    {
        (void)path;
        return nullptr;
    }
    virtual IGraficDoc* OpenUseCaseDiagram(const CString& path)
    {
        (void)path;
        return nullptr;
    }
    virtual IGraficDoc* OpenModuleDiagram(const CString& path)
    {
        (void)path;
        return nullptr;
    }
    // The element whose diagram the next new diagram document becomes.
    virtual void SetNextDiagramOwner(QLMKERNELID id) { (void)id; }
    // The views of the open diagrams whose parent entity is the element (a
    // module's object diagrams), one view per diagram.
    virtual std::vector<IGraficView*> GetChildDiagramViews(QLMKERNELID id)
    {
        (void)id;
        return {};
    }
    // Selects every top-level symbol of the diagram the view shows and
    // deletes the selection; TRUE when the deletion worked.
    virtual BOOL EmptyDiagram(IGraficView* view)
    {
        (void)view;
        return FALSE;
    }
    // Closes the diagram the view shows through a CmdCloseDocument run by the
    // command manager.
    virtual void CloseDiagram(IGraficView* view) { (void)view; }
    // Whether the command manager is recording a macro.
    virtual BOOL IsRecording() { return FALSE; }
    // A CmdTranslateToAttribute for the association line of the document,
    // handed to the command manager; the manager's Execute result.
    virtual BOOL CmdTranslateToAttribute(CObiectGrafic* line, IGraficDoc* document)
    {
        (void)line;
        (void)document;
        return FALSE;
    }
    // The application's properties controller shows the object (Refresh).
    virtual void ShowInProperties(CObjectWithProperties* object) { (void)object; }
    // The clients dialog (DLGClients) for the entity: TRUE when the user
    // leaves it with OK, FALSE on Cancel. Opened from a symbol (or null): a
    // reference box lists the clients of its diagram's module only.
    virtual BOOL ShowClients(QLMKERNELID id, CObiectGrafic* symbol)
    {
        (void)id;
        (void)symbol;
        return FALSE;
    }
};

// The shell the symbols reach; null while none is installed (then documents
// of archives are none, nothing is shown or handed on, dialogs cancel).
IDiagramShell* GetDiagramShell();
void SetDiagramShell(IDiagramShell* shell);
