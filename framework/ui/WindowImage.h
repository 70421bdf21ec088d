#pragma once
// A window, its children included, rendered into an image off screen: for
// windows that repaint in one transfer after a rebuild.

#include "framework/gdi/CBitmap.h"

class CWnd;

// Renders the window and its children onto a bitmap of the window's size,
// filled first with grey 0x808080; FALSE when the window has no size or
// the image cannot be made.
BOOL AfxRenderWindow(CWnd* pWnd, CBitmap& bitmap);
// Repaints the window and its children at once, composed off screen and
// shown in one transfer; a hidden or empty window is invalidated instead.
void AfxRepaintFromImage(CWnd* pWnd);
