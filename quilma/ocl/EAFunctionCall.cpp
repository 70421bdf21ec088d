#include "quilma/ocl/EAFunctionCall.h"

#include "quilma/ocl/EAExpressionList.h"

EAFunctionCall::~EAFunctionCall()
{
    delete m_pDeclarators;
    delete m_pArguments;
}
