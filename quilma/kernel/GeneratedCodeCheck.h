#pragma once
// The model check's findings about what code generation can write: a class
// whose C++ definition needs a class of another module whole where the
// module headers cannot give it, and constraints the OCL analysis rejected
// (they are generated as comments).

#include "quilma/kernel/QLMModule.h"

class QLMClass;
class QLMMethod;

namespace GeneratedCodeCheck
{
// A class that needs a class of another module defined before it (a base, an
// attribute held by value, a part of a unary composition) while its module's
// header does not reach that module's header, or reaches it while that
// module's header reaches back (whichever header comes first, one class is
// not yet defined): an error on the class.
void CheckClassesNeededWhole(QLMClass* cls, SCheckResultArray& results);
// The class invariant, translated afresh (its record stays as it is), when it
// is rejected: a warning on the class.
void CheckInvariant(QLMClass* cls, SCheckResultArray& results);
// The method's pre- and postcondition likewise: a warning on the method.
void CheckConditions(QLMMethod* method, SCheckResultArray& results);
// The warnings' texts: a rejected constraint is generated as a comment.
CString RejectedInvariantText(QLMClass* cls);
CString RejectedConditionText(QLMMethod* method, BOOL postcondition);
} // namespace GeneratedCodeCheck
