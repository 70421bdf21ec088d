#pragma once
// Icons: bitmaps drawn as text whose pixels outside the palette ('.') are
// transparent. A program adds its icons at start-up, by id, as it registers
// its bitmaps; a static control of style SS_ICON whose text names an id
// ("#256" or "256") shows that icon at its own size. A window takes an icon
// for its title bar through WM_SETICON (ICON_BIG or ICON_SMALL in wParam,
// the handle in lParam; the previous handle is answered), and WM_GETICON
// answers the handle it holds.

#include "framework/ui/Resources.h"
#include "framework/ui/UiTypes.h"

constexpr DWORD SS_ICON = 0x3;
constexpr DWORD SS_TYPEMASK = 0x1F;

void AfxAddIconResource(BitmapResource icon);
// Null when no icon has the id.
const BitmapResource* AfxFindIconResource(UINT nID);
// The id an icon control's text names, or 0.
UINT AfxIconIdOfText(const char* text);

constexpr UINT WM_GETICON = 0x007F;
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// The handle of a registered icon (icons live as long as the program), null
// when no icon has the id; and the id a handle stands for (0 for null).
HICON AfxLoadIconResource(UINT nID);
UINT AfxIconIdOfHandle(HICON hIcon);
