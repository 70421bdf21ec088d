#pragma once
// A node with two owned operands: the first of the source text is the left
// operand, the second the right one.

#include "quilma/ocl/EAComposedExpression.h"

class EABinaryExpression : public EAComposedExpression
{
public:
    ~EABinaryExpression() override;

    void SetRightOperand(EAExpression* pOperand) { m_pRight = pOperand; }
    EAExpression* GetRightOperand() const { return m_pRight; }
    void SetLeftOperand(EAExpression* pOperand) { m_pLeft = pOperand; }
    EAExpression* GetLeftOperand() const { return m_pLeft; }

private:
    EAExpression* m_pRight = nullptr;
    EAExpression* m_pLeft = nullptr;
};
