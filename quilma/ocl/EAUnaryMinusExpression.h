#pragma once
// Unary "-" applied to its operand.

#include "quilma/ocl/EAUnaryExpression.h"

class EAUnaryMinusExpression : public EAUnaryExpression
{
public:
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
};
