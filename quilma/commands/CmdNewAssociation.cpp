/*
 * Checks in the constructor whether the two classes may be associated, builds the association
 * there, and links it in Execute to both classes, their roles, the client's module and, with add
 * shape, the diagram. Unexecute takes the association out of the classes, module, registry and
 * diagram but does not reset its ends, roles or names. The module use acquired by each run is
 * released by its undo.
 */
#include "quilma/commands/CmdNewAssociation.h"

#include "quilma/graphics/COMTAssociation.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMRole.h"

CmdNewAssociation::CmdNewAssociation(IGraficDoc* document, CNod* clientSymbol, CNod* supplierSymbol,
                                     QLMInheritableType* client, QLMInheritableType* supplier, int addShape)
    : CmdNewClassRelation(document, clientSymbol, supplierSymbol, client, supplier, addShape)
{
    // The line is made before the checks, so a refused command may hold a symbol without an
    // entity; it never executes, and the symbol is freed with the command.
    if (addShape && clientSymbol != nullptr && supplierSymbol != nullptr)
        SetGraphicObject(new COMTAssociation(clientSymbol, supplierSymbol));
    if (m_client == nullptr || m_supplier == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    if (!m_client->CanBeClientOf(m_supplier))
    {
        SetErrorCode(int(m_client->GetId()));
        SetError("Simple class cannot be client for a template or partial instantiated class.");
        return;
    }
    if (m_client->IsA("QLMInstantiatedClass"))
    {
        SetErrorCode(int(m_client->GetId()));
        SetError("Instantiated class can not be used as client!");
        return;
    }
    SetEntity(new QLMAssociation(CString(), CString(), m_client->GetOwner()));
}

int CmdNewAssociation::Execute()
{
    if (HasFailed())
        return 0;
    auto* association = static_cast<QLMAssociation*>(GetEntity());
    association->SetSource(m_client);
    association->SetTarget(m_supplier);
    QLMRole* server = association->GetServerRole();
    QLMRole* client = association->GetClientRole();
    // For an association from Order to Customer the server role has role class Order, type
    // Customer and a name that Order makes from "Customer"; the client role is the mirror image.
    server->SetRoleClass(m_client);
    server->SetType(m_supplier);
    client->SetRoleClass(m_supplier);
    client->SetType(m_client);
    server->SetName(m_client->MakeMemberName(m_supplier->GetName()));
    CString clientName = m_supplier->MakeMemberName(m_client->GetName());
    // If both names come out as "item", the client role becomes "item_1". Role names are worked
    // out again on each run, unlike the association's own name.
    if (clientName == server->GetName())
        clientName += "_1";
    client->SetName(clientName);
    association->BindFormalArguments();
    m_client->AddRelation(association);
    // An association of a class with itself stands once in that class's list, so Unexecute removes
    // it once too.
    if (m_supplier != m_client)
        m_supplier->AddRelation(association);
    if (auto* module = dynamic_cast<QLMBasicModule*>(m_client->GetOwner()))
        module->AddTypeRelation(association);
    m_client->NotifyDescendants();
    // Named on the first run only: a redo keeps the name (the relation
    // itself would otherwise make its own default name look taken).
    if (association->GetName().IsEmpty())
        association->Rename(association->MakeDefaultName());
    Register(association);
    if (m_addShape)
        if (auto* line = dynamic_cast<CRelatieGrafica*>(GetGraphicObject()))
        {
            AttachLine(line);
            line->SetEntityId(association->GetId());
            line->CreateDecorations();
            AttachLabel(line);
        }
    AcquireModuleUse();
    Redraw();
    return SetExecuted();
}

int CmdNewAssociation::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* association = static_cast<QLMAssociation*>(GetEntity());
    m_client->RemoveRelation(association);
    if (m_supplier != m_client)
        m_supplier->RemoveRelation(association);
    // The module is found through the client's owner, as in Execute, so that owner must not change
    // between the two.
    if (auto* module = dynamic_cast<QLMBasicModule*>(m_client->GetOwner()))
        module->RemoveTypeRelation(association);
    Unregister(association);
    if (m_addShape)
        DetachLine(dynamic_cast<CRelatieGrafica*>(GetGraphicObject()));
    ReleaseModuleUse();
    m_client->NotifyDescendants();
    Redraw();
    return ClearExecuted();
}
