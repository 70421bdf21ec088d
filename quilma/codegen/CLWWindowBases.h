#pragma once
// Which framework base classes handle window messages: the window classes
// do (their handlers are members of CWnd); the application, thread,
// document and other command targets do not, so a window message handler
// written for them calls a base function that does not exist.

#include "framework/core/CString.h"

// FALSE for a framework class known not to be a window; TRUE otherwise (a
// base class the framework does not name may be a window of the user's).
BOOL CLWHandlesWindowMessages(const CString& baseClass);

// Whether a class of that framework base is a dialog, to which the framework
// sends its initialisation: a base of the dialog family, or, for a base the
// framework does not name, a class bound to a dialog resource. A form view
// or a dialog bar has a dialog resource and is no dialog.
BOOL CLWIsDialogClass(const CString& baseClass, BOOL hasDialog);
// Whether the window message is offered to dialog classes only
// (WM_INITDIALOG).
BOOL CLWDialogOnlyMessage(const CString& message);
