#pragma once
// The use-case symbols' questions answered by the model's own classes.

#include "quilma/graphics/GraphicsPorts.h"

class KernelUseCaseModel : public IUseCaseModel
{
public:
    int GetNavigation(QLMKERNELID communicates) override;
    QLMKERNELID GetInterfaceObject(QLMKERNELID communicates) override;
    QLMKERNELID GetUseCaseEnd(QLMKERNELID communicates) override;
    QLMKERNELID GetScenario(QLMKERNELID useCase) override;
    BOOL GetPlayedActor(QLMKERNELID instance, QLMKERNELID& actor) override;
};
