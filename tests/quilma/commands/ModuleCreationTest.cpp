// Module uses and module creation: refusals (with the message box of the
// use), a use already there, the reference counted once per run, and the
// default use of a new basic module.

#include "quilma/commands/CmdNewBasicModule.h"
#include "quilma/commands/CmdNewComposedModule.h"
#include "quilma/commands/CmdNewUseRelation.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

namespace
{

// Runs the commands that create modules and module uses through the command manager and checks the
// model, the diagrams, the output and the reference counts after execute, undo and redo. The
// fixture adds bank beside shop, and uses between the two land in the list that root keeps.
// Commands build their entity and symbol on construction, so tests take those pointers early and
// later compare them to prove that redo brings back the same objects. A refused command has to be
// freed by the test, while an accepted one lives in the manager's history until that is cleared.
class ModuleCreationTest : public ModelCommandTest
{
protected:
    // The base goes first because it provides the kernel used here. AddTopModule(0) is enough for
    // a module fetched as plain QLMModule; tests that need a composed one pass 1.
    void SetUp() override
    {
        ModelCommandTest::SetUp();
        bankId = kernel->AddTopModule(0);
        bank = Get<QLMModule>(bankId);
        root = Project()->GetRootModule();
    }
    // Lookup leaves its output alone when the key is absent, so the initial 0 makes a missing
    // entry read the same as no references.
    DWORD Count(QLMModule* client, QLMModule* server)
    {
        DWORD count = 0;
        client->GetReferenceCounts().Lookup(server->GetId(), count);
        return count;
    }
    // A module diagram of the module, open as template 0, with a box for each entity.
    CModuleDiagDoc* ModuleDiagram(QLMKERNELID module, std::vector<QLMKERNELID> boxes)
    {
        // The vector owns the document through a unique_ptr, so the raw pointer returned here and
        // the one in the template list stay valid when the vector grows.
        moduleDiagrams.push_back(std::make_unique<CModuleDiagDoc>());
        CModuleDiagDoc* document = moduleDiagrams.back().get();
        document->CreateGraphicalInfo();
        document->SetElementId(module);
        for (QLMKERNELID id : boxes)
        {
            auto* box = new CSimbol();
            box->SetEntityId(id);
            document->AddObject(box);
        }
        // This makes the document count as open. The default use of a new basic module depends on
        // the boxes in the owner's open diagram.
        ports.application.templates[0].push_back(document);
        return document;
    }
    // The manager goes first, while the diagrams and symbols its commands refer to still exist.
    // The raw pointers in the template list are then dropped before their documents are destroyed,
    // and the base is torn down last.
    void TearDown() override
    {
        manager.reset();
        ports.application.templates.clear();
        moduleDiagrams.clear();
        ModelCommandTest::TearDown();
    }

    QLMKERNELID bankId = 0;
    QLMModule* bank = nullptr;
    QLMComposedModule* root = nullptr;
    std::vector<std::unique_ptr<CModuleDiagDoc>> moduleDiagrams;
};

TEST_F(ModuleCreationTest, UseRefusalsShowTheirTextInAMessageBoxAndInTheOutputWindow)
{
    // The inner module sits inside a composed top module, one level below shop, so the two have
    // different owners and are not siblings.
    const QLMKERNELID innerId = kernel->AddSubModule(kernel->AddTopModule(1), 0);
    QLMModule* inner = Get<QLMModule>(innerId);
    // Visibility 0 is what turns bank into the implementation module that the first row expects to
    // be refused.
    bank->SetVisibility(0);
    struct Row
    {
        const char* name;
        QLMModule* client;
        QLMModule* supplier;
        std::string text;
        QLMKERNELID code;
    };
    // The last column is the entity the output line points at: the supplier in the first row, the
    // client in the second.
    const Row rows[] = {
        {"implementation supplier", shop, bank,
         "Module " + std::string(bank->GetName()) + " is an implementation module.", bankId},
        {"not siblings", inner, shop, "CmdSetDefaulUseRelation: need sibling modules.", innerId},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Both recordings are emptied per row, so the comparisons below demand exactly one box and
        // one line from this command.
        ports.output.lines.clear();
        ports.dialogs.boxes.clear();
        // Without a diagram or symbols the two modules are passed directly. A drawn use does the
        // reverse, passing symbols and null modules.
        auto* command = new CmdNewUseRelation(nullptr, nullptr, nullptr, row.client, row.supplier, 0);
        EXPECT_EQ(manager->Execute(command), 0);
        EXPECT_EQ(ports.dialogs.boxes, (std::vector<RecordingDialogs::Box>{{row.text, MB_OK}}));
        EXPECT_EQ(ports.output.lines, (std::vector<OutputLine>{{"error", row.text, 0, row.code}}));
        // A refused command does not enter the history, so the test still has to dispose of it.
        GarbageCollector::GetInstance()->Free(command);
    }
    EXPECT_EQ(root->GetModuleUses().GetSize(), 0);
}

// The count must go 1, 0, 1 in every round. A redo that forgot to count would leave 0, and an undo
// that forgot to take back would leave 2 after the next redo.
TEST_F(ModuleCreationTest, EachRunOfAUseCountsOneReferenceAndEachUndoTakesItBack)
{
    auto* command = new CmdNewUseRelation(nullptr, nullptr, nullptr, shop, bank, 0);
    ASSERT_TRUE(manager->Execute(command));
    auto* use = static_cast<QLMModuleUse*>(command->GetEntity());
    EXPECT_TRUE(IsRegistered(use));
    EXPECT_EQ(use->GetSource(), shop);
    EXPECT_EQ(use->GetTarget(), bank);
    EXPECT_EQ(Count(shop, bank), 1u);
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Count(shop, bank), 0u);
        EXPECT_EQ(root->GetModuleUses().GetSize(), 0);
        // Undo also unregisters the use, but the command keeps the object for the next redo.
        EXPECT_FALSE(IsRegistered(use));
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Count(shop, bank), 1u);
        EXPECT_EQ(root->GetModuleUses().GetSize(), 1);
    }
    // The same use again: nothing is made, the command succeeds and is kept.
    auto* again = new CmdNewUseRelation(nullptr, nullptr, nullptr, shop, bank, 0);
    // The duplicate is detected on construction, before Execute, which is why there is no entity
    // to ask for.
    EXPECT_TRUE(again->IsAlreadyPresent());
    EXPECT_EQ(again->GetEntity(), nullptr);
    ASSERT_TRUE(manager->Execute(again));
    EXPECT_EQ(again->IsExecuted(), 0);
    // One entry is the first use, left redone by the loop, and the other is this command, kept
    // although it did nothing.
    EXPECT_EQ(manager->GetUndoCount(), 2);
    EXPECT_EQ(Count(shop, bank), 1u);
    EXPECT_EQ(root->GetModuleUses().GetSize(), 1);
}

TEST_F(ModuleCreationTest, ADrawnUseJoinsBothModuleSymbolsAcrossUndoAndRedoAndAnUndoneOneFreesItsLine)
{
    // The diagram starts empty because this test needs real COMTModule symbols, which keep a list
    // of attached lines, instead of the plain boxes of the helper.
    CModuleDiagDoc* rootDiagram = ModuleDiagram(root->GetId(), {});
    auto* shopBox = new COMTModule(FALSE);
    shopBox->SetEntityId(shopId);
    rootDiagram->AddObject(shopBox);
    auto* bankBox = new COMTModule(FALSE);
    bankBox->SetEntityId(bankId);
    rootDiagram->AddObject(bankBox);
    const std::vector<CRelatieGrafica*> none;

    // The modules are null here, so the command has to find client and supplier through the entity
    // identifiers of the two symbols.
    auto* command = new CmdNewUseRelation(rootDiagram, shopBox, bankBox, nullptr, nullptr, 1);
    auto* line = dynamic_cast<COMTUse*>(command->GetGraphicObject());
    ASSERT_NE(line, nullptr);
    QLMProjectEntity* use = command->GetEntity();
    ASSERT_TRUE(manager->Execute(command));
    const std::vector<CRelatieGrafica*> joined{line};
    EXPECT_EQ(line->GetEntityId(), use->GetId());
    // The vertex is remembered so that the loop can tell a line put back whole from one whose
    // vertex was rebuilt.
    CVarf* vertex = line->GetControlVertex();
    EXPECT_NE(vertex, nullptr);
    EXPECT_EQ(rootDiagram->GetObjectArray().back(), line);
    EXPECT_EQ(shopBox->GetLines(), joined);
    EXPECT_EQ(bankBox->GetLines(), joined);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(rootDiagram->IndexOf(line), -1);
        EXPECT_EQ(shopBox->GetLines(), none);
        EXPECT_EQ(bankBox->GetLines(), none);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(command->GetGraphicObject(), line);
        EXPECT_EQ(line->GetControlVertex(), vertex);
        EXPECT_EQ(rootDiagram->GetObjectArray().back(), line);
        EXPECT_EQ(shopBox->GetLines(), joined);
        EXPECT_EQ(bankBox->GetLines(), joined);
    }
    // The history is cleared while the command is undone. Neither model nor diagram holds the use
    // or the line then, so destroying the command must release both.
    ASSERT_TRUE(manager->Undo());
    manager->Clear();
    EXPECT_EQ(Kind(use), GarbageCollector::kindReleased);
    EXPECT_EQ(Kind(line), GarbageCollector::kindReleased);
    EXPECT_EQ(shopBox->GetLines(), none);
}

TEST_F(ModuleCreationTest, ModulesAreNamedAfterTheirSiblingsAndComeBackUnderTheSameIdentifier)
{
    CModuleDiagDoc* rootDiagram = ModuleDiagram(root->GetId(), {});
    auto* composed = new CmdNewComposedModule(rootDiagram, 10, -10, 0);
    // The name is the parent's first free "Module" number.
    EXPECT_EQ(composed->GetEntity()->GetName(), root->MakeDefaultModuleName());
    // The name had to be compared before this run: once the module belongs to root its number is
    // taken, and root would offer another name.
    ASSERT_TRUE(manager->Execute(composed));
    QLMProjectEntity* module = composed->GetEntity();
    const QLMKERNELID id = module->GetId();
    EXPECT_TRUE(module->IsA("QLMComposedModule"));
    EXPECT_EQ(module->GetOwner(), root);
    RecordingView view;
    // A view registered under the module's identifier stands for its open window, so undo has
    // something to hide.
    ports.shell.views[id] = &view;
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Project()->GetEntity(id), nullptr);
    // Undo hides the window of the vanished module and moves on to the next MDI window once.
    EXPECT_EQ(ports.frame.shown, (std::vector<RecordingFrame::Show>{{&view, SW_HIDE}}));
    EXPECT_EQ(ports.frame.mdiNext, 1);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(module->GetId(), id);
    EXPECT_EQ(Project()->GetEntity(id), module);
    EXPECT_EQ(composed->GetDescription(), CString("add composed module"));
}

TEST_F(ModuleCreationTest, ANewBasicModuleUsesThePredefinedTypesWhenBothSymbolsAreDrawn)
{
    // A new module inside a composed module: the use goes from the composed
    // module (its side below the common owner) to "BasicTypes".
    const QLMKERNELID systemId = kernel->AddTopModule(1);
    auto* system = Get<QLMComposedModule>(systemId);
    CModuleDiagDoc* systemDiagram = ModuleDiagram(systemId, {});
    // Root's diagram shows both ends of the future use, which is the condition for making it. The
    // new module itself is not drawn, as the last argument below is 0.
    ModuleDiagram(root->GetId(), {systemId, basicTypesId});
    auto* command = new CmdNewBasicModule(systemDiagram, 0, 0, 0);
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_EQ(command->GetEntity()->GetOwner(), system);
    CmdNewUseRelation* use = command->GetUseRelationCommand();
    ASSERT_NE(use, nullptr);
    ASSERT_EQ(root->GetModuleUses().GetSize(), 1);
    // The new module lies inside system while BasicTypes lies under root, so system stands in as
    // the sibling that is the client.
    EXPECT_EQ(root->GetModuleUses()[0]->GetSource(), system);
    EXPECT_EQ(root->GetModuleUses()[0]->GetTarget()->GetId(), basicTypesId);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(root->GetModuleUses().GetSize(), 0);
    ASSERT_TRUE(manager->Redo());
    // Redo runs the same nested command again instead of building a second one, so there is still
    // one use and one reference.
    EXPECT_EQ(command->GetUseRelationCommand(), use);
    EXPECT_EQ(root->GetModuleUses().GetSize(), 1);
    EXPECT_EQ(Count(system, Get<QLMModule>(basicTypesId)), 1u);
}

TEST_F(ModuleCreationTest, WithoutBothSymbolsANewBasicModuleGetsNoDefaultUse)
{
    // Only BasicTypes has a box, and the new module is created undrawn, so one end of the use is
    // missing.
    CModuleDiagDoc* rootDiagram = ModuleDiagram(root->GetId(), {basicTypesId});
    auto* command = new CmdNewBasicModule(rootDiagram, 0, 0, 0);
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_EQ(command->GetUseRelationCommand(), nullptr);
    EXPECT_EQ(root->GetModuleUses().GetSize(), 0);
    // Undo and redo must also work when there is no nested use command to carry along.
    ASSERT_TRUE(manager->Undo());
    ASSERT_TRUE(manager->Redo());
}

TEST_F(ModuleCreationTest, ADrawnModuleKeepsItsSymbolAcrossUndoAndRedoAndAnUndoneOneFreesIt)
{
    CModuleDiagDoc* rootDiagram = ModuleDiagram(root->GetId(), {});
    struct Row
    {
        const char* name;
        bool composed;
    };
    const Row rows[] = {{"basic", false}, {"composed", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The casts give both branches of the conditional one common pointer type, which the two
        // unrelated derived pointers lack.
        CmdNew* command = row.composed
                              ? static_cast<CmdNew*>(new CmdNewComposedModule(rootDiagram, 120, -80, 1))
                              : static_cast<CmdNew*>(new CmdNewBasicModule(rootDiagram, 120, -80, 1));
        auto* symbol = dynamic_cast<COMTModule*>(command->GetGraphicObject());
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->IsComposed(), row.composed ? TRUE : FALSE);
        QLMProjectEntity* module = command->GetEntity();
        ASSERT_TRUE(manager->Execute(command));
        const QLMKERNELID id = module->GetId();
        EXPECT_EQ(symbol->GetEntityId(), id);
        EXPECT_EQ(rootDiagram->GetObjectArray().back(), symbol);
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(rootDiagram->IndexOf(symbol), -1);
        EXPECT_EQ(Project()->GetEntity(id), nullptr);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(command->GetGraphicObject(), symbol);
        EXPECT_EQ(rootDiagram->GetObjectArray().back(), symbol);
        EXPECT_EQ(symbol->GetEntityId(), id);
        EXPECT_EQ(Project()->GetEntity(id), module);
        // Ending each row undone with an empty history frees this row's module and symbol and lets
        // the next row start from an empty diagram.
        ASSERT_TRUE(manager->Undo());
        manager->Clear();
        EXPECT_EQ(Kind(module), GarbageCollector::kindReleased);
        EXPECT_EQ(Kind(symbol), GarbageCollector::kindReleased);
    }
}

} // namespace
