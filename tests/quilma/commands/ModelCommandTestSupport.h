#pragma once
// The fixture of the tests that run real commands on a real model: a project
// with "BasicTypes" (its "Undefined") and the module "Shop" with the class
// "Order", an open class diagram of "Shop" (template 1 of the fake
// application), every command port faked and a command manager.

#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/DiagramRegistration.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "tests/quilma/commands/FakeCommandPorts.h"
#include "tests/quilma/kernel/ModelTestSupport.h"

#include <memory>

class ModelCommandTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        QLMRegisterDiagramClasses();
        GraphicsOptions::Reset();
        CommandManager::ResetInstanceCount();
        ports.Install();
        manager = std::make_unique<CommandManager>(100);
        ports.shell.manager = manager.get();
        BuildShop();
        shop = Get<QLMBasicModule>(shopId);
        order = Get<QLMClass>(orderId);
        diagram = NewClassDiagram(shopId);
    }
    void TearDown() override
    {
        // Commands first (an undone creation frees what it made), then the
        // diagrams with their symbols, then the model.
        manager.reset();
        ports.application.templates.clear();
        diagrams.clear();
        FakeCommandPorts::Uninstall();
        CommandManager::ResetInstanceCount();
        GraphicsOptions::Reset();
        ModelTest::TearDown();
    }

    // A class diagram of the module, open in the fake application.
    CClassDiagDoc* NewClassDiagram(QLMKERNELID module)
    {
        diagrams.push_back(std::make_unique<CClassDiagDoc>());
        CClassDiagDoc* document = diagrams.back().get();
        document->CreateGraphicalInfo();
        document->SetElementId(module);
        document->SetModifiedFlag(FALSE);
        if (ports.application.templates.size() < 2)
            ports.application.templates.resize(2);
        ports.application.templates[1].push_back(document);
        return document;
    }
    // Whether the project's identifier map names the entity under its identifier.
    bool IsRegistered(QLMProjectEntity* entity)
    {
        return entity != nullptr && entity->GetId() != 0 && Project()->GetEntity(entity->GetId()) == entity;
    }
    static int Kind(const void* object) { return GarbageCollector::GetInstance()->GetKind(object); }

    FakeCommandPorts ports;
    std::unique_ptr<CommandManager> manager;
    std::vector<std::unique_ptr<CClassDiagDoc>> diagrams;
    QLMBasicModule* shop = nullptr;
    QLMClass* order = nullptr;
    CClassDiagDoc* diagram = nullptr;
};
