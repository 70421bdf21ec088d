#pragma once
// The common base of the nodes with one or two operands.

#include "quilma/ocl/EAExpression.h"

class EAComposedExpression : public EAExpression
{
};
