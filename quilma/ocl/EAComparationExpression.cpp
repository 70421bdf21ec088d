/*
 * Translates a comparison in three stages: each operand is checked, the pair of types is judged,
 * and the texts are joined into a boolean result. The pointer and navigation flags of the shared
 * translation are reset before each operand, so what they hold afterwards describes that operand
 * alone.
 */
#include "quilma/ocl/EAComparationExpression.h"

#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

namespace
{
// A type operand is compared through the name of the type it denotes.
void AppendTypeName(EAExpression& operand)
{
    if (!operand.IsKind("EATypeSpecifier"))
        return;
    if (operand.IsSplit())
        operand.SetValue(operand.GetValue() + "::oclType_name()");
    else
        operand.AppendCode("::oclType_name()");
}

// Gives the type a class delegate stands for, so that a delegate and its class count as one type
// in the conversion test. Other types, null and delegates without a target come back unchanged.
QLMType* BehindDelegate(QLMType* pType)
{
    if (pType != nullptr && (pType->IsA("QLMSimpleClassDelegate") || pType->IsA("QLMTemplateClassDelegate")))
        if (auto* inheritable = dynamic_cast<QLMInheritableType*>(pType))
            if (QLMType* real = inheritable->GetDelegatedType())
                return real;
    return pType;
}
} // namespace

BOOL EAComparationExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    EAExpression* left = GetLeftOperand();
    EAExpression* right = GetRightOperand();
    const int navigation = t.GetNavigationFlag();
    t.SetNavigationFlag(0);
    left->SetPrefix(GetPrefix());
    t.SetPointerFlag(0);
    if (!context.Check(left, pType, pExpected))
        return FALSE;
    // Must be read before the right operand's check, which resets the flag. A zero flag with an
    // object type means the operand is the object itself, not a pointer to it.
    const bool leftValue = t.GetPointerFlag() == 0 && OclTypes::IsObjectType(left->GetType());
    AppendTypeName(*left);
    static const char* const texts[] = {" == ", " > ", " < ", " >= ", " <= ", " != "};
    const int op = GetOperator();
    const CString opText = op >= 0 && op <= 5 ? texts[op] : "";
    t.SetNavigationFlag(0);
    right->SetPrefix(GetPrefix());
    t.SetPointerFlag(0);
    if (!context.Check(right, pType, pExpected))
        return FALSE;
    const bool rightValue = t.GetPointerFlag() == 0 && OclTypes::IsObjectType(right->GetType());
    AppendTypeName(*right);
    // Objects are the same when they are one object: generated code tells
    // that by their pointers, which an object held by value does not give.
    if (leftValue || rightValue)
        return t.Error(leftValue ? left : right, OclErrorId(59),
                       OclTypes::TypeName((leftValue ? left : right)->GetType()).GetString(),
                       "an object held by value cannot be compared as one object with another");
    t.SetNavigationFlag(navigation);

    QLMType* leftType = left->GetType();
    QLMType* rightType = right->GetType();
    const bool comparable = leftType != nullptr && rightType != nullptr &&
                            (OclTypes::IsComparable(leftType, rightType) || leftType->ConformsTo(rightType));
    if (!comparable)
    {
        // A right operand written exactly as 0 is accepted against a left type it does not match;
        // a 0 on the left gets no such exception.
        if (right->GetText() != "0")
            return t.Error(this, OclErrorId(4), OclTypes::TypeName(leftType).GetString(),
                           OclTypes::TypeName(rightType).GetString());
    }
    else
    {
        QLMType* l = BehindDelegate(leftType);
        QLMType* r = BehindDelegate(rightType);
        // One-way conformance is enough to compare but draws a warning; the same type, or
        // conformance both ways, passes silently.
        if (l != r && !(l->ConformsTo(r) && r->ConformsTo(l)))
            t.Warning(this, IDS_OCL_WARNING_CONVERSION, OclTypes::TypeName(r).GetString(),
                      OclTypes::TypeName(l).GetString());
    }
    const int precedence = 1;
    // Passing true for both sides encloses an equal precedence on the left as well, so a
    // comparison inside a comparison becomes "(a < b) == c", while a sum stays bare.
    const CString joined = OperandText(*left, precedence, true) + opText + OperandText(*right, precedence, true);
    if (left->IsSplit())
    {
        SetCode(left->GetCode());
        if (right->IsSplit())
            AppendCode(right->GetCode());
        SetValue(joined);
        SetSplit(1);
    }
    else if (right->IsSplit())
    {
        SetCode(right->GetCode());
        SetValue(joined);
        SetSplit(1);
    }
    else
    {
        SetCode(joined);
        SetSplit(0);
    }
    SetType(OclTypes::Boolean(pType));
    return TRUE;
}
