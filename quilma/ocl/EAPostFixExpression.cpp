#include "quilma/ocl/EAPostFixExpression.h"

EAPostFixExpression::~EAPostFixExpression()
{
    delete m_pLeft;
    delete m_pRight;
}
