/*
 * Passes the runtime class records of the property objects, the stereotypes and the drawing
 * settings to the framework's class registration in a single call.
 */
#include "quilma/properties/PropertiesRegistration.h"

#include "framework/core/CObject.h"
#include "quilma/properties/CAssociationGraphicalInfo.h"
#include "quilma/properties/CClassGraphicalInfo.h"
#include "quilma/properties/CDib.h"
#include "quilma/properties/CModuleGraphicalInfo.h"
#include "quilma/properties/CModuleUseGraphicalInfo.h"
#include "quilma/properties/CObjectWithProperties.h"
#include "quilma/properties/CStereotypeGraphicalInfo.h"
#include "quilma/properties/Stereotype.h"
#include "quilma/properties/StereotypeManager.h"

void QLMRegisterPropertiesClasses()
{
    // The list is kept by hand: a new class of this group goes through this call only once it has
    // its own RUNTIME_CLASS line here.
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
