/*
 * Checks the operand first, builds the negated text from what that check produced, then requires a
 * boolean type and takes it over as the node's own.
 */
#include "quilma/ocl/EABoolNotExpression.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EABoolNotExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    EAExpression* operand = GetOperand();
    operand->SetPrefix(GetPrefix());
    // The operand reaches its objects its own way, whatever came before.
    context.GetTranslation()->SetPointerFlag(0);
    if (!context.Check(operand, pType, pExpected))
        return FALSE;
    if (operand->IsSplit())
    {
        // The operand's statements pass through unchanged and only its value is wrapped, because a
        // negation around whole statements would not be an expression.
        SetSplit(1);
        SetCode(operand->GetCode());
        SetValue("NOT ( " + operand->GetValue() + ")");
    }
    else
    {
        SetSplit(0);
        SetCode("NOT ( " + operand->GetCode() + ")");
    }
    if (operand->GetType() == nullptr || !operand->GetType()->IsBoolean())
        return context.GetTranslation()->Error(operand, OclErrorId(3),
                                               OclTypes::TypeName(operand->GetType()).GetString());
    SetType(operand->GetType());
    return TRUE;
}
