#pragma once
// A constraint between two associations: a dotted straight line between their
// control vertices with an open arrowhead at the second.

#include "quilma/graphics/CRelatieGraficaSimpla.h"

class COMTConstraint : public CRelatieGraficaSimpla
{
    DECLARE_SERIAL(COMTConstraint)
public:
    COMTConstraint();
    COMTConstraint(CNod* source, CNod* target);

    void Draw(CDC* dc, BOOL normal) override;
    // The end points widened by 5.
    CRect GetRect() override;
    CRect GetBoundingRect() override { return GetRect(); }
    COLORREF GetLabelColor() override;
    void GetLabelFont(LOGFONT& font) override;
    UINT GetCursorId() override { return 900; }
};
