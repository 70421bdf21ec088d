#pragma once
// The framework library class that a control variable of a dialog control
// has, after the control's kind as the resource script gives it: the
// statement keyword, "RADIO" or "CHECK" for button styles, or the window
// class of a generic CONTROL statement.

#include "framework/core/CString.h"

// Never empty: a control of an unknown kind is a plain window.
CString CLWControlClassOf(const CString& kind);
