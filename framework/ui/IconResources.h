#pragma once
// Icons: bitmaps drawn as text whose pixels outside the palette ('.') are
// transparent. A program adds its icons at start-up, by id, as it registers
// its bitmaps; a static control of style SS_ICON whose text names an id
// ("#256" or "256") shows that icon at its own size.

#include "framework/ui/Resources.h"

constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_TYPEMASK = 0x1F;

void AfxAddIconResource(BitmapResource icon);
// Null when no icon has the id.
const BitmapResource* AfxFindIconResource(UINT nID);
// The id an icon control's text names, or 0.
UINT AfxIconIdOfText(const char* text);
