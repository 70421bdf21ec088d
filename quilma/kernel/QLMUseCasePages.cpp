#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

// The property pages of the use-case model's elements.

_QLMPropertiesPage* QLMUseCase::FillProperties(_QLMProperties* properties)
{
    return QLMDiagramEntity::FillProperties(properties);
}

_QLMPropertiesPage* QLMActor::FillProperties(_QLMProperties* properties)
{
    return QLMDiagramEntity::FillProperties(properties);
}

_QLMPropertiesPage* QLMInstantiatedActor::FillProperties(_QLMProperties* properties)
{
    return QLMInstance::FillProperties(properties);
}

_QLMPropertiesPage* QLMActorInheritance::FillProperties(_QLMProperties* properties)
{
    return QLMRelation::FillProperties(properties);
}

_QLMPropertiesPage* QLMUseCaseCommunicates::FillProperties(_QLMProperties* properties)
{
    return QLMRelation::FillProperties(properties);
}
