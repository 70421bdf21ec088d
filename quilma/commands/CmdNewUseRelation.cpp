/*
 * Makes one module use another and, on a diagram, draws the use as a line between their symbols.
 * The constructor finds the modules, checks that the use is allowed and builds the relation and
 * the line; Execute connects them and Unexecute takes them out. A use that already exists is no
 * failure: the command then changes nothing and has no entity. The line is laid out once, and its
 * geometry is kept in m_route for the redo.
 */
#include "quilma/commands/CmdNewUseRelation.h"

#include "framework/ui/UiTypes.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"

CmdNewUseRelation::CmdNewUseRelation(IGraficDoc* document, CObiectGrafic* clientSymbol,
                                     CObiectGrafic* supplierSymbol, QLMModule* client, QLMModule* supplier,
                                     int addShape)
    : CmdNew(document, addShape), m_supplierSymbol(supplierSymbol), m_clientSymbol(clientSymbol),
      m_supplier(supplier), m_client(client)
{
    // With add shape the modules are looked up from the symbols, and the client and supplier
    // arguments are replaced. A missing symbol, or one that stands for no module, gives null and
    // fails the test below.
    if (addShape)
    {
        QLMProject* project = Project();
        m_client = project != nullptr && clientSymbol != nullptr
                       ? dynamic_cast<QLMModule*>(project->GetEntity(clientSymbol->GetEntityId()))
                       : nullptr;
        m_supplier = project != nullptr && supplierSymbol != nullptr
                         ? dynamic_cast<QLMModule*>(project->GetEntity(supplierSymbol->GetEntityId()))
                         : nullptr;
    }
    if (m_client == nullptr || m_supplier == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    if (m_supplier->GetVisibility() == 0)
    {
        // The error code is the identifier of the module the message is about: the supplier here,
        // the client in the sibling test.
        SetErrorCode(int(m_supplier->GetId()));
        SetError("Module " + m_supplier->GetName() + " is an implementation module.");
        return;
    }
    auto* owner = dynamic_cast<QLMComposedModule*>(m_client->GetOwner());
    // The use is listed in the common parent, so both modules need the same owner and it must be a
    // composed module.
    if (owner == nullptr || m_client->GetOwner() != m_supplier->GetOwner())
    {
        SetErrorCode(int(m_client->GetId()));
        SetError("CmdSetDefaulUseRelation: need sibling modules.");
        return;
    }
    CArray<QLMModuleUse*, QLMModuleUse*>& uses = owner->GetModuleUses();
    // Direction counts: when A already uses B, a new use of A by B is still made.
    for (int i = 0; i < uses.GetSize(); ++i)
        if (uses[i]->GetSource() == m_client && uses[i]->GetTarget() == m_supplier)
        {
            // No entity and no error are set, so Execute and Unexecute must test this flag before
            // they touch the entity.
            m_alreadyPresent = 1;
            return;
        }
    // The use's line joins the two module symbols (only nodes carry lines).
    auto* clientNode = dynamic_cast<CNod*>(m_clientSymbol);
    auto* supplierNode = dynamic_cast<CNod*>(m_supplierSymbol);
    if (addShape && document != nullptr && clientNode != nullptr && supplierNode != nullptr)
        SetGraphicObject(new COMTUse(clientNode, supplierNode, TRUE));
    SetEntity(new QLMModuleUse(CString(), CString(), owner));
}

CmdNewUseRelation::~CmdNewUseRelation()
{
    // The saved route is never given to the document; it belongs to this command and goes with it,
    // executed or not.
    if (m_route != nullptr)
        GarbageCollector::GetInstance()->Free(m_route);
}

void CmdNewUseRelation::RedrawViews()
{
    if (GetUpdateViews())
        RedrawDocument();
}

int CmdNewUseRelation::Execute()
{
    if (m_alreadyPresent)
        return 1;
    if (HasFailed())
    {
        if (ICommandDialogs* dialogs = GetCommandPorts().dialogs)
            dialogs->MessageBox(GetErrorText(), MB_OK);
        return 0;
    }
    auto* use = static_cast<QLMModuleUse*>(GetEntity());
    auto* owner = static_cast<QLMComposedModule*>(m_client->GetOwner());
    use->SetSource(m_client);
    use->SetTarget(m_supplier);
    m_client->AddRelation(use);
    m_supplier->AddRelation(use);
    owner->AddModuleUse(use);
    m_client->AddReference(m_supplier->GetId());
    // Named on the first run only: a redo keeps the name (the relation
    // itself would otherwise make its own default name look taken).
    if (use->GetName().IsEmpty())
        use->Rename(use->MakeDefaultName());
    Register(use);
    if (auto* line = dynamic_cast<COMTUse*>(GetGraphicObject()); line != nullptr && m_document != nullptr)
    {
        line->SetEntityId(use->GetId());
        // These casts hold because the constructor makes the line only when both symbols are
        // nodes.
        static_cast<CNod*>(m_clientSymbol)->AddLine(line);
        static_cast<CNod*>(m_supplierSymbol)->AddLine(line);
        m_document->AddObject(line);
        // Its control vertex, made and placed once.
        line->CreateDecorations();
        // A redo copies the saved geometry and does not call the layout again. On the first run
        // m_layout, when set, shapes the line and the result is saved.
        if (m_route != nullptr)
            line->CopyGeometry(m_route);
        else if (m_layout)
        {
            m_layout(*line);
            m_route = new CRelatieGraficaCompusa;
            // If the copy fails, m_route goes back to null, so the next redo runs the layout once
            // more.
            if (!m_route->CopyGeometry(line))
            {
                GarbageCollector::GetInstance()->Free(m_route);
                m_route = nullptr;
            }
        }
    }
    RedrawViews();
    return SetExecuted();
}

int CmdNewUseRelation::Unexecute()
{
    // In both cases Execute changed nothing, so there is nothing to take back.
    if (m_alreadyPresent || HasFailed())
        return 1;
    auto* use = static_cast<QLMModuleUse*>(GetEntity());
    auto* owner = static_cast<QLMComposedModule*>(m_client->GetOwner());
    m_client->RemoveRelation(use);
    m_supplier->RemoveRelation(use);
    owner->RemoveModuleUse(use);
    Unregister(use);
    if (auto* line = dynamic_cast<COMTUse*>(GetGraphicObject()); line != nullptr && m_document != nullptr)
    {
        // The line leaves both nodes before it leaves the document. It is not freed, as a redo
        // adds the same line again.
        static_cast<CNod*>(m_clientSymbol)->RemoveLine(line);
        static_cast<CNod*>(m_supplierSymbol)->RemoveLine(line);
        m_document->RemoveObject(line);
    }
    // The reference Execute counted goes too, directly (no use-quitting
    // command), so that each redo counts it once again instead of inflating it.
    m_client->DecrementReference(m_supplier->GetId());
    RedrawViews();
    return ClearExecuted();
}
