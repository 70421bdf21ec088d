/*
 * Frees the operand along with the node that owns it.
 */
#include "quilma/ocl/EAUnaryExpression.h"

EAUnaryExpression::~EAUnaryExpression()
{
    delete m_pOperand;
}
