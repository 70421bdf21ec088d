#pragma once
// The window under a point of the screen: the innermost window of the
// program's shown top-level windows that holds the point, or null.

#include "framework/ui/UiTypes.h"

class CWnd;

CWnd* AfxWindowFromPoint(POINT point);
