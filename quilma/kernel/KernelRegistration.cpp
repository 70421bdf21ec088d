#include "quilma/kernel/KernelRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/properties/PropertiesRegistration.h"

void QLMRegisterKernelClasses()
{
    QLMRegisterPropertiesClasses();
    AfxRegisterClasses({
        RUNTIME_CLASS(QLMProject),
        RUNTIME_CLASS(QLMRelation),
        RUNTIME_CLASS(QLMSemanticInfo),
    });
}
