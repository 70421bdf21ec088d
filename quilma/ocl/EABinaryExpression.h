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

protected:
    // Code, value and split flag from the joined text and the operands'
    // statements (the operands' statements in order before the value).
    void JoinTexts(const CString& joined);
    // The operand's text, in parentheses when C++ would group it otherwise
    // under an operator of the precedence (right: an equal precedence too).
    static CString OperandText(const EAExpression& operand, int nPrecedence, bool bRight);
    // The node's GetCppPrecedence.
    static int Precedence(const EAExpression& node);

public:

private:
    EAExpression* m_pRight = nullptr;
    EAExpression* m_pLeft = nullptr;
};
