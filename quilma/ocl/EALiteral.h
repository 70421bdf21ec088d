#pragma once
// The base of the literal nodes.

#include "quilma/ocl/EAPrimaryExpression.h"

class EALiteral : public EAPrimaryExpression
{
};
