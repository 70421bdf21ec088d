#pragma once
// The document of one diagram window and the base of the five diagram kinds.
// It owns the symbols and relation lines in one array whose order is the
// drawing order (the last is drawn on top), keeps the selection, owns the
// display settings and archives itself into the diagram file. Symbols name
// model elements by identifier only.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "framework/ui/CDocument.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMKernelId.h"

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class OwnedEntities;
class CDC;
class CDocGraphicalInfo;
class CDocSnapshot;
class CNod;
class CObiectGrafic;
class QLMKernelInterface;
class QLMProjectEntity;
class CRelatieGraficaCompusa;
class PlacementRoom;
struct CRuntimeClass;

class CRelatieGrafica;

class CGraficDoc : public CDocument, public IGraficDoc
{
    DECLARE_DYNCREATE(CGraficDoc)
public:
    CGraficDoc();
    // Frees every object from the last to the first, then the settings.
    ~CGraficDoc() override;

    // ---- framework
    // Kind part (the kinds), then the common part; reading checks the whole
    // file before anything is taken over and refuses a damaged one.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // A read-only diagram writes nothing, clears its modified flag and answers FALSE.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    void DeleteContents() override;

    // ---- own operations
    // The kind code text names the diagram: the "Name" row of its settings,
    // its frame title and its file hold it. The first one given (by the
    // kind's constructor) tells the kind.
    virtual void SetKindCode(const CString& code)
    {
        if (m_ownKindCode.IsEmpty())
            m_ownKindCode = code;
        m_kindCode = code;
    }
    virtual CString GetKindCode() { return m_kindCode; }
    // TRUE when the text is the code of another kind of diagram ("SD" for a
    // class diagram): a file holding it would read as that kind's.
    BOOL NamesAnotherKind(const CString& code) const;
    // Makes the settings of the document's kind, keeps them and resets them.
    virtual void CreateGraphicalInfo();
    QLMKERNELID GetElementId() override { return m_elementId; }
    virtual void SetElementId(QLMKERNELID id) { m_elementId = id; }
    virtual QLMKERNELID GetParentElementId() { return m_parentId; }
    virtual void SetParentElementId(QLMKERNELID id) { m_parentId = id; }
    // What a symbol sets on the diagram it opens for its element.
    void SetDiagramEntity(QLMKERNELID id) override { SetElementId(id); }
    void SetParentDiagram(QLMKERNELID id) override { SetParentElementId(id); }
    virtual QLMKERNELID GetCurrentEntity() { return m_currentEntity; }
    void SetCurrentEntity(QLMKERNELID id) override { m_currentEntity = id; }
    // Every object meeting the clip rectangle, in drawing order, with the
    // handles of the selected ones unless printing; outlines while dragging.
    virtual void Draw(CDC* dc, const CRect& clip);
    virtual void MoveAbove(CObiectGrafic* object, CObiectGrafic* target);
    // Moves the object at from to just after index to; a bad index is
    // reported and changes nothing.
    virtual void MoveObjectIndex(int from, int to);
    void AddObject(CObiectGrafic* object) override;
    virtual void AddObjectsInRows(const std::vector<CObiectGrafic*>& symbols);
    void InsertObjectAt(CObiectGrafic* object, int index) override;
    void RemoveObject(CObiectGrafic* object) override;
    // One pass over the drawing order and one over the selection, however
    // many objects go.
    void RemoveObjects(const std::vector<CObiectGrafic*>& objects) override;
    // Takes a line out of the diagram with its label, detached from its ends,
    // and frees them.
    void FreeLine(CRelatieGrafica* line);
    int IndexOf(const CObiectGrafic* object) const override;
    virtual CObiectGrafic* GetObjectAt(int index) const;
    // Whole printable pages covering every object.
    virtual CSize GetDiagramSize();
    CObiectGrafic* FindSymbolOf(QLMKERNELID id) override;
    // The objects whose entity is the identifier, in drawing order (looked
    // up in the index of the objects by entity).
    std::vector<CObiectGrafic*> SymbolsOfEntity(QLMKERNELID id);
    void SymbolEntityChanged() override { m_symbolIndexValid = false; }
    void SelectSymbolsOf(QLMKERNELID id) override;
    virtual void SelectInRect(CRect rect, IGraficView* view, CDC* dc);
    virtual void SelectObject(IGraficView* view, CDC* dc, CObiectGrafic* object, BOOL exclusive);
    virtual void DeselectAll(IGraficView* view, CDC* dc);
    virtual void SelectAll(IGraficView* view, CDC* dc);
    virtual CObiectGrafic* ObjectAt(int x, int y);
    virtual int HandleAt(int x, int y);
    virtual CObiectGrafic* ObjectWithHandleAt(int x, int y);
    virtual void BringSelectionToFront(IGraficView* view, CDC* dc);
    virtual void SendSelectionToBack(IGraficView* view, CDC* dc);
    virtual int ReservedQuery() { return 0; }
    virtual void MarkSymbolsOf(QLMKERNELID id);
    virtual void RelayoutAll();
    // The full relayout a view's update asks for. While a RelayoutHold lives
    // (an import placing many symbols one after another, each update asking
    // again) it is made once per diagram, when the last hold ends.
    void RelayoutForViews();
    class RelayoutHold
    {
    public:
        RelayoutHold();
        ~RelayoutHold();
        RelayoutHold(const RelayoutHold&) = delete;
        RelayoutHold& operator=(const RelayoutHold&) = delete;
    };
    void RelayoutSymbolsOf(const std::vector<QLMKERNELID>& ids) override;
    // The views' update hint of a document that laid out what changed itself.
    static constexpr LPARAM kLaidOutHint = 2;
    void UpdateProperties() override;

    // ---- the model and the layout
    // Brings the diagram in step with the model: here only the layout; the
    // class kind first adds symbols for what the diagram does not show yet.
    virtual void UpdateFromModel();
    // The same, many diagrams in a row: the model's entities by owner found
    // once for all of them.
    virtual void UpdateFromModel(const OwnedEntities& owned);
    // A complete layout from scratch: connected groups of nodes side by side
    // in rows, every polyline with one corner between its nodes.
    virtual void AutoPlace();
    // Keeps the layout and only pushes apart nodes closer than 10 units;
    // then the placement is settled.
    virtual void ArrangeDiagram();
    // Every placement the program makes itself ends here: symbols over
    // others, lines under symbols and symbols outside the diagram are mended
    // (DiagramPlacement.h); the views are not updated.
    void SettlePlacement();
    // A symbol that grew settles the placement keeping the layout's gap
    // around it.
    void MakeRoomFor(CObiectGrafic* grown) override;
    // "Arrange Diagram": ArrangeDiagram, then every view shows the result.
    void OnArrangeDiagram();
    // The nodes (every CNod, in drawing order) and the polylines of the
    // diagram; answer how many there are.
    virtual int CollectNodes();
    virtual int CollectPolylines();
    // The first object of the class with an existing entity of that name.
    virtual CObiectGrafic* FindSymbolByName(const CString& name, CRuntimeClass* runtimeClass);
    // The entity of the object at the index (0 for a bad index, reported).
    virtual QLMKERNELID GetEntityAt(int index);
    // The frame of the first view shows its title again; FALSE without a view.
    BOOL UpdateFrameTitle() override;
    // The diagram's name: the document's title.
    CString GetDiagramName() const { return GetTitle(); }
    void SetDiagramName(const CString& name) { SetTitle(name); }
    // Invalidates the first view only (nothing without a view).
    void InvalidateFirstView(BOOL erase);

    // ---- editing the selection (symbols only take part in the alignments)
    // Modes 1 top, 2 right, 3 bottom, 4 left edges on screen.
    virtual void AlignSelection(IGraficView* view, CDC* dc, int mode);
    // Mode 1 the centres on one horizontal line, 2 on one vertical line.
    virtual void CenterSelection(IGraficView* view, CDC* dc, int mode);
    // Mode 1 equal horizontal gaps, 2 equal vertical gaps.
    virtual void DistributeSelection(IGraficView* view, CDC* dc, int mode);
    // Moves the selection, held to x >= 0, y <= 0.
    virtual void MoveSelection(IGraficView* view, CDC* dc, int dx, int dy);
    virtual void BeginDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void DragSelection(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    // A drag that moved ends in one move command (diagrams with undoable moves).
    virtual void EndDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    // Class and module diagrams delete through an undoable CmdDelGraficDoc
    // (clients dialog on), FALSE unless every selected object went; the other
    // kinds prepare every selected object and remove those that agree, FALSE
    // when one refused (it stays, deselected). Nothing selected: TRUE.
    virtual BOOL DeleteSelection(IGraficView* view, CDC* dc);
    virtual BOOL DeleteSelectedSymbols();
    // Selects the entity's symbols and deletes them through a CmdDelGraficDoc
    // with the first view and no clients dialog; inside a deletion being
    // recorded it joins that deletion's macro, so one undo restores both.
    void DeleteSymbolsOf(QLMKERNELID id) override;
    // The relation's line alone, through the same command; the end symbol
    // of the kept entity stays unselected. FALSE when the diagram has no
    // line of the relation.
    BOOL DeleteRelationLineOf(QLMKERNELID relation, QLMKERNELID keptEnd);
    // The mouse on the selection: with exactly one selected object the
    // double click, the context menu and the right double click go to it;
    // otherwise a double click shows the properties window and the others
    // do nothing.
    virtual void OnDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void ShowSymbolMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    virtual void OnRightDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y);
    // A new snapshot of every object's geometry (the caller's).
    CDocSnapshot* TakeSnapshot();
    // Each copy's geometry back onto its own object, when still here.
    void RestoreGeometry(const CDocSnapshot& snapshot);
    int GetCursorId() const { return m_cursorId; }
    BOOL IsOutlineDrag() const { return m_outlineDrag; }

    // ---- non-virtual
    CDocGraphicalInfo* GetGraphicalInfo() const { return m_settings; }
    const std::vector<CObiectGrafic*>& GetObjectArray() const override { return m_objects; }
    const std::vector<CObiectGrafic*>& GetSelectionList() const { return m_selection; }
    // The normalised rectangles of the selected objects united (empty: none).
    CRect UnionOfSelection() const;
    void SetSelection(const std::vector<CObiectGrafic*>& objects) override;
    CRect GetSelectionBounds() const { return m_selectionBounds; }
    // Adds the symbol at the origin, or where it has room when a symbol is there.
    void AddSymbolAtOrigin(CObiectGrafic* symbol);
    // Between the two (nested pairs count once), the symbols added at the
    // origin are a batch: the diagram is indexed once for all of them.
    void BeginPlacementBatch();
    void EndPlacementBatch();
    BOOL IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(BOOL readOnly) { m_readOnly = readOnly; }
    int GetPageWidth() const;
    int GetPageHeight() const;
    // The zoom written with the file: the last view's, 1.0 without one.
    float GetZoomForFile() const;

    // ---- IGraficDoc
    void SetModifiedFlag(BOOL modified) override { CDocument::SetModifiedFlag(modified); }
    BOOL IsModified() override { return CDocument::IsModified(); }
    void UpdateAllViews(LPARAM hint) override { CDocument::UpdateAllViews(nullptr, hint, nullptr); }
    std::vector<CObiectGrafic*> GetSelection() override { return m_selection; }
    void SetActiveEditor(CObiectGrafic* note) override { m_activeEditor = note; }
    COLORREF GetFillColor() override;
    LOGFONT GetTextBoxFont() override;
    COLORREF GetTextBoxColor() override;
    LOGFONT GetCommentFont() override;
    COLORREF GetCommentTextColor() override;
    COLORREF GetCommentFillColor() override;

    // The framework's save; a saved diagram's path goes into the
    // application's list of diagram files under its element id.
    BOOL DoFileSave() override;

    // The document an archive reads or writes, when it is a diagram.
    static CGraficDoc* FromArchive(CArchive& ar);

protected:
    // A new settings object of the document's kind with its defaults (not kept).
    virtual CDocGraphicalInfo* MakeGraphicalInfo();
    // The kind part of the file. Loading answers the new settings, read
    // into; the kind keeps what else it reads aside until CommitKindPart.
    virtual void StoreKindPart(CArchive& ar);
    virtual CDocGraphicalInfo* LoadKindPart(CArchive& ar);
    // Objects the kind part read, checked with the document's own.
    virtual std::vector<CObiectGrafic*> GetLoadedKindObjects() { return {}; }
    virtual void CommitKindPart() {}
    virtual void DiscardKindPart() {}
    // Serialize's work, run on the deep archive's stack and bound.
    void SerializeDeep(CArchive& ar);

    // Invalidates a logical rectangle inflated by the margin in the view.
    static void InvalidateLogical(IGraficView* view, CDC* dc, CRect rect, int margin = 4);
    void FreeObjects(std::vector<CObiectGrafic*>& objects);
    void ReplaceSettings(CDocGraphicalInfo* settings);
    // Whether drags of this kind become move commands.
    virtual BOOL RecordsMoves() { return FALSE; }
    // Whether deleting the selection goes through a command.
    virtual BOOL DeletesByCommand() { return FALSE; }
    // Removes the selected objects still marked and frees them; answers
    // the area they covered.
    CRect RemoveMarkedSelection();
    std::vector<CObiectGrafic*> SelectedSymbols() const;
    void UpdateSelectedNodes();
    // The objects that may show the entity (those of its identifier, of a
    // member's class, of a relation's ends), in drawing order: looked up in
    // an index of the objects by entity, built on demand and dropped when
    // the objects, their order or a symbol's entity change.
    std::vector<CObiectGrafic*> SymbolCandidates(QLMKERNELID id);
    void EnsureSymbolIndex();
    void ForgetSymbolIndex() { m_symbolIndexValid = false; }
    // The entity of an identifier when the element this diagram shows owns
    // it directly; null for unknown identifiers and everything else.
    QLMProjectEntity* OwnedByShownElement(QLMKernelInterface* kernel, QLMKERNELID id) const;

    CPoint m_dragOffset;
    CString m_kindCode;
    CString m_ownKindCode;
    CSize m_documentSize;
    CPoint m_lastPoint;
    int m_cursorId = 900;
    BOOL m_outlineDrag = FALSE;
    QLMKERNELID m_elementId = 0;
    QLMKERNELID m_parentId = 0;
    QLMKERNELID m_currentEntity = 0;
    std::vector<CObiectGrafic*> m_objects;
    std::unordered_map<QLMKERNELID, std::vector<std::pair<int, CObiectGrafic*>>> m_symbolIndex;
    bool m_symbolIndexValid = false;
    std::vector<CObiectGrafic*> m_selection;
    CRect m_selectionBounds;
    CDocGraphicalInfo* m_settings = nullptr;
    BOOL m_snapshotPending = TRUE;
    CDocSnapshot* m_afterSnapshot = nullptr;
    CDocSnapshot* m_beforeSnapshot = nullptr;
    BOOL m_readOnly = FALSE;
    CObiectGrafic* m_activeEditor = nullptr;
    // The room of an open batch of symbols added at the origin, made at its first.
    std::unique_ptr<PlacementRoom> m_placementRoom;
    int m_placementBatches = 0;
    // Scratch arrays of the layout, valid during one run.
    std::vector<CNod*> m_nodes;
    std::vector<CRelatieGraficaCompusa*> m_polylines;

    DECLARE_MESSAGE_MAP()
};
