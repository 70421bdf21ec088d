#pragma once
// What the three pseudo-states share: the 20 x 20 square around a point, and
// the drawing frame (normal: the shape with a stock brush; drag feedback: the
// outline at the drag rectangle in R2_NOT with the null brush; afterwards
// R2_COPYPEN and the white brush).

#include "framework/core/WinTypes.h"

#include <functional>

class CDC;

CRect PseudoStateSquare(int x, int y);
// drawAt draws the shape on the rectangle given.
void DrawPseudoStateFrame(CDC* dc, BOOL normal, int brush, const CRect& bounds, const CRect& dragRect,
                          const std::function<void(const CRect&)>& drawAt);
