#include "quilma/commands/CmdNewModule.h"

#include "framework/ui/UiTypes.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMComposedModule.h"

CmdNewModule::CmdNewModule(CGraficDoc* document, int x, int y, int addShape)
    : CmdNew(document, addShape), m_x(x), m_y(y)
{
}

QLMComposedModule* CmdNewModule::FindParent()
{
    auto* parent = dynamic_cast<QLMComposedModule*>(DiagramEntity());
    if (parent == nullptr || m_addShape)
    {
        SetError("Internal Error");
        return nullptr;
    }
    return parent;
}

void CmdNewModule::LinkModule()
{
    auto* module = static_cast<QLMModule*>(GetEntity());
    static_cast<QLMComposedModule*>(module->GetOwner())->AddSubModule(module);
    Register(module);
}

void CmdNewModule::UnlinkModule()
{
    auto* module = static_cast<QLMModule*>(GetEntity());
    static_cast<QLMComposedModule*>(module->GetOwner())->RemoveSubModule(module);
    Unregister(module);
    IDiagramShell* shell = GetDiagramShell();
    if (IGraficView* view = shell != nullptr ? shell->FindDiagramView(module->GetId()) : nullptr)
        if (ICommandFrame* frame = GetCommandPorts().frame)
        {
            frame->ShowViewFrame(view, SW_HIDE);
            frame->MDINext();
        }
}
