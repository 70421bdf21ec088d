#pragma once
// The base of literals and feature calls.

#include "quilma/ocl/EAExpression.h"

class EAPrimaryExpression : public EAExpression
{
};
