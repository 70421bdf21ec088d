#pragma once
// The lifeline of an object.

#include "quilma/graphics/COMTInteractionInstance.h"

class COMTInteractionObject : public COMTInteractionInstance
{
    DECLARE_SERIAL(COMTInteractionObject)
public:
    COMTInteractionObject() = default;
};
