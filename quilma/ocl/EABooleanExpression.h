#pragma once
// Two operands joined by one of and, or, xor, implies and the literals true and false.

#include "quilma/ocl/EABinaryExpression.h"

class EABooleanExpression : public EABinaryExpression
{
public:
    // Operator codes: 0 and, 1 or, 2 xor, 3 implies, 4 true, 5 false (no operands).
    virtual void SetOperator(int nOperator) { m_nOperator = nOperator; }
    virtual int GetOperator() const { return m_nOperator; }
    // The literals true and false bind as names do.
    int GetCppPrecedence() const override { return GetOperator() >= 4 ? 9 : 0; }
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;

private:
    int m_nOperator = 0;
};
