// The class box's member commands, handed on through the shell.

#include "quilma/graphics/COMTClass.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMClass.h"

void COMTClass::OnNewAttribute()
{
    if (m_entityId == 0)
        return;
    QLMClass* cls = GetClass();
    if (cls == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "the box's entity is a class");
        return;
    }
    if (IDiagramShell* shell = GetDiagramShell())
        shell->NewAttribute(cls);
}

void COMTClass::OnNewMethod()
{
    if (m_entityId == 0)
        return;
    QLMClass* cls = GetClass();
    if (cls == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "the box's entity is a class");
        return;
    }
    if (IDiagramShell* shell = GetDiagramShell())
        shell->NewMethod(cls);
}
