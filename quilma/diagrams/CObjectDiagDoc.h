#pragma once
// The document of an object scenario. It holds two representations of the
// scenario, one on show: the object diagram (objects and links) and the
// interaction diagram (a lifeline per instance, messages between them); the
// other waits in the document with its own selection. Every instance has a
// symbol in both, each the other's link (twin). Lifelines stand in columns
// and messages are numbered from the top down.

#include "quilma/diagrams/CGraficDoc.h"

#include <unordered_set>

class CObjectDiagGraphicalInfo;
class CInteractionMessage;
class COMTInteractionObject;
class COMTLink;
class COMTInstantiatedActor;
class COMTObject;
class CNod;
class COMTInteractionInstance;
class CRelatieGrafica;
class CCmdUI;

class CObjectDiagDoc : public CGraficDoc
{
    DECLARE_DYNCREATE(CObjectDiagDoc)
public:
    CObjectDiagDoc();
    CObjectDiagGraphicalInfo* GetKindGraphicalInfo() const;
    ~CObjectDiagDoc() override;
    // The object representation on show, lifelines 150 apart, their tops
    // at y = -250, 200 long each way.
    BOOL OnNewDocument() override;
    void DeleteContents() override;
    // Objects keep their places: no automatic layout, nothing from the model.
    void AutoPlace() override {}
    void UpdateFromModel() override {}
    void UpdateFromModel(const OwnedEntities&) override {}

    // A new object diagram of a new scenario of the module (32906 of the
    // class and module diagrams); null when no document can be made.
    static CObjectDiagDoc* AddForModule(QLMKERNELID module);

    // ---- the two representations
    BOOL IsInteractionDiagram() const { return m_interaction; }
    void SetInteractionDiagram(BOOL interaction) { m_interaction = interaction; }
    BOOL IsInteraction() const { return m_interaction; }
    void SetInteraction(BOOL interaction) { m_interaction = interaction; }
    const std::vector<CObiectGrafic*>& GetOtherSymbols() const { return m_otherSymbols; }
    const std::vector<CObiectGrafic*>& GetOtherSelection() const { return m_otherSelection; }
    CObiectGrafic* AddToOtherRepresentation(CObiectGrafic* symbol);
    // The first symbol not on show that shows the entity; null when none.
    CObiectGrafic* FindInOtherRepresentation(QLMKERNELID id);
    int IndexInOtherRepresentation(const CObiectGrafic* symbol) const;
    // Takes the symbol out and frees it through the reclaimer.
    void RemoveFromOtherRepresentation(CObiectGrafic* symbol);
    // Exchanges what is on show with what is not (symbols, selections, their
    // bounds, background colours); 31112.
    void ExchangeRepresentations();

    // ---- symbols of new elements, each in the representation it belongs to
    // An object's box placed at the point and its lifeline at the next slot,
    // made twins; the lifeline count grows. Answers the box.
    COMTObject* AddObjectSymbols(QLMKERNELID object, CPoint at);
    // An object added from the interaction side: its lifeline at the next
    // slot, its box at (50, -23 - row offset); the offset grows by 50.
    COMTInteractionObject* AddLifelineSymbols(QLMKERNELID object);
    // An actor instance's figure placed at the point and its lifeline at the
    // next slot, made twins; the lifeline count grows. Answers the figure.
    COMTInstantiatedActor* AddActorInstanceSymbols(QLMKERNELID instance, CPoint at);
    // A link line between two nodes, attached to both, with its decorations
    // and label; in the object representation, on show or not.
    COMTLink* AddLinkSymbol(QLMKERNELID link, CNod* source, CNod* target);
    // Adds to or takes from the representation the symbol belongs to
    // (lifelines and message lines: interaction); nothing is freed.
    void AddToItsRepresentation(CObiectGrafic* symbol);
    void RemoveFromItsRepresentation(CObiectGrafic* symbol);
    // Whether the symbol belongs to the interaction representation.
    static BOOL IsInteractionSymbol(CObiectGrafic* symbol);

    // ---- the lifeline layout
    WORD GetLifelineSpacing() const { return m_spacing; }
    WORD GetLifelineDepth() const { return m_depth; }
    WORD GetHalfLength() const { return m_halfLength; }
    WORD GetLifelineCount() const { return m_count; }
    void SetLifelineCount(WORD count) { m_count = count; }
    WORD GetObjectRowOffset() const { return m_rowOffset; }
    void SetObjectRowOffset(WORD offset) { m_rowOffset = offset; }
    // Where the next lifeline goes: (count x spacing + 50, -depth).
    CPoint NextLifelineSlot() const;
    void ShortenLifelines();
    void LengthenLifelines();
    void NarrowLifelineSpacing();
    void WidenLifelineSpacing();

    // ---- messages
    // Numbers the message lines on show from the top down (1, 2, ...).
    void RenumberMessages();
    // A new message line between the lifelines; the target's object becomes
    // the message's receiver. Equal points make a loop. The line and its
    // label go to the interaction representation, on show or not.
    CInteractionMessage* AddInteractionMessage(QLMKERNELID message, COMTInteractionInstance* source,
                                               COMTInteractionInstance* target, int x1, int y1, int x2, int y2);
    // The highest message (smallest y of the line centres), at most -50.
    int GetTopMessageY();
    // The message lines between the link's lifelines follow the link's
    // messages (object representation only): lines for new messages, lines
    // of messages gone dropped through the reclaimer.
    void UpdateLinkMessages(CObiectGrafic* link) override;
    // The labels of the message lines of the method's messages (or of the
    // message), and of their links' lines, that no longer read as the model
    // does are laid out again.
    BOOL RefreshTextsOf(QLMKERNELID id) override;

    // ---- overridden document work
    void RelayoutAll() override;
    void EndDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    BOOL DeleteSelection(IGraficView* view, CDC* dc) override;

    // ---- what the symbols ask
    BOOL GetObjectDiagramLook(BOOL interaction, ObjectDiagramLook& look) override;
    int GetLifelineHalfLength() override { return m_halfLength; }
    std::vector<CObiectGrafic*> GetOtherObjects() override { return m_otherSymbols; }
    BOOL PrepareCompanionsOf(CObiectGrafic* object) override;
    void RemoveOtherObject(CObiectGrafic* object) override;
    void InsertOtherObjectAt(CObiectGrafic* object, int index) override;
    int GetRepresentation() override { return m_interaction ? 1 : 0; }
    void SwapRepresentations() override;

    void OnGoToOtherView();
    void OnUpdateGoToOtherView(CCmdUI* cmdUI);
    // "Insert dialogs...": the dialog mock-ups of a chosen resource script,
    // added to the symbols on show and stacked from the origin.
    void OnInsertDialogs();
    // Reads the script at the path: FALSE when it cannot be opened.
    BOOL InsertDialogsFrom(const CString& path);

protected:
    BOOL DeletesByCommand() override { return TRUE; }
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;
    std::vector<CObiectGrafic*> GetLoadedKindObjects() override { return m_loadedOther; }
    void CommitKindPart() override;
    void DiscardKindPart() override;

private:
    // The message lines between two lifelines, either way, among the objects.
    static std::vector<CRelatieGrafica*> LinesBetween(CObiectGrafic* first, CObiectGrafic* second);
    // Lays out again the labels of the message lines and of the link lines
    // (all, or those of the listed messages and links) whose text is not the
    // model's, in both representations; TRUE when one changed.
    BOOL RefreshMessageLabels(const std::unordered_set<QLMKERNELID>* messages,
                              const std::unordered_set<QLMKERNELID>* links);
    void UpdateViewsWithoutSender();

    std::vector<CObiectGrafic*> m_otherSymbols;
    std::vector<CObiectGrafic*> m_otherSelection;
    CRect m_otherSelectionBounds;
    std::vector<CObiectGrafic*> m_loadedOther;
    WORD m_spacing = 0;
    WORD m_depth = 0;
    WORD m_halfLength = 0;
    WORD m_count = 0;
    WORD m_rowOffset = 0;
    WORD m_loadedLayout[4] = {0, 0, 0, 0};
    BOOL m_interaction = FALSE;
    BOOL m_loadedInteraction = FALSE;

    DECLARE_MESSAGE_MAP()
};
