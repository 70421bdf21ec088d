// The commands of object scenarios on a real project: each creation and
// deletion undone gives back the project's bytes from before and the same
// identifiers, redone those after; a class's deletion and a parameter's
// deletion take from the messages what undo gives back; a dialog object
// goes with its controls.

#include "DeletionTestSupport.h"
#include "ReadBackSupport.h"

#include "quilma/commands/CmdDelInstance.h"
#include "quilma/commands/CmdDelInstanceLink.h"
#include "quilma/commands/CmdDelMessage.h"
#include "quilma/commands/CmdDelModule.h"
#include "quilma/commands/CmdDelObjectScenario.h"
#include "quilma/commands/CmdNewInstanceLink.h"
#include "quilma/commands/CmdNewMessage.h"
#include "quilma/commands/CmdNewObject.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

namespace
{

// Runs object scenario commands against a small model and checks what undo and redo restore. SetUp
// builds the shared state: a class with one method, three objects, two links and three messages,
// kept as ids and raw pointers that the tests go on using after an undo, so undo must bring back
// the same objects. Deletions mostly go through ExpectUndoRedoBytes, which leaves the deletion
// redone. The checks right after it therefore see the model without the entity, and a further Undo
// has to come before any check of the restored state.
class ScenarioCommandTest : public DeletionTest
{
protected:
    // Order with pay(amount, tip); a scenario with Object1 (of Order),
    // Object2 and Object3; Object2 -> Object1 carries two messages calling
    // pay, Object1 -> Object3 one that calls nothing.
    void SetUp() override
    {
        DeletionTest::SetUp();
        orderId = kernel->AddClass(shopId, 0, "Order");
        payId = kernel->AddMethod("pay", 0, orderId);
        // Both parameters must exist before SetOperation below: a message gets one argument per
        // parameter, in this order, so amount is argument 0 and tip is argument 1.
        kernel->AddParameterTyped("amount", "Order", payId);
        kernel->AddParameterTyped("tip", "Order", payId);
        scenarioId = kernel->AddObjectScenario(shopId);
        for (int i = 0; i < 3; ++i)
            objects.push_back(Get<QLMObject>(kernel->AddObject(scenarioId)));
        objects[0]->SetClass(Get<QLMSimpleClass>(orderId));
        // The source comes first, then the target. The order of creation matters too: toFirst is
        // link 0 of the scenario and toThird link 1, and later tests index the links that way and
        // expect a new one at index 2.
        toFirst = Get<QLMInstanceLink>(kernel->AddInstanceLink(objects[1]->GetId(), objects[0]->GetId()));
        toThird = Get<QLMInstanceLink>(kernel->AddInstanceLink(objects[0]->GetId(), objects[2]->GetId()));
        // These become messages 1 and 2 of the scenario, pay(10,1) and pay(20,1). The message
        // added to toThird afterwards is number 3, and the expected labels rely on this numbering.
        for (const char* argument : {"10", "20"})
        {
            auto* message = Get<QLMMessage>(kernel->AddMessage(toFirst->GetId()));
            message->SetOperation(Pay());
            message->GetArguments()[0]->SetExpression(argument);
            message->GetArguments()[1]->SetExpression("1");
            paying.push_back(message);
        }
        kernel->AddMessage(toThird->GetId());
    }
    QLMMethod* Pay() { return Get<QLMMethod>(payId); }
    QLMObjectScenario* Scenario() { return Get<QLMObjectScenario>(scenarioId); }
    std::vector<QLMKERNELID> Ids() { return std::vector<QLMKERNELID>(Project()->GetIdList().begin(), Project()->GetIdList().end()); }
    // As a set, the identifiers compare equal whatever their order in the project's list. Order is
    // left to the byte comparisons.
    std::set<QLMKERNELID> IdSet()
    {
        std::vector<QLMKERNELID> ids = Ids();
        return std::set<QLMKERNELID>(ids.begin(), ids.end());
    }

    QLMKERNELID orderId = 0;
    QLMKERNELID payId = 0;
    QLMKERNELID scenarioId = 0;
    std::vector<QLMObject*> objects;
    QLMInstanceLink* toFirst = nullptr;
    QLMInstanceLink* toThird = nullptr;
    std::vector<QLMMessage*> paying;
};

TEST_F(ScenarioCommandTest, EachStepGoesAndComesBackWithTheSameIdentifiers)
{
    struct Row
    {
        const char* what;
        // A function rather than a ready command, so that each command is built only when its row
        // runs, on the model as the previous row's undo left it.
        std::function<CmdCommand*()> make;
        bool creates = false;
    };
    // The fixture has no link between Object2 and Object3, so "new message making its link" needs
    // one. "New message on a link" goes from Object1 to Object2 and finds toFirst, which was made
    // the other way round: a link serves both directions.
    const std::vector<Row> rows = {
        {"new object", [&] { return new CmdNewObject(Scenario()); }, true},
        {"new link", [&] { return new CmdNewInstanceLink(objects[1], objects[2]); }, true},
        {"new self link", [&] { return new CmdNewInstanceLink(objects[2], objects[2]); }, true},
        {"new message on a link", [&] { return new CmdNewMessage(objects[0], objects[1]); }, true},
        {"new message making its link", [&] { return new CmdNewMessage(objects[2], objects[1]); }, true},
        {"delete message", [&] { return new CmdDelMessage(paying[0]); }},
        {"delete link", [&] { return new CmdDelInstanceLink(toFirst); }},
        {"delete object", [&] { return new CmdDelInstance(objects[0]); }},
        {"delete scenario", [&] { return new CmdDelObjectScenario(Scenario()); }},
    };
    for (const Row& row : rows)
    {
        const std::set<QLMKERNELID> before = IdSet();
        std::set<QLMKERNELID> after;
        if (row.creates)
        {
            // A creation uses up a serial: only the identifiers are compared.
            ASSERT_TRUE(Run(row.make())) << row.what;
            after = IdSet();
            // One new entity means one new identifier, except where the message also brings its
            // link: two then. The row is recognised by its text, so renaming it in the table means
            // renaming it here.
            EXPECT_EQ(after.size(), before.size() + (std::string(row.what) == "new message making its link" ? 2 : 1));
            // The second round shows that a redone creation can be undone again and still takes
            // back the same identifiers instead of issuing new ones.
            for (int round = 0; round < 2; ++round)
            {
                ASSERT_TRUE(manager->Undo());
                EXPECT_EQ(IdSet(), before) << row.what;
                ASSERT_TRUE(manager->Redo());
                EXPECT_EQ(IdSet(), after) << row.what;
            }
            // Leaves the fixture's model for the next row, whose expected count starts from it.
            ASSERT_TRUE(manager->Undo());
            continue;
        }
        ExpectUndoRedoBytes(
            [&]
            {
                ASSERT_TRUE(Run(row.make()));
                // Taken inside the step, right after the first execution, so that the comparison
                // below sets the identifiers after the redo against those of the original run.
                after = IdSet();
            },
            row.what);
        EXPECT_EQ(IdSet(), after) << row.what;
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(IdSet(), before) << row.what;
    }
}

TEST_F(ScenarioCommandTest, ADrawnMessageMakesTheLinkAndTheNextReusesIt)
{
    ASSERT_TRUE(Run(new CmdNewMessage(objects[2], objects[1])));
    QLMInstanceLinkArray& links = Scenario()->GetLinks();
    ASSERT_EQ(links.GetSize(), 3);
    QLMInstanceLink* made = links[2];
    EXPECT_EQ(made->GetName(), CString("InstanceLink"));
    // Drawn the opposite way, yet the count of links stays at 3 and the message joins the link
    // just made.
    ASSERT_TRUE(Run(new CmdNewMessage(objects[1], objects[2])));
    EXPECT_EQ(links.GetSize(), 3);
    ASSERT_EQ(made->GetMessages().GetSize(), 2);
    // Numbered after the three messages of the scenario, sent to the link's source.
    EXPECT_EQ(made->GetMessagesText(), CString("4. Object3: Undefined()\r\n5. Object3: Undefined()\r\n"));
    // The first undo takes back message 5, the second takes back message 4 together with the link
    // it had made.
    ASSERT_TRUE(manager->Undo());
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(links.GetSize(), 2);
    ASSERT_TRUE(manager->Redo());
    // One redo brings back the first message only, on the same link object: the pointer taken
    // before the undo is still good.
    EXPECT_EQ(made->GetMessagesText(), CString("4. Object3: Undefined()\r\n"));
}

TEST_F(ScenarioCommandTest, DeletingAnObjectTakesItsLinksAndMessagesOutOfTheRegistryAndTheOperation)
{
    // Ids are gathered before the deletion. Object1 is an end of both links, so the two links and
    // the messages on them go with it.
    const std::vector<QLMKERNELID> gone = {objects[0]->GetId(), toFirst->GetId(), toThird->GetId(),
                                           paying[0]->GetId(), paying[1]->GetId()};
    ASSERT_TRUE(Run(new CmdDelInstance(objects[0])));
    for (QLMKERNELID id : gone)
        EXPECT_FALSE(IsRegistered(id)) << id;
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
    // toFirst was Object2's only link, so nothing remains in its relations.
    EXPECT_EQ(objects[1]->GetRelations().GetSize(), 0);
    ASSERT_TRUE(manager->Undo());
    for (QLMKERNELID id : gone)
        EXPECT_TRUE(IsRegistered(id)) << id;
    ASSERT_EQ(Pay()->GetMessages().GetSize(), 2);
    // Position matters as well as presence: the messages return to the operation's list in their
    // former order.
    EXPECT_EQ(Pay()->GetMessages()[0], paying[0]);
    EXPECT_EQ(Pay()->GetMessages()[1], paying[1]);
    EXPECT_EQ(Scenario()->GetInstances()[0], objects[0]);
}

// A dialog object goes with its controls, a control leaves its dialog's
// list: what is left holds together (the save lets it through, the read
// takes it as it is), and undo gives back the bytes.
TEST_F(ScenarioCommandTest, ADialogObjectGoesWithItsControlsAndAControlLeavesItsDialog)
{
    // The resource object is registered by hand here, as are its controls below, because the
    // deletion is checked through the registry.
    auto* dialog = static_cast<QLMDialogObject*>(Scenario()->AddResourceObject("IDD_PAY", "Dialog"));
    Project()->RegisterEntity(dialog);
    std::vector<QLMControlObject*> controls;
    for (const char* name : {"IDOK", "IDCANCEL"})
    {
        auto* control = static_cast<QLMControlObject*>(Scenario()->AddResourceObject(name, "Control"));
        Project()->RegisterEntity(control);
        // The tie is held at both ends, the control's dialog and the dialog's list, and both are
        // checked after undo.
        control->SetDialog(dialog);
        dialog->AddControl(control);
        controls.push_back(control);
    }
    // The process id in the name keeps test runs going on at the same time from writing to one
    // file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qlm_dialog_" + std::to_string(::getpid()) + ".prj");
    struct Row
    {
        const char* what;
        QLMInstance* deleted;
        std::vector<QLMInstance*> gone;
    };
    for (const Row& row : {Row{"the dialog", dialog, {dialog, controls[0], controls[1]}},
                           Row{"a control", controls[0], {controls[0]}}})
    {
        SCOPED_TRACE(row.what);
        ExpectUndoRedoBytes(
            [&]
            {
                // A failed ASSERT leaves only this lambda, not the test: the helper and the lines
                // after it still run.
                ASSERT_TRUE(Run(new CmdDelInstance(row.deleted)));
                for (QLMInstance* instance : row.gone)
                    EXPECT_FALSE(IsRegistered(instance->GetId())) << instance->GetName().GetString();
                ScenarioFault fault;
                EXPECT_FALSE(Project()->FindScenarioFault(fault)) << fault.text.GetString();
                EXPECT_EQ(ReadBack(*kernel, Store(), path), "");
            },
            row.what);
        ASSERT_TRUE(manager->Undo());
        // After the second row this shows the deleted control back at index 0, ahead of the one
        // that stayed.
        ASSERT_EQ(dialog->GetControls().GetSize(), 2);
        EXPECT_EQ(dialog->GetControls()[0], controls[0]);
        EXPECT_EQ(controls[0]->GetDialog(), dialog);
        EXPECT_TRUE(IsRegistered(controls[1]->GetId()));
    }
    std::filesystem::remove(path);
}

TEST_F(ScenarioCommandTest, AScenarioLeavesTheModelThroughItsCommand)
{
    const QLMKERNELID scenario = scenarioId;
    ExpectUndoRedoBytes([&] { EXPECT_TRUE(Scenario()->Delete()); }, "scenario");
    EXPECT_FALSE(IsRegistered(scenario));
    EXPECT_FALSE(IsRegistered(paying[0]->GetId()));
    // Delete on the entity must have gone through the command manager, since the last undo step
    // carries the scenario command's description.
    EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), "delete object scenario");
}

TEST_F(ScenarioCommandTest, UndoingAClassDeletionGivesObjectsTheirClassAndMessagesTheirOperation)
{
    ExpectUndoRedoBytes([&] { EXPECT_TRUE(Get<QLMSimpleClass>(orderId)->Delete()); }, "class");
    // Redone: forgotten.
    EXPECT_EQ(objects[0]->GetClass(), nullptr);
    EXPECT_EQ(paying[0]->GetOperation(), nullptr);
    // The arguments go with the operation: without its parameters a message has nothing to match
    // them to.
    EXPECT_EQ(paying[0]->GetArguments().GetSize(), 0);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(objects[0]->GetClass(), Get<QLMSimpleClass>(orderId));
    // The label is built from the message's number, the source of its link and the call, so it
    // proves that operation and arguments are both back.
    EXPECT_EQ(paying[1]->GetLabel(), CString("2. Object2: pay(20,1)"));
    ASSERT_EQ(Pay()->GetMessages().GetSize(), 2);
    EXPECT_EQ(Pay()->GetMessages()[0], paying[0]);
}

TEST_F(ScenarioCommandTest, DeletingAParameterTakesItsArgumentFromEveryMessage)
{
    // The first parameter is deleted on purpose: removing argument 0 must move the remaining one
    // down, so (10,1) becomes (1) and not (10).
    auto* amount = Pay()->GetParameters()[0];
    // A message read from a file may hold fewer arguments: it gives up none.
    QLMSemanticInfo* last = paying[1]->GetArguments()[1];
    paying[1]->GetArguments().RemoveAt(1);
    paying[1]->GetArguments().RemoveAt(0);
    GarbageCollector::GetInstance()->Free(last);
    ExpectUndoRedoBytes([&] { EXPECT_TRUE(amount->Delete()); }, "parameter");
    EXPECT_EQ(paying[0]->GetArgumentsText(), CString("(1)"));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(paying[0]->GetArgumentsText(), CString("(10,1)"));
    // Undo puts an argument back only where the deletion took one, so the message without
    // arguments stays empty.
    EXPECT_EQ(paying[1]->GetArgumentsText(), CString("()"));
}

TEST_F(ScenarioCommandTest, AMethodLeavingTheModelIsNamedByNoMessageUntilUndone)
{
    // A third caller of pay, sent along the link to Object3 (no Order there).
    QLMMethod* pay = Pay();
    // The fixture's message on toThird, which called nothing until now. Its second argument is
    // left unset and shows as nothing after the comma in pay(30,).
    QLMMessage* third = Scenario()->GetLinks()[1]->GetMessages()[0];
    third->SetOperation(pay);
    third->GetArguments()[0]->SetExpression("30");
    struct Row
    {
        const char* what;
        std::function<int()> remove;
    };
    // Both ways of losing the method must leave the same result. The second takes it away
    // indirectly, with its class.
    const std::vector<Row> rows = {
        {"the method alone", [&] { return pay->Delete(); }},
        {"its class", [&] { return Get<QLMSimpleClass>(orderId)->Delete(); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ExpectUndoRedoBytes([&] { EXPECT_TRUE(row.remove()); }, row.what);
        // Redone: no message names the method, none keeps its arguments.
        for (QLMMessage* message : {paying[0], paying[1], third})
        {
            EXPECT_EQ(message->GetOperation(), nullptr);
            EXPECT_EQ(message->GetArguments().GetSize(), 0);
        }
        EXPECT_EQ(third->GetLabel(), CString("3. Object1: Undefined()"));
        EXPECT_EQ(pay->GetMessages().GetSize(), 0);
        ASSERT_TRUE(manager->Undo());
        ASSERT_EQ(pay->GetMessages().GetSize(), 3);
        // The three callers must come back in the order in which they were attached.
        EXPECT_EQ(pay->GetMessages()[0], paying[0]);
        EXPECT_EQ(pay->GetMessages()[1], paying[1]);
        EXPECT_EQ(pay->GetMessages()[2], third);
        EXPECT_EQ(third->GetLabel(), CString("3. Object1: pay(30,)"));
        EXPECT_EQ(paying[1]->GetLabel(), CString("2. Object2: pay(20,1)"));
    }
}

TEST_F(ScenarioCommandTest, AModuleLeavingTheModelTakesItsScenariosOutOfTheRegistry)
{
    // Gathered while all is still registered. The loop below adds the three objects, so seven
    // identifiers are followed through deletion and undo.
    std::vector<QLMKERNELID> inside = {scenarioId, toFirst->GetId(), toThird->GetId(), paying[0]->GetId()};
    for (QLMObject* object : objects)
        inside.push_back(object->GetId());
    ExpectUndoRedoBytes([&] { ASSERT_TRUE(Run(new CmdDelModule(Shop()))); }, "module");
    for (QLMKERNELID id : inside)
        EXPECT_FALSE(IsRegistered(id)) << id;
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
    ASSERT_TRUE(manager->Undo());
    for (QLMKERNELID id : inside)
        EXPECT_TRUE(IsRegistered(id)) << id;
    ASSERT_EQ(Shop()->GetObjectScenarios().GetSize(), 1);
    EXPECT_EQ(Shop()->GetObjectScenarios()[0], Scenario());
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 2);
}

} // namespace
