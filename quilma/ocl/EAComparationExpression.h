#pragma once
// Two operands joined by one of the comparisons.

#include "quilma/ocl/EABinaryExpression.h"

class EAComparationExpression : public EABinaryExpression
{
public:
    // Operator codes: 0 =, 1 >, 2 <, 3 >=, 4 <=, 5 <>.
    virtual void SetOperator(int nOperator) { m_nOperator = nOperator; }
    virtual int GetOperator() const { return m_nOperator; }
    int GetCppPrecedence() const override { return 1; }
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;

private:
    int m_nOperator = 0;
};
