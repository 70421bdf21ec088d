/*
 * Supplies the square and the two-mode drawing frame for pseudo-states, leaving the shape itself
 * to a callback.
 */
#include "quilma/graphics/PseudoStateShape.h"

#include "framework/gdi/CDC.h"

CRect PseudoStateSquare(int x, int y)
{
    CRect r(x - 10, y - 10, x + 10, y + 10);
    r.NormalizeRect();
    return r;
}

void DrawPseudoStateFrame(CDC* dc, BOOL normal, int brush, const CRect& bounds, const CRect& dragRect,
                          const std::function<void(const CRect&)>& drawAt)
{
    if (normal)
    {
        dc->SelectStockObject(brush);
        drawAt(bounds);
    }
    else
    {
        // R2_NOT inverts the pixels, so drawing the same outline again erases it.
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        drawAt(dragRect);
    }
    dc->SetROP2(R2_COPYPEN);
    dc->SelectStockObject(WHITE_BRUSH);
}
