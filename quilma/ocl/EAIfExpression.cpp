#include "quilma/ocl/EAIfExpression.h"

EAIfExpression::~EAIfExpression()
{
    delete m_pCondition;
    delete m_pThen;
    delete m_pElse;
}
