/*
 * Negates a numeric operand: the operand is checked and translated first, then its C++ text is
 * wrapped in "-( )" and its type taken over.
 */
#include "quilma/ocl/EAUnaryMinusExpression.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EAUnaryMinusExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    EAExpression* operand = GetOperand();
    operand->SetPrefix(GetPrefix());
    if (!context.Check(operand, pType, pExpected))
        return FALSE;
    if (operand->IsSplit())
    {
        // The statements pass through unchanged; only the value they lead to is negated.
        SetSplit(1);
        SetCode(operand->GetCode());
        SetValue("-( " + operand->GetValue() + ")");
    }
    else
    {
        SetSplit(0);
        // The parentheses negate the whole operand: a + b gives -( a + b).
        SetCode("-( " + operand->GetCode() + ")");
    }
    if (operand->GetType() == nullptr || !operand->GetType()->IsNumeric())
        return context.GetTranslation()->Error(operand, OclErrorId(42),
                                               OclTypes::TypeName(operand->GetType()).GetString());
    SetType(operand->GetType());
    return TRUE;
}
