#pragma once
// Small questions on diagram symbols that the documents and the views ask.

#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/CRelatieGrafica.h"

// The rectangle with its left above its right and its top below its bottom.
inline CRect Normalised(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

// A relation line (not a box, comment or label).
inline bool IsLine(CObiectGrafic* object)
{
    return object != nullptr && object->IsKindOf(RUNTIME_CLASS(CRelatieGrafica));
}
