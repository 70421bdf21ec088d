/*
 * Translates the boolean literals directly and the two-operand operators by checking left, then
 * right, then joining their texts. Both operands must turn out boolean; the type tests wait until
 * both checks have succeeded.
 */
#include "quilma/ocl/EABooleanExpression.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EABooleanExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    const int op = GetOperator();
    if (op == 4 || op == 5)
    {
        SetCode(op == 4 ? "true" : "false");
        SetSplit(0);
        SetType(OclTypes::Boolean(pType));
        return TRUE;
    }
    CppTranslation& t = *context.GetTranslation();
    EAExpression* left = GetLeftOperand();
    EAExpression* right = GetRightOperand();
    // The caller's navigation flag is kept aside and put back after both checks, so a collection
    // reached inside one operand affects neither the other operand nor the caller.
    const int navigation = t.GetNavigationFlag();
    t.SetNavigationFlag(0);
    left->SetPrefix(GetPrefix());
    // Each operand reaches its objects its own way, whatever came before.
    t.SetPointerFlag(0);
    if (!context.Check(left, pType, pExpected))
        return FALSE;
    static const char* const texts[] = {" AND ", " OR ", " XOR ", " OR "};
    const CString opText = op >= 0 && op <= 3 ? texts[op] : "";
    t.SetNavigationFlag(0);
    right->SetPrefix(GetPrefix());
    t.SetPointerFlag(0);
    if (!context.Check(right, pType, pExpected))
        return FALSE;
    t.SetNavigationFlag(navigation);
    if (left->GetType() == nullptr || !left->GetType()->IsBoolean())
        return t.Error(left, OclErrorId(1), OclTypes::TypeName(left->GetType()).GetString());
    if (right->GetType() == nullptr || !right->GetType()->IsBoolean())
        return t.Error(right, OclErrorId(2), OclTypes::TypeName(right->GetType()).GetString());
    const CString prefix = op == 3 ? "NOT " : "";
    // An implication is written as a negated left side or the right side: a implies b gives "NOT
    // (a)  OR ( b)". Both operands are always parenthesised, so their precedence does not matter.
    JoinTexts(prefix + "(" + left->GetResultText() + ") " + opText + "( " + right->GetResultText() + ")");
    SetType(right->GetType());
    return TRUE;
}
