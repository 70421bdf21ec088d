/*
 * Translates an arithmetic operation by checking the left operand, then the right, and joining
 * their texts around the operator. Both get the same prefix, and the translation's navigation and
 * pointer flags are cleared before each so that one operand cannot influence the other.
 */
#include "quilma/ocl/EANumericExpression.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

BOOL EANumericExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    EAExpression* left = GetLeftOperand();
    EAExpression* right = GetRightOperand();
    // The caller's flag is put back once both operands have been translated.
    const int navigation = t.GetNavigationFlag();
    t.SetNavigationFlag(0);
    left->SetPrefix(GetPrefix());
    // Each operand reaches its objects its own way, whatever came before.
    t.SetPointerFlag(0);
    if (!context.Check(left, pType, pExpected))
        return FALSE;
    const int op = GetOperator();
    static const char* const texts[] = {" + ", " - ", " * ", " / "};
    const CString opText = op >= 0 && op <= 3 ? texts[op] : "";
    t.SetNavigationFlag(0);
    right->SetPrefix(GetPrefix());
    t.SetPointerFlag(0);
    if (!context.Check(right, pType, pExpected))
        return FALSE;
    t.SetNavigationFlag(navigation);
    QLMType* leftType = left->GetType();
    QLMType* rightType = right->GetType();
    if (leftType == nullptr || !leftType->IsNumeric())
        return t.Error(left, OclErrorId(29), OclTypes::TypeName(leftType).GetString());
    if (rightType == nullptr || !rightType->IsNumeric())
        return t.Error(right, OclErrorId(30), OclTypes::TypeName(rightType).GetString());
    // Of two different numeric types the one the other conforms to wins, so Integer with Real
    // gives Real on either side.
    if (leftType == rightType)
        SetType(leftType);
    else
        SetType(leftType->ConformsTo(rightType) ? rightType : leftType);
    // The last argument marks the right operand, where grouping matters at equal precedence: a -
    // (b - c) is not a - b - c.
    const int precedence = Precedence(*this);
    JoinTexts(OperandText(*left, precedence, false) + opText + OperandText(*right, precedence, true));
    return TRUE;
}
