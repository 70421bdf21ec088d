#pragma once
// How a control variable of a dialog class is declared and exchanged with
// its control: a variable of a control class is bound with DDX_Control, a
// value variable (a model type such as "Integer" or "String", or the C++
// type it was read with) with the exchange its control kind offers, so
// that the data map compiles and keeps what the user chose.

#include "framework/core/CString.h"

// Whether a variable of that type holds a value rather than a control:
// the model's value types, the C++ types they are read from, CString.
bool CLWIsValueType(const CString& type);
// The model's name of a value type text ("UINT" and "int" give "Integer",
// "CString" gives "String"); any other text as it is.
CString CLWModelTypeOf(const CString& type);
// The C++ type a variable of that type is declared with ("Integer" gives
// "int", "Boolean" "BOOL", "Real" "double", "String" "CString", "Char"
// "char", "Void" "void"): the one spelling of the model's basic types in
// the project's sources.
CString CLWDeclaredType(const CString& type);
// The data exchange function for a variable of that type bound to a control
// of that kind: DDX_Control for a control class; for a value DDX_Radio (a
// radio button), DDX_Check (a check box), DDX_CBIndex or DDX_CBString (a
// combo box), DDX_LBIndex or DDX_LBString (a list box), DDX_Slider (a
// slider's position), else DDX_Text.
CString CLWExchangeFunction(const CString& kind, const CString& type);
// Whether two exchange functions exchange alike: the same function, or
// one the other's exact-match form (DDX_CBStringExact for DDX_CBString). A
// user's line of the same variable and control that exchanges alike is
// kept as written.
bool CLWSameExchangeKind(const CString& first, const CString& second);
// The value a value variable starts with, as the wizard writes it into the
// dialog's constructor: "-1" for the index a radio group, combo box or list
// box exchanges (no choice yet), "FALSE" for a BOOL, "0" for a number,
// "0.0" for a double, _T("") for a CString; "" for a variable of a control
// class, which starts as its constructor makes it. type is the C++ type
// the member is declared with, exchange its data exchange function ("" when
// it has none).
CString CLWStartValue(const CString& type, const CString& exchange);
