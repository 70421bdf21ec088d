#pragma once
// A generalisation on a class diagram: a solid polyline from the subclass box
// to the superclass box with a hollow triangle at the superclass end.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTGeneralization : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTGeneralization)
public:
    COMTGeneralization();
    COMTGeneralization(CNod* source, CNod* target);

    // The polyline in the line colour, the triangle, the stereotype caption.
    void DrawOutline(CDC* dc) override;
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
    COLORREF GetLabelColor() override;
    UINT GetCursorId() override { return 1304; }
};
