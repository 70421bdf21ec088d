#pragma once
// The link from a comment note to what it comments: a straight line drawn
// dotted in the diagram's comment colour.

#include "quilma/graphics/CRelatieGraficaSimpla.h"

class CRelatieDeComentariu : public CRelatieGraficaSimpla
{
    DECLARE_SERIAL(CRelatieDeComentariu)
public:
    CRelatieDeComentariu() = default;
    CRelatieDeComentariu(CNod* source, CNod* target) : CRelatieGraficaSimpla(source, target) {}

    // Dotted, 1 wide, in the comment colour over the comment text colour;
    // the background is white afterwards. Both modes draw the same.
    void Draw(CDC* dc, BOOL normal) override;
};
