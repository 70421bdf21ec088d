#pragma once
// The lifeline of an actor instance.

#include "quilma/graphics/COMTInteractionInstance.h"

class COMTInteractionInstantiatedActor : public COMTInteractionInstance
{
    DECLARE_SERIAL(COMTInteractionInstantiatedActor)
public:
    COMTInteractionInstantiatedActor() = default;
};
