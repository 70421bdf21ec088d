#pragma once
// The tests every name of the model passes before a rename stores it, so that
// the generated C++ code can use it.

#include "framework/core/CString.h"

// A letter or "_", then letters, digits and "_" (ASCII only; keywords pass).
BOOL IsCppIdentifier(CString name);
// "operator" followed by one of the C++ operator tokens, " new" or " delete".
BOOL IsOperatorName(CString name);
// "operator " followed by the name of a type of the open project.
BOOL IsConversionOperatorName(CString name);
