#pragma once
// Cursors drawn by the program: a monochrome picture with its hot spot, in
// the planes of a Windows cursor (AND mask, XOR mask; one bit a pixel, rows
// padded to 16 bits, the most significant bit leftmost). AND 1 XOR 0 is
// transparent, AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 1 the screen
// inverted (shown black here).

#include "framework/ui/UiTypes.h"

HCURSOR CreateCursor(HINSTANCE hInst, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const void* pvANDPlane,
                     const void* pvXORPlane);
BOOL DestroyCursor(HCURSOR hCursor);
// Whether the cursor is one drawn by the program (not a standard shape).
BOOL IsCreatedCursor(HCURSOR hCursor);
