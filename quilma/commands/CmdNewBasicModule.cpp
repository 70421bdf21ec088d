/*
 * Runs two commands as one: the linking of the module itself and a nested use relation command
 * built during the first Execute. The constructor makes the module entity only, because the nested
 * command needs the module's symbol, which is looked up after LinkModule. Later runs and undos
 * reuse the nested object, and the destructor hands it to the garbage collector.
 */
#include "quilma/commands/CmdNewBasicModule.h"

#include "quilma/commands/CmdNewUseRelation.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"

CmdNewBasicModule::CmdNewBasicModule(IGraficDoc* document, int x, int y, int addShape)
    : CmdNewModule(document, x, y, addShape, FALSE)
{
    if (QLMComposedModule* parent = FindParent())
        SetEntity(new QLMBasicModule(parent->MakeDefaultModuleName(), CString(), parent));
}

CmdNewBasicModule::~CmdNewBasicModule()
{
    if (m_useRelation != nullptr)
        GarbageCollector::GetInstance()->Free(m_useRelation);
}

CmdNewUseRelation* CmdNewBasicModule::BuildDefaultUse()
{
    QLMProject* project = Project();
    ICommandApplication* application = GetCommandPorts().application;
    if (project == nullptr || application == nullptr)
        return nullptr;
    QLMProjectEntity* client = GetEntity();
    QLMProjectEntity* supplier = project->GetPredefinedTypesModule();
    if (supplier == nullptr || supplier == client)
        return nullptr;
    // GetCommonOwner may replace both pointers with the entities to be joined, so null and
    // equality are tested a second time before the symbols are looked up.
    GetCommonOwner(client, supplier);
    if (client == nullptr || supplier == nullptr || client == supplier)
        return nullptr;
    CObiectGrafic* clientSymbol = application->FindSymbol(client->GetId());
    CObiectGrafic* supplierSymbol = application->FindSymbol(supplier->GetId());
    IGraficDoc* document = clientSymbol != nullptr ? clientSymbol->GetDocument() : nullptr;
    if (document == nullptr || supplierSymbol == nullptr)
        return nullptr;
    return new CmdNewUseRelation(document, clientSymbol, supplierSymbol, nullptr, nullptr, 1);
}

int CmdNewBasicModule::Execute()
{
    if (HasFailed())
        return 0;
    LinkModule();
    // The flag drops even when no default use could be built, so a redo does not try again. The
    // layout is read here alone and must therefore be set before the first Execute.
    if (m_firstRun)
    {
        m_firstRun = 0;
        m_useRelation = BuildDefaultUse();
        if (m_useRelation != nullptr)
            m_useRelation->SetLayout(m_useLayout);
    }
    if (m_useRelation != nullptr)
        m_useRelation->Execute();
    Redraw();
    return SetExecuted();
}

int CmdNewBasicModule::Unexecute()
{
    if (HasFailed())
        return 0;
    UnlinkModule();
    Redraw();
    if (m_useRelation != nullptr)
        m_useRelation->Unexecute();
    return ClearExecuted();
}
