#pragma once
// "not" applied to its operand.

#include "quilma/ocl/EAUnaryExpression.h"

class EABoolNotExpression : public EAUnaryExpression
{
public:
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
};
