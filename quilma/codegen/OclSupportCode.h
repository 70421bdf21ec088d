#pragma once
// The members through which translated OCL reaches a generated class in a
// test build: the set of live instances, oclIsKindOf and oclIsTypeOf, and the
// oclType_ operations.

#include "framework/core/CString.h"

class QLMClass;

namespace OclSupportCode
{
// Appends the declarations to the class section.
void MakeOclInterfaceDeclarations(CString& text, QLMClass* cls);
// The implementation section.
CString MakeOclImplementation(QLMClass* cls);
} // namespace OclSupportCode
