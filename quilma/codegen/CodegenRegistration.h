#pragma once
// The one call a program or test makes at start-up so that the classes of the
// code-generation library can be created by name, and the model elements
// reach the code generator and the class-wizard engine through the kernel's
// ports.

void QLMRegisterCodegenClasses();

#include "framework/core/CString.h"

// The program's data folder: the component import reads its conversion tables
// from it, code generation copies the support headers of generated code from
// its "include" folder.
void QLMSetComponentDataFolder(const CString& folder);
