#pragma once
// The buttons a top-level window's title bar shows, from its window style as
// on the original platform: close with a system menu, minimise and maximise
// only with their own style bits. Without this, the window manager puts all
// three on every dialog and message box. A window without a sizing frame
// (WS_THICKFRAME) keeps the size its program gives it: the user cannot
// resize it, as there.

#include "framework/core/WinTypes.h"

class QWidget;

void AfxSetTitleBarButtons(QWidget* window, DWORD style);
