/*
 * Both constructors lead to Build, which records the deletion of the association, and where needed
 * the making of an attribute, into one macro. There are two routes: a copy of the attribute the
 * association came from is put back by Execute itself, outside the macro, while a new attribute is
 * made by commands inside it. Execute and Unexecute therefore treat m_restored separately, and at
 * most one of m_restored and m_newAttribute is set.
 */
#include "quilma/commands/CmdTranslateToAttribute.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdChgProperty.h"
#include "quilma/commands/CmdDelGraficDoc.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

using namespace ChangeSupport;

CmdTranslateToAttribute::CmdTranslateToAttribute(CObiectGrafic* line, IGraficDoc* document,
                                                 CommandManager& manager)
    : m_document(document)
{
    SetGraphicObject(line);
    QLMKernelInterface* kernel = GetKernelInterface();
    auto* association =
        kernel != nullptr ? dynamic_cast<QLMAssociation*>(kernel->GetEntity(line->GetEntityId())) : nullptr;
    ASSERT(association != nullptr);
    // Without an association nothing is built: m_macro stays null and Execute answers 0 with the
    // error set.
    if (association == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    Build(association, manager);
}

CmdTranslateToAttribute::CmdTranslateToAttribute(QLMAssociation* association, IGraficDoc* document,
                                                 CommandManager& manager)
    : m_document(document)
{
    Build(association, manager);
}

CmdTranslateToAttribute::~CmdTranslateToAttribute()
{
    if (m_macro != nullptr)
        GarbageCollector::GetInstance()->Free(m_macro);
}

void CmdTranslateToAttribute::Build(QLMAssociation* association, CommandManager& manager)
{
    SetEntity(association);
    m_description = association->GetDescription();
    // A clone is put back, not the remembered attribute itself, so the association keeps its own
    // for another translation.
    if (QLMAttribute* source = association->GetTranslatedAttribute())
        m_restored = static_cast<QLMAttribute*>(source->Clone());
    QLMProjectEntity* target = association->GetTarget();
    // A source that is not a QLMClass leaves m_class null; Execute and Unexecute then refuse to
    // run.
    m_class = dynamic_cast<QLMClass*>(association->GetSource());
    ASSERT(m_class != nullptr);

    manager.BeginMacro();
    if (m_restored == nullptr && m_class != nullptr)
        m_newAttribute = new CmdNewAttribute(m_class, 1);
    // The deletion works on the selection, so the association's symbols in this diagram are
    // selected first. With none here, the selection is empty and the association is deleted
    // through the model instead. The document must not be null.
    m_document->SelectSymbolsOf(association->GetId());
    ICommandApplication* application = GetCommandPorts().application;
    IGraficView* view = application != nullptr ? application->GetFirstView(dynamic_cast<CDocument*>(m_document)) : nullptr;
    if (!m_document->GetSelection().empty())
        manager.Execute(new CmdDelGraficDoc(m_document, view, 1, manager));
    else
        manager.Execute(DeletionCommands::MakeDeleteTypeRelation(association, manager)); // drawn nowhere here
    // The command was constructed before the deletion was recorded but is added after it, so a run
    // deletes the association first and an undo brings it back last.
    if (m_newAttribute != nullptr)
    {
        QLMProjectEntity* attribute = m_newAttribute->GetEntity();
        manager.Execute(m_newAttribute);
        // The property value is passed as an integer, so the target's pointer is cast to INT_PTR;
        // the command records the pointer, not a copy of the target.
        manager.Execute(new CmdChgProperty(attribute, 6, reinterpret_cast<INT_PTR>(target)));
        manager.Execute(new CmdChgProperty(attribute, 8, 1));
    }
    m_macro = manager.EndMacro();
}

QLMAttribute* CmdTranslateToAttribute::GetAttribute()
{
    if (m_restored != nullptr)
        return m_restored;
    return m_newAttribute != nullptr ? static_cast<QLMAttribute*>(m_newAttribute->GetEntity()) : nullptr;
}

int CmdTranslateToAttribute::Execute()
{
    if (HasFailed() || m_macro == nullptr || m_class == nullptr)
        return 0;
    QLMAttribute* attribute = GetAttribute();
    m_macro->Execute();
    // The macro knows nothing of the restored attribute, so it is listed, given its owner and
    // registered here on each run. The owner is set even when the class has no project; only the
    // registration depends on one.
    if (m_restored != nullptr)
    {
        m_class->AddAttribute(m_restored);
        m_restored->SetOwner(m_class);
        if (QLMProject* project = m_class->GetProject())
            project->RegisterEntity(m_restored);
        if (ICommandApplication* application = GetCommandPorts().application)
        {
            application->UpdateEntityDocuments(m_restored->GetId());
            application->SelectEntityInActiveDiagram(m_restored);
        }
    }
    if (attribute != nullptr)
    {
        attribute->SetDescription(m_description);
        // The association remains this command's entity after its deletion, so its server end can
        // still be asked for the name. A restored attribute takes this name too: if the end was
        // renamed from "a" to "b" since, the attribute comes back as "b".
        attribute->SetName(static_cast<QLMAssociation*>(GetEntity())->GetServerRole()->GetName());
        RefreshWindowUnlocked(attribute);
    }
    return SetExecuted();
}

int CmdTranslateToAttribute::Unexecute()
{
    if (HasFailed() || m_macro == nullptr || m_class == nullptr)
        return 0;
    m_macro->Unexecute();
    // A new attribute is taken out by the macro's own undo; only the restored one has to be
    // removed by hand. The object itself is kept, as a redo adds the same one again.
    if (m_restored != nullptr)
    {
        // The restored attribute leaves the registry with the class's list.
        m_class->RemoveAttribute(m_restored);
        if (QLMProject* project = m_class->GetProject())
            project->UnregisterEntity(m_restored->GetId());
    }
    FitClassSymbolOf(m_class);
    RefreshWindowUnlocked(GetEntity());
    return ClearExecuted();
}
