/*
 * Moves a ready-made class with its members into and out of the module that owns it, keeping the
 * module, the type use counts, the registry and the drawing in step. Derived commands supply the
 * entity and, with add shape, the graphic object. Execute and Unexecute find the module again
 * through the class's owner, and both return 0 without changing anything if that owner is not a
 * basic module.
 */
#include "quilma/commands/CmdNewClass.h"

#include "framework/ui/UiTypes.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/CClassGraphicalInfo.h"

QLMBasicModule* CmdNewClass::FindModule()
{
    auto* module = dynamic_cast<QLMBasicModule*>(DiagramEntity());
    if (module == nullptr)
        SetError("Internal Error");
    return module;
}

// The type of both members comes from the class itself, so cls must already be able to supply its
// undefined type. The constructor gets an empty name, and in a class that had none before it is
// the one at index 0, which Execute registers.
void CmdNewClass::AddDefaultMembers(QLMClass* cls)
{
    QLMType* undefined = cls->GetUndefinedType();
    auto* destructor = new QLMMethod("~", CString(), cls);
    destructor->SetType(undefined);
    cls->SetDestructor(destructor);
    auto* constructor = new QLMMethod(CString(), CString(), cls);
    constructor->SetType(undefined);
    cls->AddConstructor(constructor);
}

int CmdNewClass::Execute()
{
    if (HasFailed())
        return 0;
    auto* cls = dynamic_cast<QLMClass*>(GetEntity());
    auto* module = cls != nullptr ? dynamic_cast<QLMBasicModule*>(cls->GetOwner()) : nullptr;
    ASSERT(module != nullptr);
    if (module == nullptr)
        return 0;
    module->AddClass(cls);
    // The counting runs through m_typeUses so that Unexecute can take the counts back with
    // Withdraw.
    m_typeUses.Count([cls] { cls->RegisterTypeUses(); });
    Register(cls);
    if (QLMMethod* destructor = cls->GetDestructor())
        Register(destructor);
    if (cls->GetConstructors().GetSize() > 0)
        Register(cls->GetConstructors()[0]);
    // A redo brings the state machine's identifiers back with the class.
    QLMEntityArray chart;
    cls->CollectStateMachineEntities(chart);
    for (int i = 0; i < int(chart.GetSize()); ++i)
        Register(chart[i]);
    if (m_addShape)
    {
        auto* symbol = dynamic_cast<COMTClass*>(GetGraphicObject());
        ASSERT(symbol != nullptr && m_document != nullptr);
        if (symbol != nullptr && m_document != nullptr)
        {
            m_document->AddObject(symbol);
            // Comes after Register, since the symbol is tied to its class by this identifier.
            symbol->SetEntityId(cls->GetId());
            CClassGraphicalInfo* settings = m_document->GetClassGraphicalInfo();
            if (settings != nullptr && symbol->GetClassInfo() != nullptr)
            {
                settings->SetChangeCode(0);
                symbol->GetClassInfo()->CopyFrom(settings);
            }
            symbol->Place(m_x, m_y);
        }
    }
    Redraw();
    return SetExecuted();
}

int CmdNewClass::Unexecute()
{
    ASSERT(!HasFailed());
    if (HasFailed())
        return 0;
    auto* cls = dynamic_cast<QLMClass*>(GetEntity());
    auto* module = cls != nullptr ? dynamic_cast<QLMBasicModule*>(cls->GetOwner()) : nullptr;
    ASSERT(module != nullptr);
    if (module == nullptr)
        return 0;
    // The class's state diagram, when it has one open, goes out of sight.
    IDiagramShell* shell = GetDiagramShell();
    // The view is found by the class's identifier, so this stays ahead of the Unregister call
    // below.
    if (cls->GetTopState() != nullptr && shell != nullptr)
        if (IGraficView* view = shell->FindDiagramView(cls->GetId()))
            if (ICommandFrame* frame = GetCommandPorts().frame)
            {
                frame->ShowViewFrame(view, SW_HIDE);
                frame->MDINext();
            }
    module->RemoveClass(cls);
    m_typeUses.Withdraw();
    Unregister(cls);
    if (QLMMethod* destructor = cls->GetDestructor())
        Unregister(destructor);
    // Mirrors Execute, which registers the constructor at index 0 alone.
    if (cls->GetConstructors().GetSize() > 0)
        Unregister(cls->GetConstructors()[0]);
    QLMEntityArray chart;
    cls->CollectStateMachineEntities(chart);
    for (int i = 0; i < int(chart.GetSize()); ++i)
        Unregister(chart[i]);
    // The document lets go of the symbol, but the command keeps its pointer, so a redo adds the
    // same symbol again.
    if (m_addShape && m_document != nullptr && GetGraphicObject() != nullptr)
        m_document->RemoveObject(GetGraphicObject());
    Redraw();
    return ClearExecuted();
}
