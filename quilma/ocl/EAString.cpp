/*
 * Rewrites a string literal with double quotes in place of its enclosing quotes, so 'abc' becomes
 * "abc".
 */
#include "quilma/ocl/EAString.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EAString::Translate(QLMType* pType, TranslationContext&)
{
    SetType(OclTypes::String(pType));
    const CString text = GetText();
    // Text shorter than two characters has no pair of quotes to remove and gives an empty literal.
    const CString inner = text.GetLength() >= 2 ? text.Mid(1, text.GetLength() - 2) : CString();
    SetCode("\"" + inner + "\"");
    SetSplit(0);
    return TRUE;
}
