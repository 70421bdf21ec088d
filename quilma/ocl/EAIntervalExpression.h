#pragma once
// An interval "lower..upper": the left operand is the lower bound, the right
// operand the upper bound.

#include "quilma/ocl/EABinaryExpression.h"

class EAIntervalExpression : public EABinaryExpression
{
public:
    BOOL IsKind(const CString& className) const override { return className == "EAIntervalExpression"; }
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
};
