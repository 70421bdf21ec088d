/*
 * Hands the runtime classes of property objects, stereotypes, graphical infos and the bitmap class
 * to the framework's class registry in a single call.
 */
#include "quilma/kernel/PropertiesRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CModuleUseGraphicalInfo.h"
#include "quilma/kernel/CObjectWithProperties.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

void QLMRegisterPropertiesClasses()
{
    // A new class that must be created by name needs its own entry here. CGraphicalInfo and
    // CRelationGraphicalInfo come in through the headers of the other graphical classes.
    AfxRegisterClasses({
        RUNTIME_CLASS(CObjectWithProperties),
        RUNTIME_CLASS(Stereotype),
        RUNTIME_CLASS(StereotypeManager),
        RUNTIME_CLASS(CGraphicalInfo),
        RUNTIME_CLASS(CStereotypeGraphicalInfo),
        RUNTIME_CLASS(CModuleGraphicalInfo),
        RUNTIME_CLASS(CClassGraphicalInfo),
        RUNTIME_CLASS(CRelationGraphicalInfo),
        RUNTIME_CLASS(CAssociationGraphicalInfo),
        RUNTIME_CLASS(CModuleUseGraphicalInfo),
        RUNTIME_CLASS(CDib),
    });
}
