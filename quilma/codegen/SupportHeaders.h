#pragma once
// The support headers of generated code ("ocl", "codegen.h" and the folder
// "oclsupport" they include) ship in the "include" folder of the program's
// data folder. Every generation copies them into the "include" folder of the
// generated folder, so that the generated code compiles with that folder on
// the include path wherever the project goes.

#include "framework/core/CString.h"

class CodeGenSession;

namespace SupportHeaders
{
// Copies the headers from the data folder the program gave the components
// (QLMSetComponentDataFolder) into folder + "/include" through the session, which
// lists each file written; without headers to copy the output window says
// where they were looked for.
void Copy(CodeGenSession& session, const CString& folder);
} // namespace SupportHeaders
