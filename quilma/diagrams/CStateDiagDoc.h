#pragma once
// The document of a state diagram: its file part holds the state and
// transition fonts and colours and a 16-bit value kept as it was read.

#include "quilma/diagrams/CGraficDoc.h"

#include <memory>

class CStateDiagGraphicalInfo;
class CStateDiagPicture;

class CStateDiagDoc : public CGraficDoc
{
    DECLARE_DYNCREATE(CStateDiagDoc)
public:
    CStateDiagDoc();
    ~CStateDiagDoc() override;
    CStateDiagGraphicalInfo* GetKindGraphicalInfo() const;
    WORD GetReservedValue() const { return m_reserved; }
    // States keep their places: no automatic layout.
    void AutoPlace() override {}
    // The selection goes as one undoable step, states and transitions out of
    // the model too; the box of the class's top state (flagged as edited when
    // the diagram was made) stays, deselected.
    BOOL DeleteSelection(IGraficView* view, CDC* dc) override;
    // A drag that moved something is one undoable step: the picture before
    // the first move and the one at its end (the boxes around a moved state
    // grow or shrink with it).
    void DragSelection(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void EndDrag(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // The views' refresh after a change to the model lays the symbols out
    // again; a box that grew (a longer name) makes room around it.
    void RelayoutAll() override;
    // The views show a picture that undo or redo put back as it stands: no
    // layout runs over it, so each step comes back exactly.
    void ShowRestored();
    LOGFONT GetStateFont() override;
    COLORREF GetStateFontColor() override;
    COLORREF GetStateColor() override;
    LOGFONT GetStateInfoFont() override;
    COLORREF GetStateInfoColor() override;
    LOGFONT GetTransitionFont() override;
    COLORREF GetTransitionColor() override;

protected:
    CDocGraphicalInfo* MakeGraphicalInfo() override;
    void StoreKindPart(CArchive& ar) override;
    CDocGraphicalInfo* LoadKindPart(CArchive& ar) override;
    void CommitKindPart() override { m_reserved = m_loadedReserved; }

private:
    static bool ShowsTopState(CObiectGrafic* object);

    std::unique_ptr<CStateDiagPicture> m_beforeDrag;
    bool m_showingRestored = false;
    WORD m_reserved = 0xFFFF;
    WORD m_loadedReserved = 0xFFFF;
};
