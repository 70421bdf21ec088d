#pragma once
// A number literal; its text is the digits as written, with the fraction when there is one.

#include "quilma/ocl/EALiteral.h"

class EANumber : public EALiteral
{
public:
    BOOL Translate(QLMType* pType, TranslationContext& context) override;
};
