#pragma once
// "not" applied to its operand.

#include "quilma/ocl/EAUnaryExpression.h"

class EABoolNotExpression : public EAUnaryExpression
{
};
