#include "quilma/ocl/EALetExpression.h"

#include "quilma/ocl/EATypeSpecifier.h"

EALetExpression::~EALetExpression()
{
    delete m_pValue;
    delete m_pDeclaredType;
}
