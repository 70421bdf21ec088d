#pragma once
// Drawing shared by the use-case and actor symbols: the arrowheads of the
// use-case lines and the stick figure of the actors.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <array>

class CDC;

// The closed head at the end point a of a line whose previous point is b:
// `along` units back along the last segment, `across` units to either side;
// the fourth point repeats the first.
std::array<POINT, 4> UseCaseArrowHead(CPoint a, CPoint b, int along, int across);

// The stick figure hanging from the upper edge `top` (y upward), 20 wide
// around cx and 40 high, with the current pen; the head takes the brush.
void DrawStickFigure(CDC* dc, int cx, int top);

// Draws the text centred on one line in the box, given with its upper y as
// top (as DrawText takes it in the upward mapping), with a transparent
// background; FALSE when the font cannot be made.
BOOL DrawCentredName(CDC* dc, const CString& text, const LOGFONT& font, COLORREF color, CRect box);

// The box under an actor's figure of the given height, turned for DrawText
// in the upward mapping.
CRect ActorTextBox(CRect bounds, int figureHeight);

// Fits the bounds to the figure over the text centred on (x, y): the wider
// of the text and 40, the text's height and external leading plus 40,
// inflated by 2. FALSE (bounds unchanged) when the font cannot be made.
BOOL FitActorBounds(CRect& bounds, int x, int y, const CString& text, const LOGFONT& font);

// The actor symbols' drawing: the figure with the fill brush, then the text
// under it; in drag mode the outline of the drag rectangle alone.
void DrawActorSymbol(CDC* dc, BOOL normal, COLORREF fill, CRect bounds, CRect dragRect, const CString& text,
                     const LOGFONT& font, COLORREF textColor, int figureHeight);
