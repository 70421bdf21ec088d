#pragma once
// The texts of class members in generated code: attribute and method
// declarations, method definitions in their three modes (0 the `_internal`
// body, 1 the checked public wrapper, 2 the plain definition) and the checks
// made of stored constraint translations.

#include "framework/core/CString.h"

class QLMAttribute;
class QLMClass;
class QLMMethod;

namespace MemberCode
{
CString AttributeDeclaration(QLMAttribute* attribute);
CString MethodDeclaration(QLMMethod* method);
// The declaration under another name (the `_internal` counterpart's).
CString MethodDeclaration(QLMMethod* method, const CString& name);
// The name of a method's `_internal` counterpart: "_internal" before the
// name, an operator's symbol spelt in words ("_internaloperator_less_less").
CString InternalName(const CString& name);
// Records the definition file and, where the body goes, its start and end
// offsets (the generated-file offset plus the text before them).
CString MethodDefinition(QLMMethod* method, int mode);
// The constructor initialisers the class's relations give, after ":".
void MakeConstructorInitializers(CString& head, QLMClass* cls);
// A check flag 0 leaves the translation commented out; else mode 0 nothing,
// 1 an assertion, 2 a thrown exception.
CString MakeConstraintCheck(const CString& variable, const CString& translation, short mode, int checkFlag,
                            QLMMethod* method);
} // namespace MemberCode
