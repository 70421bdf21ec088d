#pragma once
// A derivation on a class diagram: a dotted polyline from a template class
// box to the box of a class instantiated from it, with a small filled
// triangle at the template end.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTDerivation : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTDerivation)
public:
    COMTDerivation();
    COMTDerivation(CNod* source, CNod* target);

    // The dotted polyline and the filled triangle; no stereotype caption.
    void DrawOutline(CDC* dc) override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    // The line, then the instantiated class's box, shown or hidden with it.
    void Show(BOOL visible, BOOL withLines) override;
    // The line, then the instantiated box at its end when it is not selected.
    BOOL PrepareToDelete() override;
    COLORREF GetLabelColor() override;
    void GetLabelFont(LOGFONT& font) override;
    UINT GetCursorId() override { return 1329; }
};
