#pragma once
// The access marks of class members (16 x 16 pixels on a white ground):
// attributes public 205, protected 221, private 228; methods public 222,
// protected 209, private 226.

#include "framework/core/WinTypes.h"

enum : UINT
{
    IDB_ATTRIBUTE_PUBLIC = 205,
    IDB_METHOD_PROTECTED = 209,
    IDB_ATTRIBUTE_PROTECTED = 221,
    IDB_METHOD_PUBLIC = 222,
    IDB_METHOD_PRIVATE = 226,
    IDB_ATTRIBUTE_PRIVATE = 228,
};

// Registers the six bitmaps with the bitmap resource table (again: the same).
void QLMRegisterAccessBitmaps();
