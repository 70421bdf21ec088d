#pragma once
// The buttons a top-level window's title bar shows, from its window style as
// on the original platform: close with a system menu, minimise and maximise
// only with their own style bits. Without this, the window manager puts all
// three on every dialog and message box. A window without a sizing frame
// (WS_THICKFRAME) keeps the size its program gives it: the user cannot
// resize it, as there.
// Openbox 3.6 reads no buttons from these hints: it leaves minimise out only
// for menu and toolbar windows, and maximise for windows of a fixed size, but
// its default title layout still draws the maximise button (which then does
// nothing) wherever a minimise button stands between it and the title.

#include "framework/core/WinTypes.h"

class QWidget;

void AfxSetTitleBarButtons(QWidget* window, DWORD style);
