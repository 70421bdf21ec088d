#pragma once
// The classes of the standard library that generated code may name: every
// generated header says "using namespace std;", so a class of the model
// declared under one of their names makes each use of the name ambiguous.
// A placeholder the import made for one ("vector" of "std::vector<Entry*>")
// is the standard library's class itself: its header is included and no
// class of its own is declared.

#include "framework/core/CString.h"

class QLMClass;

namespace StandardClasses
{
// The standard header ("vector") of the standard library's class that the
// class stands for: a placeholder of the module "ReferredClasses" (no
// members, parameters or relations of its own) named as a class of
// namespace std and, as it, a template or not. Empty for any other class.
CString HeaderStoodFor(QLMClass* cls);
// The standard header that declares a class of namespace std of that name,
// empty when std has none.
CString HeaderOfName(const CString& name);
// The output window's line for a class declared under a name std gives.
CString ClashText(QLMClass* cls);
} // namespace StandardClasses
