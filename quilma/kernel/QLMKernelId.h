#pragma once
// The 32-bit entity identifier: the high byte is the number of the project
// that owns the entity (0 the open project, 1 to 255 a loaded library), the
// low 24 bits its serial within that project. 0 names no entity.

#include "framework/core/WinTypes.h"

using QLMKERNELID = DWORD;

// The project number of an identifier.
inline WORD GetLibraryNumber(QLMKERNELID id)
{
    return WORD(id >> 24);
}

// Replaces the project number, keeping the serial. Numbers above 255 are a
// failed internal check and leave the identifier as it was.
void SetLibraryNumber(QLMKERNELID& id, WORD number);
