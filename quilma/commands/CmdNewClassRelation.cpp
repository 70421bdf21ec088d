/*
 * Supplies the steps that a relation command between two classes calls from its Execute and
 * Unexecute. The line is attached first, then its decorations are created, then the label is
 * attached, because the label is read from the line. Snapshots of the project's module uses, taken
 * around the first count, let undo and redo switch between two fixed states.
 */
#include "quilma/commands/CmdNewClassRelation.h"

#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"

CmdNewClassRelation::CmdNewClassRelation(IGraficDoc* document, CNod* clientSymbol, CNod* supplierSymbol,
                                         QLMInheritableType* client, QLMInheritableType* supplier, int addShape)
    : CmdNew(document, addShape), m_supplierSymbol(supplierSymbol), m_clientSymbol(clientSymbol),
      m_supplier(supplier), m_client(client)
{
    // The symbols win over the entities passed in. A null symbol, or one whose entity is not an
    // inheritable type, gives a null entity, which the derived command has to test for.
    if (addShape)
    {
        m_client = EntityOf(clientSymbol);
        m_supplier = EntityOf(supplierSymbol);
    }
}

QLMInheritableType* CmdNewClassRelation::EntityOf(CNod* symbol)
{
    QLMProject* project = Project();
    if (symbol == nullptr || project == nullptr)
        return nullptr;
    return dynamic_cast<QLMInheritableType*>(project->GetEntity(symbol->GetEntityId()));
}

void CmdNewClassRelation::AcquireModuleUse()
{
    if (m_usesCounted)
    {
        // Redo: the very use of the first run, with its counts.
        m_usesAfter.PutBackMissing();
        // With the old use back in place, this call can find it instead of making a second one;
        // Restore then sets the counts of the first run.
        GetOrCreateModuleUse(m_client->GetOwner(), m_supplier->GetOwner());
        m_usesAfter.Restore();
        return;
    }
    m_usesBefore = ModuleUseState::Capture();
    QLMModuleUse* use = GetOrCreateModuleUse(m_client->GetOwner(), m_supplier->GetOwner());
    m_usesAfter = ModuleUseState::Capture();
    m_usesCounted = true;
    // An identifier of 0 marks a use that was just created. It is registered once, and the second
    // capture replaces the snapshot taken before registration.
    if (use == nullptr || use->GetId() != 0)
        return;
    Register(use);
    m_usesAfter = ModuleUseState::Capture();
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
        application->ShowModuleUseOnDiagram(use);
}

void CmdNewClassRelation::ReleaseModuleUse()
{
    QLMProjectEntity* client = m_client->GetOwner();
    QLMProjectEntity* supplier = m_supplier->GetOwner();
    if (client == nullptr || supplier == nullptr || client == supplier)
        return;
    GetCommonOwner(client, supplier);
    auto* clientModule = dynamic_cast<QLMModule*>(client);
    auto* supplierModule = dynamic_cast<QLMModule*>(supplier);
    if (clientModule != nullptr && supplierModule != nullptr && clientModule != supplierModule)
        clientModule->ReleaseReference(supplierModule->GetId());
    // Restoring after the release gives the snapshot the last word: a use with 2 references before
    // the first Execute and 3 after it goes back to 2.
    if (m_usesCounted)
        m_usesBefore.Restore();
}

void CmdNewClassRelation::AttachLine(CRelatieGrafica* line)
{
    if (line == nullptr || m_document == nullptr)
        return;
    if (m_supplierSymbol != nullptr)
        m_supplierSymbol->AddLine(line);
    // A relation from a class to itself has one symbol for both ends, which gets the line once.
    if (m_clientSymbol != nullptr && m_clientSymbol != m_supplierSymbol)
        m_clientSymbol->AddLine(line);
    m_document->AddObject(line);
}

void CmdNewClassRelation::DetachLine(CRelatieGrafica* line)
{
    if (line == nullptr || m_document == nullptr)
        return;
    if (m_supplierSymbol != nullptr)
        m_supplierSymbol->RemoveLine(line);
    if (m_clientSymbol != nullptr && m_clientSymbol != m_supplierSymbol)
        m_clientSymbol->RemoveLine(line);
    if (CRelText* label = line->GetLabel())
        m_document->RemoveObject(label);
    m_document->RemoveObject(line);
}

void CmdNewClassRelation::AttachLabel(CRelatieGrafica* line)
{
    if (line == nullptr || m_document == nullptr)
        return;
    if (CRelText* label = line->GetLabel())
        m_document->AddObject(label);
}
