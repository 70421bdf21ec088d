#pragma once
// A one-line text of the shape of a parsed OCL tree, for tests and
// diagnostics: operators as "+(a, b)", postfix calls as ".(a, f())" and
// "->(a, f())", literals as written, names plain ("#" for the literal
// marker), type specifiers as "Type(T)", "Path(Type(M), T)", "Set(Type(T))"
// and "enum{a, b}", path calls as "Feature(Type(T), f)", lists of lets as
// "Lets(let x = 1, ...)". With positions, every node is followed by
// "@line:offset:length".

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

class EAExpression;

CString OclTreeShape(const EAExpression* pNode, BOOL bPositions = FALSE);
