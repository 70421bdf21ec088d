#pragma once
// A character literal; its text keeps the enclosing double quotes.

#include "quilma/ocl/EALiteral.h"

class EAChar : public EALiteral
{
public:
    BOOL Translate(QLMType* pType, TranslationContext& context) override;
};
