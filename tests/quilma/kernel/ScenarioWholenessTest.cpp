// What a save checks before it writes and a read mends: one broken scenario
// per row, made in memory on the shop (Object1 of Order linked to Object2,
// a message calling pay on the link). The check names the first fault; the
// mending leaves out what does not hold together, after which the check
// finds nothing and the project reads back as it was stored.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/ScenarioWholeness.h"
#include "quilma/kernel/QLMComposedModule.h"

#include <functional>

namespace
{

// Builds the shop with two scenarios, then breaks one relation at a time and runs the check, the
// mending, a store and a load on it. The vector ids keeps the entities in order of creation, and
// the pointers are looked up from it again after a load, since a load replaces the project's
// entities. The ids therefore have to survive storing and loading.
class ScenarioWholenessTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
        // Positions in ids are fixed: 0 is the scenario, 1 and 2 its objects, 3 the link, 4 the
        // message, 5 the other scenario and 6 its object. SetUpPointers reads them by these
        // numbers, so a new entity belongs at the end.
        ids.push_back(kernel->AddObjectScenario(shopId));
        ids.push_back(kernel->AddObject(ids[0]));
        ids.push_back(kernel->AddObject(ids[0]));
        Get<QLMObject>(ids[1])->SetClass(Get<QLMClass>(orderId));
        ids.push_back(kernel->AddInstanceLink(ids[1], ids[2]));
        ids.push_back(kernel->AddMessage(ids[3]));
        Get<QLMMessage>(ids[4])->SetOperation(Get<QLMMethod>(payId));
        ids.push_back(kernel->AddObjectScenario(shopId));
        // Names are numbered per scenario, so this object is also called Object1. That is why a
        // fault text below can say that Object1 is not in ObjectScenario1.
        ids.push_back(kernel->AddObject(ids[5]));
        SetUpPointers();
    }
    // The entities of the project open now.
    void SetUpPointers()
    {
        // Call this after each Load and before using a pointer, as the old ones belong to the
        // project that was open before.
        scenario = Get<QLMObjectScenario>(ids[0]);
        first = Get<QLMObject>(ids[1]);
        second = Get<QLMObject>(ids[2]);
        link = Get<QLMInstanceLink>(ids[3]);
        message = Get<QLMMessage>(ids[4]);
        other = Get<QLMObjectScenario>(ids[5]);
        stranger = Get<QLMObject>(ids[6]);
    }
    QLMMethod* Pay() { return Get<QLMMethod>(payId); }
    QLMComposedModule* Root() { return Project()->GetRootModule(); }

    std::vector<QLMKERNELID> ids;
    QLMObjectScenario* scenario = nullptr;
    QLMObject* first = nullptr;
    QLMObject* second = nullptr;
    QLMInstanceLink* link = nullptr;
    QLMMessage* message = nullptr;
    QLMObjectScenario* other = nullptr;
    QLMObject* stranger = nullptr;
};

TEST_F(ScenarioWholenessTest, TheCheckNamesTheFirstFaultAndTheMendingLeavesItOut)
{
    ScenarioFault none;
    // The unbroken model must pass first; otherwise a fault found later might not come from the
    // row that is being tried.
    ASSERT_FALSE(ScenarioWholeness::FindFault(Root(), none)) << none.text.GetString();

    // The steps are functions, not stored pointers, because the table is built once while every
    // row loads the project anew. Run late, they read the fixture's pointers as they are at that
    // moment.
    struct Row
    {
        const char* what;
        std::function<void()> breakIt;
        std::function<QLMProjectEntity*()> atFault;
        std::string text;
        std::string mended;
        std::function<void()> mendedModel; // what the mending left
        std::size_t faults = 1;            // found by the mending
    };
    const std::vector<Row> rows = {
        {"a message gone from its link, still listed by its method",
         [&] { link->GetMessages().RemoveAll(); }, [&] { return message; },
         "method pay of class Order lists message newMessage, which no link or state holds",
         "it was left out of the method's messages", [&] { EXPECT_EQ(Pay()->GetMessages().GetSize(), 0); }},
        {"a message to an object of another scenario",
         [&] { message->SetReceiver(stranger); }, [&] { return message; },
         "message newMessage on link InstanceLink of object scenario ObjectScenario1 goes to object Object1, which is "
         "not in object scenario ObjectScenario1",
         "it was left out",
         [&] {
             // Leaving the message out has to clear both places that list it, the link and the
             // method.
             EXPECT_EQ(link->GetMessages().GetSize(), 0);
             EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
         }},
        {"a link its target does not list",
         [&] { second->GetRelations().RemoveAll(); }, [&] { return link; },
         "link InstanceLink of object scenario ObjectScenario1 ends at an object that does not list it",
         "it was left out with its messages",
         [&] {
             // The source still listed the link, so that entry must go too, and so must the call
             // of the message on it.
             EXPECT_EQ(scenario->GetLinks().GetSize(), 0);
             EXPECT_EQ(first->GetRelations().GetSize(), 0);
             EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
         }},
        {"an object listing a link of no scenario",
         [&] { scenario->GetLinks().RemoveAll(); }, [&] { return link; },
         "object Object1 of object scenario ObjectScenario1 lists link InstanceLink, which is not a link of the scenario "
         "ending at it",
         "it was left out of the object's links",
         [&] {
             // Once the scenario has lost the link, three entries still lead to it or its message:
             // one in each object and one in pay. The mending reports each separately.
             EXPECT_EQ(first->GetRelations().GetSize(), 0);
             EXPECT_EQ(second->GetRelations().GetSize(), 0);
             EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
         },
         3}, // both objects list the link, pay its message
        {"a message its method does not list",
         [&] { Pay()->GetMessages().RemoveAll(); }, [&] { return message; },
         "message newMessage on link InstanceLink of object scenario ObjectScenario1 calls method pay of class Order, "
         "which does not list it",
         "it was listed again", [&] { EXPECT_EQ(Pay()->GetMessages().GetSize(), 1); }},
        {"a control naming a dialog that does not list it",
         [&]
         {
             // SetDialog sets the control's side alone, so the dialog does not list the control,
             // which is the fault wanted here.
             auto* dialog = static_cast<QLMDialogObject*>(scenario->AddResourceObject("IDD_ABOUT", "Dialog"));
             auto* control = static_cast<QLMControlObject*>(scenario->AddResourceObject("IDOK", "Control"));
             control->SetDialog(dialog);
         },
         [&] { return scenario->FindInstanceByName("IDOK"); },
         "control IDOK of object scenario ObjectScenario1 names dialog IDD_ABOUT, which does not list it",
         "it was left without a dialog",
         [&] { EXPECT_EQ(static_cast<QLMControlObject*>(scenario->FindInstanceByName("IDOK"))->GetDialog(), nullptr); }},
        {"an object listed by a scenario it does not belong to",
         [&] { other->AddInstance(first); }, [&] { return first; },
         "object Object1 is listed by object scenario ObjectScenario2 but belongs to object scenario ObjectScenario1",
         "it was left out of the scenario", [&] { EXPECT_EQ(other->GetInstances().GetSize(), 1); }},
    };
    // Stored once, before a row has broken anything, so that every row starts from the same bytes
    // and no damage carries over to the next.
    const std::vector<BYTE> whole = Store();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(Load(whole));
        SetUpPointers();
        row.breakIt();
        ScenarioFault fault;
        ASSERT_TRUE(ScenarioWholeness::FindFault(Root(), fault));
        EXPECT_EQ(fault.text.GetString(), row.text);
        // The entity is looked up after the break, as the control of one row does not exist before
        // it.
        EXPECT_EQ(fault.entity, row.atFault());
        // The check changes nothing.
        ScenarioFault again;
        ASSERT_TRUE(ScenarioWholeness::FindFault(Root(), again));
        EXPECT_EQ(again.text, fault.text);

        std::unordered_set<QLMProjectEntity*> leftOut;
        // The mending works through the faults in the order of the check, so its first entry must
        // match the one FindFault named. The number of entries shows that one break is not
        // reported more often than expected.
        const std::vector<ScenarioFault> mended = ScenarioWholeness::Mend(Root(), leftOut);
        ASSERT_EQ(mended.size(), row.faults);
        EXPECT_EQ(mended[0].text, fault.text);
        EXPECT_EQ(mended[0].mended.GetString(), row.mended);
        row.mendedModel();
        EXPECT_FALSE(ScenarioWholeness::FindFault(Root(), fault)) << fault.text.GetString();
        const std::vector<BYTE> stored = Store();
        ASSERT_TRUE(Load(stored));
        // A load that had to mend something would be expected to say so; no output lines and equal
        // bytes from a second store show that the mended model is stable.
        EXPECT_TRUE(application.outputLines.empty());
        EXPECT_EQ(Store(), stored);
    }
}

} // namespace

namespace
{

// A member its class lists twice is refused by the read outright: the save's
// check names it, as a save must not write it.
TEST_F(ScenarioWholenessTest, TheCheckNamesAMemberItsClassListsTwice)
{
    auto* order = Get<QLMClass>(orderId);
    // The class already has pay as a method, so adding it as a constructor makes the second
    // listing.
    order->AddConstructor(Pay());
    ScenarioFault fault;
    ASSERT_TRUE(ScenarioWholeness::FindFault(Root(), fault));
    EXPECT_EQ(fault.text, CString("method pay of class Order is listed twice by class Order"));
    EXPECT_EQ(fault.entity, Pay());
    bool refused = false;
    try
    {
        // Store writes the model with its double listing, and the load is what throws. An
        // exception of another type is not caught here and fails the test.
        Load(Store());
    }
    catch (CArchiveException&)
    {
        refused = true;
    }
    EXPECT_TRUE(refused);
}

} // namespace
