#pragma once
// A transition of a state diagram: a polyline from a source node to a target
// node with an arrow head at the target and a label with its text, drawn in
// the colour of the document's "Transition Font".

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTTransition : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTTransition)
public:
    COMTTransition() = default;
    COMTTransition(CNod* source, CNod* target);

    void Draw(CDC* dc, BOOL normal) override;
    // The polyline, then the arrow head (5 deep, 10 wide) at the target.
    void DrawOutline(CDC* dc) override;
    // The polyline's decorations; with an entity the label shows its text.
    void CreateDecorations() override;
    // The ends, then the label's text again: the page renames a transition
    // when its method changes.
    void UpdateEnds() override;
    // At the middle of the route when it stands clear of the boxes there,
    // else at the nearest place that does; its text is the transition's
    // (none without a method), never the transition's name.
    void PlaceLabelAfterDrag() override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    void GetLabelFont(LOGFONT& font) override;
    COLORREF GetLabelColor() override;
    UINT GetCursorId() override { return 1307; }
};
