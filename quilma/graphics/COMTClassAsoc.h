#pragma once
// The link of an association class: a dotted straight line from the
// association's control vertex to the association-class box.

#include "quilma/graphics/CRelatieGraficaSimpla.h"

class COMTClassAsoc : public CRelatieGraficaSimpla
{
    DECLARE_SERIAL(COMTClassAsoc)
public:
    COMTClassAsoc();
    COMTClassAsoc(CNod* source, CNod* target);

    void Draw(CDC* dc, BOOL normal) override;
    // The end points widened by 5.
    CRect GetRect() override;
    CRect GetBoundingRect() override { return GetRect(); }
    // The link, then the association's line with it; showing also shows the
    // class box and makes the association's two end classes visible.
    void Show(BOOL visible, BOOL withLines) override;
    COLORREF GetLabelColor() override;
    void GetLabelFont(LOGFONT& font) override;
    UINT GetCursorId() override { return 900; }
};
