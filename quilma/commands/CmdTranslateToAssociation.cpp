/*
 * Plans the translation in the constructor and carries it out in Execute. Between BeginMacro and
 * EndMacro the commands given to the manager are recorded into a macro instead of entering the
 * history one by one. Execute runs that macro and then sets on the new association what the macro
 * does not carry: description, remembered attribute, aggregation and name. A refused command has
 * no macro, and both Execute and Unexecute answer 0.
 */
#include "quilma/commands/CmdTranslateToAssociation.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/CmdAdaugaObiect.h"
#include "quilma/commands/CmdDelAttribute.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProject.h"

using namespace ChangeSupport;

CmdTranslateToAssociation::CmdTranslateToAssociation(QLMAttribute* attribute, IGraficDoc* document,
                                                     CommandManager& manager)
{
    SetEntity(attribute);
    QLMProject* project = attribute->GetProject();
    QLMType* type = attribute->GetType();
    QLMProjectEntity* predefined = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    // An attribute without a type is refused as well. The return comes before BeginMacro, so a
    // refusal does not leave the manager recording. The error code is the attribute's identifier,
    // which the manager's ReportFailure passes on with the text.
    if (type == nullptr || (predefined != nullptr && type->GetOwner() == predefined))
    {
        SetErrorCode(int(attribute->GetId()));
        SetError("Can not translate to association to a basic type!");
        return;
    }
    auto* cls = dynamic_cast<QLMClass*>(attribute->GetOwner());
    auto* typeClass = dynamic_cast<QLMInheritableType*>(type);
    auto* classSymbol = cls != nullptr ? dynamic_cast<CNod*>(FindSymbol(cls->GetId())) : nullptr;
    auto* typeSymbol = dynamic_cast<CNod*>(FindSymbol(type->GetId()));
    m_description = attribute->GetDescription();
    manager.BeginMacro();
    // A symbol found by identifier counts only if this document lists it, that is, if IndexOf
    // gives 0 or more.
    const bool classShown = classSymbol != nullptr && document != nullptr && document->IndexOf(classSymbol) >= 0;
    if (classShown && (typeSymbol == nullptr || document->IndexOf(typeSymbol) < 0))
    {
        // A reference box of the type beside the class's box.
        auto* box = new COMTClass();
        box->SetEntityId(type->GetId());
        box->SetOwn(FALSE);
        const CRect rect = classSymbol->GetRect();
        // The new box starts 50 to the right of the class's box, level with its top: a right edge
        // of 200 and a top of 80 give 250, 80.
        manager.Execute(new CmdAdaugaObiect(document, box, rect.right + 50, rect.top));
        typeSymbol = box;
    }
    manager.Execute(new CmdDelAttribute(attribute));
    // Without both boxes in this diagram the association is made without a line.
    const bool drawn = classShown && typeSymbol != nullptr;
    // The pointer is kept because Execute asks this command for the association once the macro has
    // run. The macro frees the command, so it must not be freed here.
    m_newAssociation = new CmdNewAssociation(document, drawn ? classSymbol : nullptr,
                                             drawn ? typeSymbol : nullptr, cls, typeClass, drawn ? 1 : 0);
    manager.Execute(m_newAssociation);
    // Cloned before the first Execute runs the recorded deletion of the attribute.
    m_copy = static_cast<QLMAttribute*>(attribute->Clone());
    m_macro = manager.EndMacro();
}

CmdTranslateToAssociation::~CmdTranslateToAssociation()
{
    if (m_macro != nullptr)
        GarbageCollector::GetInstance()->Free(m_macro);
}

int CmdTranslateToAssociation::Execute()
{
    if (HasFailed() || m_macro == nullptr)
        return 0;
    m_macro->Execute();
    // These settings are not parts of the macro, so they are made again after each run, a redo
    // included.
    auto* association = dynamic_cast<QLMAssociation*>(m_newAssociation->GetEntity());
    if (association != nullptr)
    {
        association->SetDescription(m_description);
        association->SetTranslatedAttribute(m_copy);
        QLMRole* server = association->GetServerRole();
        if (!m_copy->IsPointer())
            server->SetAggregation(1);
        server->Rename(m_copy->GetName());
        RefreshWindowUnlocked(association);
    }
    return SetExecuted();
}

int CmdTranslateToAssociation::Unexecute()
{
    if (HasFailed() || m_macro == nullptr)
        return 0;
    m_macro->Unexecute();
    RefreshWindowUnlocked(GetEntity());
    return ClearExecuted();
}
