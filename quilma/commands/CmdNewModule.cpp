/*
 * Puts a module into its parent and takes it out again, along with its symbol when one is wanted.
 * LinkModule and UnlinkModule find the module through GetEntity and the parent through the
 * module's owner, so an entity owned by a composed module must be set before either runs.
 * FindParent reports a failure when the diagram's entity is no composed module.
 */
#include "quilma/commands/CmdNewModule.h"

#include "framework/ui/UiTypes.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMComposedModule.h"

CmdNewModule::CmdNewModule(IGraficDoc* document, int x, int y, int addShape, BOOL composed)
    : CmdNew(document, addShape), m_x(x), m_y(y)
{
    if (m_addShape)
        SetGraphicObject(new COMTModule(composed));
}

QLMComposedModule* CmdNewModule::FindParent()
{
    auto* parent = dynamic_cast<QLMComposedModule*>(DiagramEntity());
    if (parent == nullptr)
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
    CObiectGrafic* symbol = GetGraphicObject();
    if (m_addShape && m_document != nullptr && symbol != nullptr)
    {
        // The symbol carries the module's identifier before the document receives it.
        symbol->SetEntityId(module->GetId());
        m_document->AddObject(symbol);
        symbol->Place(m_x, m_y);
    }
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
            // The module's own diagram is hidden, not closed, and MDINext moves on to another
            // window.
            frame->ShowViewFrame(view, SW_HIDE);
            frame->MDINext();
        }
    // The symbol is not freed here, so LinkModule can add the same one on a redo.
    if (m_addShape && m_document != nullptr && GetGraphicObject() != nullptr)
        m_document->RemoveObject(GetGraphicObject());
}
