#include "quilma/ocl/EABinaryExpression.h"

#include "quilma/ocl/EABooleanExpression.h"
#include "quilma/ocl/EAComparationExpression.h"
#include "quilma/ocl/EAIfExpression.h"
#include "quilma/ocl/EANumericExpression.h"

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
    if (auto* numeric = dynamic_cast<const EANumericExpression*>(&node))
        return numeric->GetOperator() >= 2 ? 3 : 2;
    if (dynamic_cast<const EAComparationExpression*>(&node) != nullptr)
        return 1;
    if (auto* boolean = dynamic_cast<const EABooleanExpression*>(&node))
        return boolean->GetOperator() >= 4 ? 9 : 0;
    if (dynamic_cast<const EAIfExpression*>(&node) != nullptr)
        return 0;
    return 9;
}

CString EABinaryExpression::OperandText(const EAExpression& operand, int nPrecedence, bool bRight)
{
    const int own = Precedence(operand);
    const bool enclose = own < nPrecedence || (bRight && own == nPrecedence);
    return enclose ? "(" + operand.GetResultText() + ")" : operand.GetResultText();
}
