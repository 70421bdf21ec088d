/*
 * Emits a number as written and types it by its decimal point: 5 is Integer, 5.0 is Real.
 */
#include "quilma/ocl/EANumber.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EANumber::Translate(QLMType* pType, TranslationContext&)
{
    SetType(GetText().Find('.') >= 0 ? OclTypes::Real(pType) : OclTypes::Integer(pType));
    SetCode(GetText());
    SetSplit(0);
    return TRUE;
}
