/*
 * Builds the class and, when wanted, its symbol; running and undoing are left to CmdNewClass.
 */
#include "quilma/commands/CmdNewSimpleClass.h"

#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMSimpleClass.h"

CmdNewSimpleClass::CmdNewSimpleClass(IGraficDoc* document, int x, int y, int addShape)
    : CmdNewClass(document, x, y, addShape)
{
    if (m_addShape)
        SetGraphicObject(new COMTClass());
    QLMBasicModule* module = FindModule();
    // Without a module no class is made, so the command stays without an entity.
    if (module == nullptr)
        return;
    auto* cls = new QLMSimpleClass(module->MakeDefaultTypeName(), CString(), module);
    AddDefaultMembers(cls);
    SetEntity(cls);
}
