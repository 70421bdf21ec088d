#pragma once
// The project's code generation: saves the open source documents (closing
// "Reverse Engineered" ones), writes every module header, class section and
// source and the support headers they include, re-reads the open documents
// and answers the result flag.

#include "framework/core/CString.h"

class QLMProject;

namespace ProjectCode
{
int Generate(QLMProject* project, const CString& folder, CString& log);
// A class written by the running generation of the whole project, counted
// for its progress (nothing outside one).
void ClassGenerated();
} // namespace ProjectCode
