/*
 * Checks an inheritance completely while the command is constructed and creates the entity only if
 * every test passes, so Execute can rely on both classes and on the entity. Execute ties the
 * relation to both ends and to the client's module, then names, registers and draws it and counts
 * the module use; Unexecute takes these steps back. Both also pass the changed hierarchy on to the
 * client's descendants and the modules.
 */
#include "quilma/commands/CmdNewInheritance.h"

#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMProject.h"

#include <memory>

CmdNewInheritance::CmdNewInheritance(IGraficDoc* document, CNod* subclassSymbol, CNod* superclassSymbol,
                                     QLMInheritableType* client, QLMInheritableType* supplier, int addShape)
    : CmdNewClassRelation(document, subclassSymbol, superclassSymbol, client, supplier, addShape)
{
    if (addShape && subclassSymbol != nullptr && superclassSymbol != nullptr)
        SetGraphicObject(new COMTGeneralization(subclassSymbol, superclassSymbol));
    if (m_client == nullptr || m_supplier == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    // The refusals below report the client's identifier as their error code.
    const int code = int(m_client->GetId());
    if (m_client->IsA("QLMInstantiatedClass"))
    {
        SetErrorCode(code);
        SetError("Instantiated class can not be used in inheritance as client!");
        return;
    }
    QLMRelationArray& relations = m_client->GetRelations();
    for (int i = 0; i < relations.GetSize(); ++i)
        // Only the client's own inheritances repeat: a class's subclass
        // inheritance (its target the class) is no reason to call an
        // inheritance from the class to itself repeated.
        if (relations[i] != nullptr && relations[i]->GetClassName() == "QLMInheritance" &&
            relations[i]->GetSource() == m_client && relations[i]->GetTarget() == m_supplier)
        {
            SetErrorCode(code);
            SetError("Repeated inheritance is not allowed!");
            return;
        }
    // The list includes the supplier itself, so a class drawn as its own superclass is refused
    // here too. If B already inherits from A, drawing A below B finds A among B's ancestors and
    // fails. The returned array belongs to this constructor, which frees it through the
    // unique_ptr.
    std::unique_ptr<QLMInheritableTypeArray> ancestors(m_supplier->GetSelfAndAncestors());
    for (int i = 0; ancestors != nullptr && i < ancestors->GetSize(); ++i)
        if ((*ancestors)[i] == m_client)
        {
            SetErrorCode(code);
            SetError("Cyclic inheritance is not allowed!");
            return;
        }
    if (!m_client->CanBeClientOf(m_supplier))
    {
        SetErrorCode(code);
        SetError("Simple class cannot be client for a template or partial instantiated class.");
        return;
    }
    SetEntity(new QLMInheritance(CString(), CString(), m_client->GetOwner()));
}

int CmdNewInheritance::Execute()
{
    if (HasFailed())
        return 0;
    auto* inheritance = static_cast<QLMInheritance*>(GetEntity());
    inheritance->SetSource(m_client);
    inheritance->SetTarget(m_supplier);
    // Takes no arguments, so source and target have to be set on the relation before this call.
    inheritance->BindFormalArguments();
    m_client->AddRelation(inheritance);
    m_supplier->AddRelation(inheritance);
    if (auto* module = dynamic_cast<QLMBasicModule*>(m_client->GetOwner()))
        module->AddTypeRelation(inheritance);
    // Follows the insertion into both relation lists, so that descendants meet the new superclass.
    m_client->NotifyDescendants();
    m_client->InvalidateAncestorLabels();
    UpdateModules();
    // Named on the first run only: a redo keeps the name (the relation
    // itself would otherwise make its own default name look taken).
    if (inheritance->GetName().IsEmpty())
        inheritance->Rename(inheritance->MakeDefaultName());
    Register(inheritance);
    if (m_addShape)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(GetGraphicObject()))
        {
            AttachLine(line);
            CRelationGraphicalInfo* settings = m_document != nullptr ? m_document->GetInheritanceInfo() : nullptr;
            auto* lineInfo = dynamic_cast<CRelationGraphicalInfo*>(line->GetGraphicalInfo());
            if (settings != nullptr && lineInfo != nullptr)
            {
                settings->SetChangeCode(0);
                lineInfo->CopyFrom(settings);
            }
            // The identifier needs the Register call above. The decorations come after the copied
            // settings and before AttachLabel, which adds only a label the line already has.
            line->SetEntityId(inheritance->GetId());
            line->CreateDecorations();
            AttachLabel(line);
        }
    AcquireModuleUse();
    Redraw();
    return SetExecuted();
}

int CmdNewInheritance::Unexecute()
{
    ASSERT(!HasFailed());
    if (HasFailed())
        return 0;
    auto* inheritance = static_cast<QLMInheritance*>(GetEntity());
    m_client->RemoveRelation(inheritance);
    m_supplier->RemoveRelation(inheritance);
    if (auto* module = dynamic_cast<QLMBasicModule*>(m_client->GetOwner()))
        module->RemoveTypeRelation(inheritance);
    Unregister(inheritance);
    // DetachLine returns at once for a null line, so the result of the cast needs no test here.
    if (m_addShape)
        DetachLine(dynamic_cast<CRelatieGrafica*>(GetGraphicObject()));
    ReleaseModuleUse();
    // Repeated after the removal, so that descendants and labels no longer reflect the former
    // superclass.
    m_client->NotifyDescendants();
    m_client->InvalidateAncestorLabels();
    UpdateModules();
    Redraw();
    return ClearExecuted();
}

// Does nothing for a client without a project. It is called once the relation has been added or
// removed, because the update starts from the client as it then stands.
void CmdNewInheritance::UpdateModules()
{
    if (QLMProject* project = m_client->GetProject())
        project->UpdateModulesBelow(m_client);
}
