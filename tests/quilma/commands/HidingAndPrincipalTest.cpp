// Hiding a class or a module records its consequences once and replays them
// on redo; the principal class box moves the class between modules and back.

#include "ChangeTestSupport.h"

#include "quilma/commands/CmdChgClass.h"
#include "quilma/commands/CmdChgModule.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdSetPrincipal.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/commands/HidingSteps.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/graphics/COMTClass.h"

// These tests run the visibility and principal box commands through the manager and compare byte
// snapshots of the project taken before and after each step. The fixture offers two diagrams, one
// per module, as the open documents, and each test places the boxes it needs in them. The hiding
// tests install callbacks in HidingSteps that count their calls or supply a deletion command. Undo
// has to give back the earlier state and redo the later one, while the counters show that the
// consequences were worked out during the first execution alone.
class HidingTest : public ChangeTest
{
protected:
    // The base set-up comes first, since the module ids and the ports used here belong to it. The
    // element ids tie each diagram to its module.
    void SetUp() override
    {
        ChangeTest::SetUp();
        for (CClassDiagDoc* document : {&shopDiagram, &storeDiagram})
            document->CreateGraphicalInfo();
        shopDiagram.SetElementId(shopId);
        storeDiagram.SetElementId(storeId);
        ports.application.templates = {{}, {&shopDiagram, &storeDiagram}};
    }
    void TearDown() override
    {
        // The installed steps outlive a test, and their lambdas refer to its local variables, so
        // an empty set replaces them. The template lists hold the addresses of the fixture's
        // diagrams and are emptied for the same reason.
        HidingSteps::Install({});
        ports.application.templates.clear();
        ChangeTest::TearDown();
    }
    // A class box of the entity placed in the document.
    COMTClass* Box(CClassDiagDoc& document, QLMKERNELID id, BOOL own)
    {
        // The own flag separates the principal box (TRUE) from a mere reference to the class
        // (FALSE). A box taken out of its document again has to be deleted by the test.
        auto* box = new COMTClass(10, -10);
        box->SetEntityId(id);
        box->SetOwn(own);
        document.AddObject(box);
        return box;
    }

    CClassDiagDoc shopDiagram;
    CClassDiagDoc storeDiagram;
    RecordingView view;
    CommandLog log;
};

TEST_F(HidingTest, AClassThatIsHiddenRecordsTheLineDeletionsOnceAndRedoReplaysThem)
{
    const QLMKERNELID linkId = kernel->AddAssociation(depotId, orderId).first;
    ASSERT_NE(linkId, 0u);
    // A class box carrying the association's id plays the line here: the lookup goes by entity id,
    // so no real line symbol is needed.
    COMTClass* line = Box(storeDiagram, linkId, TRUE);
    int built = 0;
    std::vector<std::string> hidden;
    HidingSteps::Steps steps;
    steps.deleteSelection = [&](IGraficDoc* document, IGraficView*)
    {
        ++built;
        EXPECT_EQ(document, &storeDiagram);
        // The line must already be selected when the deletion is asked for, because the step
        // receives only the document and its view and has to read the selection from there.
        EXPECT_EQ(storeDiagram.GetSelectionList(), std::vector<CObiectGrafic*>{line});
        return new FakeCommand(log, "delete");
    };
    steps.classHidden = [&](QLMProject*, QLMClass* cls) { hidden.push_back(cls->GetName().GetString()); };
    steps.resolveFutureTypes = [&](QLMProject*) { hidden.push_back("resolve"); };
    HidingSteps::Install(steps);

    const std::vector<BYTE> before = Store();
    ASSERT_TRUE(manager->Execute(new CmdChgClass(Order(), 4, 0)));
    EXPECT_EQ(Order()->GetInterface(), 0);
    EXPECT_EQ(built, 1);
    ASSERT_EQ(ports.output.lines.size(), 1u);
    EXPECT_EQ(ports.output.lines[0].text,
              std::string(Get<QLMAssociation>(linkId)->GetName().GetString()) +
                  " was removed due to the change of visibility property in class Order");
    EXPECT_EQ(ports.output.lines[0].code, 1);
    // The message points to Depot, the class the association starts from, although its text names
    // the hidden class Order.
    EXPECT_EQ(ports.output.lines[0].id, depotId);
    const std::vector<BYTE> after = Store();
    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(Store() == before);
    ASSERT_TRUE(manager->Redo());
    EXPECT_TRUE(Store() == after);
    EXPECT_EQ(built, 1);
    // The one recorded deletion ran, was undone and ran again. With built still at 1, redo cannot
    // have asked for a second one.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"delete+", "delete-", "delete+"}));
    EXPECT_EQ(hidden, (std::vector<std::string>{"Order", "resolve", "Order"}));
    // Making it an interface class again records and removes nothing.
    ASSERT_TRUE(manager->Execute(new CmdChgClass(Order(), 4, 1)));
    EXPECT_EQ(built, 1);
    EXPECT_EQ(log.calls.size(), 3u);
}

TEST_F(HidingTest, AModuleThatIsHiddenRecordsWhatTheModelHandsOverAndRedoReplaysIt)
{
    int hidings = 0;
    HidingSteps::Steps steps;
    steps.moduleHidden = [&](QLMModule*)
    {
        ++hidings;
        // Recording is on while the model reports the hiding, so the command handed over next goes
        // into the macro and does not become a history entry of its own.
        EXPECT_TRUE(manager->IsRecording());
        manager->Execute(new FakeCommand(log, "quit"));
    };
    HidingSteps::Install(steps);
    const std::vector<BYTE> before = Store();
    ASSERT_TRUE(manager->Execute(new CmdChgModule(Get<QLMModule>(storeId), 30, 0, manager.get())));
    EXPECT_FALSE(manager->IsRecording());
    EXPECT_EQ(Get<QLMModule>(storeId)->GetVisibility(), 0);
    const std::vector<BYTE> after = Store();
    // Without a real difference between the two snapshots, the undo and redo comparisons below
    // would prove nothing.
    EXPECT_NE(before, after);
    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(Store() == before);
    ASSERT_TRUE(manager->Redo());
    EXPECT_TRUE(Store() == after);
    EXPECT_EQ(hidings, 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"quit+", "quit-", "quit+"}));
    EXPECT_EQ(manager->GetUndoCount(), 1);
    EXPECT_EQ(manager->GetUndoText(), "Undo changing module's visibility");
}

TEST_F(HidingTest, APrincipalBoxMovesTheClassAndUndoMovesItBackToItsPlace)
{
    COMTClass* own = Box(shopDiagram, orderId, TRUE);
    COMTClass* reference = Box(storeDiagram, orderId, FALSE);
    const std::vector<BYTE> before = Store();
    // Taken before the move, because undo does not lower the counter: a plain snapshot after undo
    // would differ from the first one by that number alone.
    const int counter = Project()->GetSerialCounter();
    auto* command = new CmdSetPrincipal(reference, &storeDiagram);
    EXPECT_EQ(command->GetEntity(), Order());
    EXPECT_EQ(command->GetDescription(), "set principal");
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_TRUE(command->IsExecuted());
    EXPECT_TRUE(reference->IsOwn());
    EXPECT_FALSE(own->IsOwn());
    EXPECT_EQ(Order()->GetOwner(), Get<QLMModule>(storeId));
    EXPECT_TRUE(shopDiagram.IsModified());
    EXPECT_TRUE(storeDiagram.IsModified());
    const std::vector<BYTE> after = Store();
    // The second round shows that undo and redo leave the command able to repeat both.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_FALSE(command->IsExecuted());
        EXPECT_TRUE(own->IsOwn());
        EXPECT_FALSE(reference->IsOwn());
        // The move made Store's use of Shop (a new identifier, never issued
        // again); redo gives back that same use.
        EXPECT_TRUE(StoreAtCounter(counter) == before) << Difference(StoreAtCounter(counter), before);
        ASSERT_TRUE(manager->Redo());
        EXPECT_TRUE(Store() == after) << Difference(Store(), after);
    }
    // One identifier was issued by the first execution and none by the two redos, which would
    // otherwise have brought the counter to three more.
    EXPECT_EQ(Project()->GetSerialCounter(), counter + 1);
}

TEST_F(HidingTest, WithoutTheOldPrincipalBoxUndoChangesNothingAndSaysSo)
{
    COMTClass* own = Box(shopDiagram, orderId, TRUE);
    COMTClass* reference = Box(storeDiagram, orderId, FALSE);
    auto* command = new CmdSetPrincipal(reference, &storeDiagram);
    ASSERT_TRUE(manager->Execute(command));
    // With its former principal box gone from the diagram, the command has nothing to hand the
    // principal role back to.
    shopDiagram.RemoveObject(own);
    const std::vector<BYTE> after = Store();
    ports.output.lines.clear();
    EXPECT_FALSE(manager->Undo());
    EXPECT_TRUE(reference->IsOwn());
    EXPECT_EQ(Order()->GetOwner(), Get<QLMModule>(storeId));
    EXPECT_TRUE(Store() == after);
    // The failed undo also empties the undo list, even though the model and the remaining box stay
    // as they were.
    EXPECT_EQ(manager->GetUndoCount(), 0);
    // RemoveObject only detached the box, so the test still has to free it.
    delete own;
}

TEST_F(HidingTest, HidingAClassTakesTheLinesFromOtherModulesOutOfTheirDiagramAndUndoPutsThemBack)
{
    COMTClass* depot = Box(storeDiagram, depotId, TRUE);
    COMTClass* order = Box(storeDiagram, orderId, FALSE);
    auto* draw = new CmdNewAssociation(&storeDiagram, depot, order, Get<QLMClass>(depotId), Order(), 1);
    ASSERT_TRUE(manager->Execute(draw));
    const QLMKERNELID linkId = draw->GetEntity()->GetId();
    ASSERT_NE(storeDiagram.FindSymbolOf(linkId), nullptr);
    ports.application.firstViews[&storeDiagram] = &view;
    HidingSteps::Steps steps;
    // This time the real deletion is built, so the symbols do leave the diagram and come back on
    // undo.
    steps.deleteSelection = [&](IGraficDoc* document, IGraficView* firstView)
    { return DeletionCommands::MakeDeleteSelection(document, firstView, 0, *manager); };
    HidingSteps::Install(steps);

    // Counted after the line was drawn, so that undo can be checked against the full diagram.
    const std::size_t objects = storeDiagram.GetObjectArray().size();
    ASSERT_TRUE(manager->Execute(new CmdChgClass(Order(), 4, 0)));
    EXPECT_EQ(ports.shell.clientsAsked.size(), 1u);
    EXPECT_EQ(storeDiagram.FindSymbolOf(linkId), nullptr);
    EXPECT_EQ(storeDiagram.GetObjectArray().size(), objects - 2) << "the line and its name label";
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Order()->GetInterface(), 1);
    EXPECT_NE(storeDiagram.FindSymbolOf(linkId), nullptr);
    EXPECT_EQ(storeDiagram.GetObjectArray().size(), objects);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(ports.shell.clientsAsked.size(), 1u); // no second dialog
    EXPECT_EQ(storeDiagram.FindSymbolOf(linkId), nullptr);
}
