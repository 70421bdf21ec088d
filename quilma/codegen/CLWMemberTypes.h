#pragma once
// How "Update code from model" spells the model's types in a Visual C++
// project, whose sources do not include the support library of generated
// code: the model's basic types as the framework's C++ types (the same
// spelling as the control variables'), every other type as the generator
// spells it; and which members it cannot write at all.

#include "framework/core/CString.h"

class QLMMember;
class QLMType;

// The type as a framework project declares it: "Integer" gives "int",
// "Boolean" "BOOL", "Real" "double", "String" "CString", "Char" "char",
// "Void" "void"; any other type its C++ label.
CString CLWSpelledType(QLMType* type);
// Why the member cannot be written into the project's sources (its type, or
// one of its parameters' types, names nothing C++ knows there: "Undefined",
// an OCL-only type, an OCL collection); empty when it can.
CString CLWUnwritableReason(QLMMember* member);
