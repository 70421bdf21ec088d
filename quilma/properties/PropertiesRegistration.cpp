#include "quilma/properties/PropertiesRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/properties/CObjectWithProperties.h"
#include "quilma/properties/Stereotype.h"
#include "quilma/properties/StereotypeManager.h"

void QLMRegisterPropertiesClasses()
{
    AfxRegisterClasses({
        RUNTIME_CLASS(CObjectWithProperties),
        RUNTIME_CLASS(Stereotype),
        RUNTIME_CLASS(StereotypeManager),
    });
}
