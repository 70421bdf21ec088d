#pragma once
// The text label of a relation line: a text box that belongs to a line,
// takes the line's font and colour, and hands clicks and properties to it.
// The label is an object of the document; the line only refers to it.

#include "quilma/graphics/CBoxaText.h"

class CRelatieGrafica;

class CRelText : public CBoxaText
{
    DECLARE_SERIAL(CRelText)
public:
    CRelText() = default;
    // The text, the line and the anchor the label is placed at.
    CRelText(CRelatieGrafica* line, CString text, int x, int y);

    // The text-box record, then the line as a reference.
    void Serialize(CArchive& ar) override;
    // Takes the line's label font and colour, then places as a text box.
    void Place(int x, int y) override;
    void Draw(CDC* dc, BOOL normal) override;
    // Sets the document and places the label at its anchor.
    void SetDocument(IGraficDoc* document) override;
    BOOL HasProperties() override;
    void ShowProperties() override;
    void OnDoubleClick(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // A label that shows no text takes no click: the click goes to its line.
    BOOL HitTest(int x, int y) override;
    // Only an open editor's text goes over to the line.
    void Deselect() override;
    // Goes only with its line: alone it deselects itself and refuses.
    BOOL PrepareToDelete() override;
    // Moved on its own (selected): the user's place from now on.
    void MoveBy(int dx, int dy) override;
    // A drag that moved it: the user's place from now on.
    void OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;

    // Whether the program chose where the label stands (made with its line,
    // or placed along it since), not the user (a drag, a label read from a
    // file): only such labels are moved to keep a diagram readable.
    BOOL IsProgramPlaced() const { return m_programPlaced; }
    void SetProgramPlaced(BOOL placed) { m_programPlaced = placed; }

    CRelatieGrafica* GetLine() const { return m_line; }
    void SetLine(CRelatieGrafica* line) { m_line = line; }

private:
    void TakeLineStyle();

    CRelatieGrafica* m_line = nullptr;
    BOOL m_programPlaced = FALSE;
};
