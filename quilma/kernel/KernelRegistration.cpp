#include "quilma/kernel/KernelRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/properties/PropertiesRegistration.h"

void QLMRegisterKernelClasses()
{
    QLMRegisterPropertiesClasses();
    QLMRegisterCodegenClasses();
    AfxRegisterClasses({
        RUNTIME_CLASS(QLMProject),
        RUNTIME_CLASS(QLMRelation),
        RUNTIME_CLASS(QLMSemanticInfo),
        RUNTIME_CLASS(QLMComposedModule),
        RUNTIME_CLASS(QLMBasicModule),
        RUNTIME_CLASS(QLMModuleDiagram),
        RUNTIME_CLASS(QLMClassDiagram),
    });
}
