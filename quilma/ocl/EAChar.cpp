/*
 * Translates a character literal into a single-quoted C++ one.
 */
#include "quilma/ocl/EAChar.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EAChar::Translate(QLMType* pType, TranslationContext&)
{
    SetType(OclTypes::Char(pType));
    const CString text = GetText();
    // Index 1 skips the opening quote: "a" becomes 'a'.
    SetCode("'" + (text.GetLength() >= 2 ? text.Mid(1, 1) : CString()) + "'");
    SetSplit(0);
    return TRUE;
}
