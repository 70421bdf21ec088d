#pragma once
// An accepted constraint's check names the model as it was when it was
// accepted. Before its check is used again (at generation, when the model is
// verified) it is translated anew from its text, so that a rename reaches the
// check. One that no longer checks (a name it uses was renamed or deleted) is
// rejected as the constraint editor rejects it: its text goes to the history,
// its record is marked invalid and its check is generated as a comment.

#include "framework/core/CString.h"

class QLMClass;
class QLMMethod;

namespace ConstraintRefresh
{
// TRUE when the invariant is accepted or has nothing to check; FALSE when it
// was rejected now, with why.
BOOL Invariant(QLMClass* cls, CString& report);
// The same for a method's pre- or postcondition.
BOOL Condition(QLMMethod* method, BOOL postcondition, CString& report);
} // namespace ConstraintRefresh
