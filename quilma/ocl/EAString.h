#pragma once
// A string literal; its text keeps the enclosing single quotes.

#include "quilma/ocl/EALiteral.h"

class EAString : public EALiteral
{
public:
    BOOL Translate(QLMType* pType, TranslationContext& context) override;
};
