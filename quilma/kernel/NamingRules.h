#pragma once
// The tests every name of the model passes before a rename stores it, so that
// the generated C++ code can use it.

#include "framework/core/CString.h"

// A letter or "_", then letters, digits and "_" (ASCII only; keywords pass).
BOOL IsCppIdentifier(CString name);
// Which rule of IsCppIdentifier the name breaks, naming the character at
// fault; "" when it keeps them.
CString WhyNotCppIdentifier(const CString& name);
// "operator" followed by one of the C++ operator tokens, " new" or " delete".
BOOL IsOperatorName(CString name);
// "operator " followed by the name of a type of the open project.
BOOL IsConversionOperatorName(CString name);

// The name with its first letter lowered (ASCII "A" to "Z" only): how a
// role or an association class is called after its class.
CString LowerFirstLetter(const CString& name);

class QLMProjectEntity;

// The entity's name cut before its first "[" or "]" (empty for none); the
// part of a class's name that relation names use.
CString NameBeforeBracket(QLMProjectEntity* entity);

// Replaces every occurrence of the name that stands as a whole template
// argument (after the start, ",", "[" or "<" and before the end, ",", "]" or
// ">") by the replacement; every other character is kept.
void ReplaceArgumentName(CString& text, const CString& name, const CString& replacement);
