/*
 * Translates the two bounds of an interval and requires both to be numeric. It yields no usable
 * C++ of its own: EALiteralCollection reads the bounds back and builds a loop from them.
 */
#include "quilma/ocl/EAIntervalExpression.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EAIntervalExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    // EALiteralCollection registers its interval items through AllowInterval before checking them;
    // an interval that was not registered is refused here.
    if (!context.GetTranslation()->IsIntervalAllowed(this))
        return context.GetTranslation()->Error(this, OclErrorId(53));
    EAExpression* lower = GetLeftOperand();
    EAExpression* upper = GetRightOperand();
    if (!context.Check(lower, pType, pExpected))
        return FALSE;
    SetCode(" .. ");
    if (!context.Check(upper, pType, pExpected))
        return FALSE;
    QLMType* lowerType = lower->GetType();
    QLMType* upperType = upper->GetType();
    if (lowerType == nullptr || upperType == nullptr || !lowerType->IsNumeric() || !upperType->IsNumeric())
        return context.GetTranslation()->Error(this, OclErrorId(26), OclTypes::TypeName(lowerType).GetString(),
                                               OclTypes::TypeName(upperType).GetString());
    // The lower bound alone decides the type, which IntervalItems uses to declare its loop
    // counter.
    SetType(lowerType);
    return TRUE;
}
