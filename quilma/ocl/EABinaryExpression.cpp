#include "quilma/ocl/EABinaryExpression.h"

EABinaryExpression::~EABinaryExpression()
{
    delete m_pRight;
    delete m_pLeft;
}
