#pragma once
// Which framework base classes handle window messages: the window classes
// do (their handlers are members of CWnd); the application, thread,
// document and other command targets do not, so a window message handler
// written for them calls a base function that does not exist.

#include "framework/core/CString.h"

// FALSE for a framework class known not to be a window; TRUE otherwise (a
// base class the framework does not name may be a window of the user's).
BOOL CLWHandlesWindowMessages(const CString& baseClass);
