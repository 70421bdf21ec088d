#pragma once
// The window a dialog or message box belongs to, and keeping a dialog in
// front of it: a dialog opened without a parent belongs to the
// application's main window, as on the original platform.

class CWnd;
class QWidget;

// The top-level window of the parent given, else the main window; null when
// neither has a window.
CWnd* AfxGetDialogOwner(CWnd* pParentWnd);
QWidget* AfxGetDialogOwnerWidget(CWnd* pParentWnd);

// The dialog's window stays in front of its owner's (the window system's
// transient relation; the owner keeps its own input and messages).
void AfxKeepInFrontOf(CWnd* pDialog, CWnd* pOwner);
