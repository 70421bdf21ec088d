#pragma once
// One class in generated code: its section appended to the header of the
// basic module that owns it, and its definitions in a source of its own (a
// template class's follow its section in the module header). Records where
// the section and each method body lie.

#include "framework/core/CString.h"

class QLMClass;

namespace ClassCode
{
void Generate(QLMClass* cls, const CString& folder, CString& log);
// The class section text from the head to the closing line (no banner).
CString MakeSection(QLMClass* cls);
} // namespace ClassCode
