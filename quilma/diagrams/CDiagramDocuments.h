#pragma once
// The kernel's document port as far as the diagram documents answer it: keys,
// read-only flag, library numbers, titles, symbols added at the origin or
// removed, the arranging. The shell derives from it and adds what needs its
// document templates and frames (the open documents, opening, closing and
// creating documents, deleting files).

#include "quilma/kernel/KernelPorts.h"

class CDiagramDocuments : public IKernelDocuments
{
public:
    void SetReadOnly(CGraficDoc* document) override;
    BOOL IsModified(CGraficDoc* document) override;
    CString GetPathName(CGraficDoc* document) override;
    QLMKERNELID GetKey(CGraficDoc* document) override;
    void SetKeys(CGraficDoc* document, QLMKERNELID key, QLMKERNELID parent) override;
    void SetLibraryNumber(CGraficDoc* document, WORD number) override;
    // An empty kind text keeps the document's kind code.
    void SetTitles(CGraficDoc* document, const CString& kindText) override;
    // Modules and classes; the kinds of template and instantiated class are
    // reported and add nothing.
    void AddSymbolAtOrigin(CGraficDoc* document, int kind, QLMKERNELID id) override;
    // The symbol goes through the reclaimer.
    BOOL RemoveSymbolOf(CGraficDoc* document, QLMKERNELID id) override;
    void ArrangeDiagram(CGraficDoc* document) override;
    void BeginPlacementBatch(CGraficDoc* document) override;
    void EndPlacementBatch(CGraficDoc* document) override;

    // The deletion side: a module use's line in its module diagram goes with
    // the use, through the undoable diagram delete command.
    CObiectGrafic* FindUseSymbol(CGraficDoc* document, QLMKERNELID use) override;
    // A use line already taken by the deletion in progress.
    BOOL IsMarkedDeleted(CObiectGrafic* symbol) override;
    void ClearDeletedMark(CObiectGrafic* symbol) override;
    // The symbols of the entity go through a CmdDelGraficDoc of the first
    // view without the clients dialog; the rest of the selection is kept.
    void DeleteShapes(CGraficDoc* document, QLMKERNELID id) override;
    void InvalidateViews(CGraficDoc* document) override;
    // Over the open documents (GetOpenDocuments): the first that draws the
    // relation deletes its line through its undoable delete command.
    BOOL DeleteRelationLine(QLMKERNELID relation, QLMKERNELID keptEnd) override;
    // The first open class diagram of the basic module lists its symbols' entities.
    BOOL GetOpenClassDiagramEntities(QLMKERNELID module, CArray<QLMKERNELID, QLMKERNELID>& ids) override;
};
