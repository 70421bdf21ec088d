/*
 * Merges the generated texts of two owned operands into one node.
 */
#include "quilma/ocl/EABinaryExpression.h"

EABinaryExpression::~EABinaryExpression()
{
    delete m_pRight;
    delete m_pLeft;
}

void EABinaryExpression::JoinTexts(const CString& joined)
{
    const EAExpression& left = *m_pLeft;
    const EAExpression& right = *m_pRight;
    if (!left.IsSplit() && !right.IsSplit())
    {
        SetCode(joined);
        SetSplit(0);
        return;
    }
    SetSplit(1);
    SetValue(joined);
    // The value never enters the code here; only the operands' statements do, the left's first,
    // since the joined value relies on both having run.
    if (left.IsSplit())
    {
        SetCode(left.GetCode() + "\r\n");
        if (right.IsSplit())
            AppendCode(right.GetCode());
    }
    else
        SetCode(right.GetCode());
}

int EABinaryExpression::Precedence(const EAExpression& node)
{
    return node.GetCppPrecedence();
}

CString EABinaryExpression::OperandText(const EAExpression& operand, int nPrecedence, bool bRight)
{
    const int own = Precedence(operand);
    // At precedence 2, a right operand of precedence 2 is enclosed, as in a - (b - c), while a
    // left one is not.
    const bool enclose = own < nPrecedence || (bRight && own == nPrecedence);
    return enclose ? "(" + operand.GetResultText() + ")" : operand.GetResultText();
}
