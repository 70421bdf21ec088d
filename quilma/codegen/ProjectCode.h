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
// for its progress (nothing outside one); the user may stop it there.
void ClassGenerated();
// Whether the user stopped the running generation: no further class or
// module is generated, the files being assembled are not written.
bool Stopped();
// How the last generation of the whole project ended: stopped by the user
// or not, and how many files it wrote.
struct Outcome
{
    bool stopped = false;
    int written = 0;
};
const Outcome& LastOutcome();
} // namespace ProjectCode
