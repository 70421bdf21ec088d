// Object scenarios: objects, instance links and messages made through the
// facade on the shop; their names, labels, deletion, the check and the tree.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/TreeMakerVisitor.h"

namespace
{

// Runs every test on the shop model with one new, empty object scenario added to the shop module.
// Tests make objects, links and messages mostly through the kernel facade, which hands back ids,
// and Get turns an id into a typed pointer. They then read both ends of each relation, such as a
// message's operation and the method's list of messages. A pointer is not to be used once its
// entity is deleted, so the deletion tests look entities up by an id saved earlier.
class ScenarioTest : public ModelTest
{
protected:
    // The order matters: shopId must name the module before AddObjectScenario takes it as the
    // owner. A failed ASSERT_NE here is a fatal failure in SetUp, after which googletest skips the
    // test body, so the tests may use scenario without testing it for null.
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
        scenarioId = kernel->AddObjectScenario(shopId);
        scenario = Get<QLMObjectScenario>(scenarioId);
        ASSERT_NE(scenario, nullptr);
    }
    // Adds to the fixture's scenario and returns the pointer unchecked. Names follow the order of
    // the calls, so the first object of a test is Object1 and the second Object2; expected texts
    // below rely on this.
    QLMObject* NewObject() { return Get<QLMObject>(kernel->AddObject(scenarioId)); }
    QLMMethod* Pay() { return Get<QLMMethod>(payId); }

    QLMKERNELID scenarioId = 0;
    QLMObjectScenario* scenario = nullptr;
};

// Numbers are sought among the names their owner already holds, not counted up from the last one
// given.
TEST_F(ScenarioTest, DefaultNamesTakeTheFirstFreeNumberOfTheirOwner)
{
    EXPECT_EQ(scenario->GetName(), CString("ObjectScenario1"));
    EXPECT_EQ(scenario->GetOwner(), Get<QLMModule>(shopId));
    EXPECT_EQ(Get<QLMObjectScenario>(kernel->AddObjectScenario(shopId))->GetName(), CString("ObjectScenario2"));

    QLMObject* first = NewObject();
    QLMObject* second = NewObject();
    QLMObject* third = NewObject();
    EXPECT_EQ(first->GetName(), CString("Object1"));
    EXPECT_EQ(third->GetName(), CString("Object3"));
    // Renaming frees the name Object2 while Object1 and Object3 stay in use, so the fourth object
    // becomes Object2 and not Object4.
    second->Rename("Kept");
    EXPECT_EQ(NewObject()->GetName(), CString("Object2"));
    // The prefix IA has numbers of its own: the scenario holds four objects by now, yet the first
    // free name is still IA1.
    EXPECT_EQ(scenario->MakeDefaultInstantiatedActorName(), CString("IA1"));

    // Links "Link1" and "Link3": the next one is "Link2".
    QLMInstanceLink* a = first->CreateLinkTo(second);
    QLMInstanceLink* b = first->CreateLinkTo(third);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetName(), CString("Link1"));
    b->Rename("Link3");
    EXPECT_EQ(second->NewLinkName(), CString("Link2"));
}

TEST_F(ScenarioTest, AnObjectTakesOnlyAnIdentifierNoOtherInstanceCarries)
{
    QLMObject* first = NewObject();
    NewObject();
    struct Row
    {
        const char* name;
        BOOL accepted;
        const char* after;
    };
    // The rows run in order on one object, so each starts from the name the row before left. A
    // refused name leaves Object1 in place: Object2 belongs to the other object, and 2nd begins
    // with a digit. Its own present name is accepted, since just the other instances count. The
    // row with buyer comes last because it changes the name.
    for (const Row& row : {Row{"Object2", FALSE, "Object1"}, Row{"2nd", FALSE, "Object1"},
                           Row{"Object1", TRUE, "Object1"}, Row{"buyer", TRUE, "buyer"}})
    {
        EXPECT_EQ(first->Rename(row.name), row.accepted) << row.name;
        EXPECT_EQ(first->GetName(), CString(row.after)) << row.name;
    }
}

TEST_F(ScenarioTest, MessageLabelsAndArgumentRecordsFollowTheOperation)
{
    QLMObject* object = NewObject();
    QLMObject* other = NewObject();
    const QLMKERNELID linkId = kernel->AddInstanceLink(object->GetId(), other->GetId());
    auto* message = Get<QLMMessage>(kernel->AddMessage(linkId));
    ASSERT_NE(message, nullptr);
    // A new message already has a receiver, the source of its link, so it is cleared here to show
    // the label with neither receiver nor operation.
    message->SetReceiver(nullptr);
    message->SetNumber(0);
    EXPECT_EQ(message->GetLabel(), CString("0. Undefined: Undefined()"));

    // move(x, y) of a class, sent to obj1 as message 3.
    const QLMKERNELID moveId = kernel->AddMethod("move", 0, orderId);
    // Both parameters exist before SetOperation runs, which makes one argument record per
    // parameter; that is where the size of 2 below comes from.
    kernel->AddParameterTyped("x", "Order", moveId);
    kernel->AddParameterTyped("y", "Order", moveId);
    auto* move = Get<QLMMethod>(moveId);
    object->Rename("obj1");
    message->SetReceiver(object);
    message->SetNumber(3);
    message->SetOperation(move);
    ASSERT_EQ(message->GetArguments().GetSize(), 2);
    // A new record has an empty text until SetExpression fills it.
    EXPECT_EQ(message->GetArgumentText(0), CString(""));
    message->GetArguments()[0]->SetExpression("x");
    message->GetArguments()[1]->SetExpression("y");
    EXPECT_EQ(message->GetLabel(), CString("3. obj1: move(x,y)"));
    EXPECT_EQ(kernel->GetDisplayText(message->GetId()), CString("3. obj1: move(x,y)"));
    // SetOperation also enters the message in the method's own list, so the two sides must change
    // together.
    ASSERT_EQ(move->GetMessages().GetSize(), 1);

    // The same operation keeps the texts; another moves lists; none leaves none.
    message->SetOperation(move);
    EXPECT_EQ(message->GetArgumentsText(), CString("(x,y)"));
    // The method pay has one parameter, so the two records of move give way to a single new one.
    // Its text is empty, which is why the arguments print as () although the size is 1.
    message->SetOperation(Pay());
    EXPECT_EQ(message->GetArgumentsText(), CString("()"));
    EXPECT_EQ(message->GetArguments().GetSize(), 1);
    EXPECT_EQ(move->GetMessages().GetSize(), 0);
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 1);
    // Taking the operation away drops the argument records and removes the message from the list
    // of pay, so the method keeps no pointer to a message that no longer calls it.
    message->SetOperation(nullptr);
    EXPECT_EQ(message->GetArguments().GetSize(), 0);
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
    EXPECT_EQ(message->GetOperationName(), CString("Undefined"));
    // An argument a file left out reads empty.
    EXPECT_EQ(message->GetArgumentText(5), CString(""));
}

TEST_F(ScenarioTest, LinksAreFoundEitherWayAndASecondOneIsRefused)
{
    QLMObject* a = NewObject();
    QLMObject* b = NewObject();
    // The link runs from b to a, so looking from a to b below goes against its direction.
    const QLMKERNELID linkId = kernel->AddInstanceLink(b->GetId(), a->GetId());
    EXPECT_EQ(Get<QLMInstanceLink>(linkId)->GetName(), CString("InstanceLink"));
    EXPECT_EQ(kernel->FindInstanceLink(a->GetId(), b->GetId()), linkId);
    EXPECT_EQ(kernel->FindInstanceLink(b->GetId(), a->GetId()), linkId);
    EXPECT_EQ(a->FindLinkTo(b), linkId);

    // CreateLinkTo refuses in both directions, returning null and showing one message per call,
    // hence the two equal texts expected below. The scenario still has its single link.
    EXPECT_EQ(a->CreateLinkTo(b), nullptr);
    EXPECT_EQ(b->CreateLinkTo(a), nullptr);
    EXPECT_EQ(application.messages, std::vector<std::string>(2, "Two links or more between the same objects is not allowed!"));
    EXPECT_EQ(scenario->GetLinks().GetSize(), 1);

    // A link of an object to itself is attached once.
    const QLMKERNELID self = kernel->AddInstanceLink(a->GetId(), a->GetId());
    EXPECT_NE(self, 0u);
    // One relation is the link with b and the other the link to itself. Attaching that one at both
    // of its ends would give 3.
    EXPECT_EQ(a->GetRelations().GetSize(), 2);
    EXPECT_EQ(scenario->GetLinks().GetSize(), 2);
}

TEST_F(ScenarioTest, MessagesAreNumberedOverTheScenarioAndShownOnTheirLink)
{
    // An empty scenario starts at 1, not 0.
    EXPECT_EQ(scenario->NextMessageNumber(), 1);
    QLMObject* a = NewObject();
    QLMObject* b = NewObject();
    QLMObject* c = NewObject();
    const QLMKERNELID ab = kernel->AddInstanceLink(a->GetId(), b->GetId());
    const QLMKERNELID bc = kernel->AddInstanceLink(b->GetId(), c->GetId());
    std::vector<int> numbers;
    // The link ab gets its messages before and after bc gets one. Counting per link would give 1,
    // 1, 2 in place of 1, 2, 3.
    for (QLMKERNELID link : {ab, bc, ab})
        numbers.push_back(Get<QLMMessage>(kernel->AddMessage(link))->GetNumber());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(scenario->NextMessageNumber(), 4);

    // Sent to the link's source.
    QLMIdArray ids;
    kernel->GetLinkMessages(ab, ids);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(kernel->GetMessageObject(ids[0]), a->GetId());
    // The second message of ab, numbered 3 until now, gets another receiver and the number 7, so
    // the text below must reflect both changes.
    kernel->SetMessageObject(ids[1], b->GetId());
    kernel->SetMessageValue(ids[1], 7);
    // The text of a link has one line per message, each ended by a carriage return and line feed,
    // the last one too. Message 2 is absent because it lies on bc.
    EXPECT_EQ(kernel->GetDisplayText(ab), CString("1. Object1: Undefined()\r\n7. Object2: Undefined()\r\n"));

    EXPECT_EQ(kernel->GetObjectClassName(a->GetId()), CString("Undefined"));
    a->SetClass(Get<QLMSimpleClass>(orderId));
    EXPECT_EQ(kernel->GetObjectClassName(a->GetId()), CString("Order"));
    // An id that names a link rather than an object gives an empty text, distinct from the
    // Undefined of an object without a class.
    EXPECT_EQ(kernel->GetObjectClassName(ab), CString(""));
}

TEST_F(ScenarioTest, DeletingAnObjectTakesItsLinksAndTheirMessagesOutOfTheModel)
{
    QLMObject* centre = NewObject();
    std::vector<QLMKERNELID> links;
    // Each pass makes a new neighbour, so centre is one end of all three links and the neighbours
    // have one link each.
    for (int i = 0; i < 3; ++i)
        links.push_back(kernel->AddInstanceLink(centre->GetId(), NewObject()->GetId()));
    QLMKERNELID message = kernel->AddMessage(links[0]);
    Get<QLMMessage>(message)->SetOperation(Pay());
    const int before = int(Project()->GetIdList().GetSize());
    // The id is saved first because centre must not be read after Delete.
    const QLMKERNELID centreId = centre->GetId();

    centre->Delete();
    // The object, three links and the message.
    EXPECT_EQ(int(Project()->GetIdList().GetSize()), before - 5);
    EXPECT_EQ(kernel->GetEntity(centreId), nullptr);
    for (QLMKERNELID link : links)
        EXPECT_EQ(kernel->GetEntity(link), nullptr);
    EXPECT_EQ(kernel->GetEntity(message), nullptr);
    EXPECT_EQ(scenario->GetLinks().GetSize(), 0);
    // The three neighbours stay in the scenario, but with no relation left that would point to a
    // deleted link.
    EXPECT_EQ(scenario->GetInstances().GetSize(), 3);
    for (int i = 0; i < int(scenario->GetInstances().GetSize()); ++i)
        EXPECT_EQ(scenario->GetInstances()[i]->GetRelations().GetSize(), 0);
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
}

TEST_F(ScenarioTest, DeletingALinkDeletesItsMessagesAndLeavesTheMethodsWithoutThem)
{
    QLMObject* a = NewObject();
    QLMObject* b = NewObject();
    auto* link = Get<QLMInstanceLink>(kernel->AddInstanceLink(a->GetId(), b->GetId()));
    // All three messages call pay, so the deletion has to take three entries out of the method's
    // list as well as detach the link from both objects and the scenario.
    for (int i = 0; i < 3; ++i)
        Get<QLMMessage>(kernel->AddMessage(link->GetId()))->SetOperation(Pay());
    ASSERT_EQ(Pay()->GetMessages().GetSize(), 3);
    EXPECT_EQ(link->Delete(), TRUE);
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
    EXPECT_EQ(a->GetRelations().GetSize(), 0);
    EXPECT_EQ(b->GetRelations().GetSize(), 0);
    EXPECT_EQ(scenario->GetLinks().GetSize(), 0);
}

TEST_F(ScenarioTest, AnInstanceWalksItsRelationsOnceAndDropsAStrayOne)
{
    QLMObject* object = NewObject();
    // A relation whose deletion leaves it attached (as a damaged file can hold).
    auto* stray = new QLMRelation("stray", "", nullptr);
    // The same relation is added twice and does not go away when deleted. Delete on the object
    // must still finish, so it cannot simply repeat until the list of relations is empty.
    object->AddRelation(stray);
    object->AddRelation(stray);
    const QLMKERNELID objectId = object->GetId();
    EXPECT_EQ(object->Delete(), TRUE);
    EXPECT_EQ(kernel->GetEntity(objectId), nullptr);
    EXPECT_EQ(scenario->GetInstances().GetSize(), 0);
    // The test made this relation itself with new, outside the facade, so it hands it over for
    // freeing itself.
    GarbageCollector::GetInstance()->Free(stray);
}

TEST_F(ScenarioTest, ForgettingAClassClearsObjectsAndTheMessagesSentToThem)
{
    QLMObject* customer = NewObject();
    QLMObject* order = NewObject();
    order->SetClass(Get<QLMSimpleClass>(orderId));
    // Two links join the same pair in opposite directions; AddInstanceLink makes both, where
    // CreateLinkTo would refuse the second.
    const QLMKERNELID toOrder = kernel->AddInstanceLink(customer->GetId(), order->GetId());
    const QLMKERNELID toCustomer = kernel->AddInstanceLink(order->GetId(), customer->GetId());
    auto* paying = Get<QLMMessage>(kernel->AddMessage(toOrder));
    auto* other = Get<QLMMessage>(kernel->AddMessage(toCustomer));
    // Both messages keep their first receiver, the source of their link, so paying is sent to
    // customer. What clears its operation below is the class of the object its link ends at, not
    // that of its receiver.
    paying->SetOperation(Pay());
    other->SetOperation(Pay());

    Project()->ForgetReferences(Get<QLMSimpleClass>(orderId));
    EXPECT_EQ(order->GetClass(), nullptr);
    EXPECT_EQ(paying->GetOperation(), nullptr);
    EXPECT_EQ(paying->GetArguments().GetSize(), 0);
    // The other link ends at an object of no class: its message keeps its operation.
    EXPECT_EQ(other->GetOperation(), Pay());
}

TEST_F(ScenarioTest, PathsNamingAnEntityBecomeUndefined)
{
    QLMObject* a = NewObject();
    auto* link = Get<QLMInstanceLink>(kernel->AddInstanceLink(a->GetId(), NewObject()->GetId()));
    link->GetFirstPath()->SetExpression("total");
    link->GetSecondPath()->SetExpression("other");
    // The project hands it to the root module, whose own scenarios are none.
    Project()->NotifyObjectScenarios(Get<QLMAttribute>(totalId));
    EXPECT_EQ(link->GetFirstPath()->GetExpression(), CString("total"));
    // A module passes the notice to its own scenarios, so the shop has to be told directly. The
    // path that reads total becomes Undefined, and the one that reads other stays.
    Get<QLMModule>(shopId)->NotifyObjectScenarios(Get<QLMAttribute>(totalId));
    EXPECT_EQ(link->GetFirstPath()->GetExpression(), CString("Undefined"));
    EXPECT_EQ(link->GetSecondPath()->GetExpression(), CString("other"));
}

TEST_F(ScenarioTest, AnObjectWithoutAClassIsAWarningOfTheCheck)
{
    QLMObject* typed = NewObject();
    typed->SetClass(Get<QLMSimpleClass>(orderId));
    QLMObject* untyped = NewObject();
    kernel->AddInstanceLink(typed->GetId(), untyped->GetId());
    SCheckResultArray results;
    kernel->CheckModel(results);
    int warnings = 0;
    for (int i = 0; i < int(results.GetSize()); ++i)
    {
        // Results of other kinds may be present and are passed over. The count after the loop is
        // needed because the checks inside it would also pass with no warning at all.
        if (results[i].kind != SCheckResult::kindWarning)
            continue;
        ++warnings;
        EXPECT_EQ(results[i].text, CString("Object Object2 in object scenario ObjectScenario1 has not yet a type"));
        EXPECT_EQ(results[i].entity, untyped->GetId());
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(ScenarioTest, TheBrowserListsTheScenarioWithItsInstancesThenItsLinks)
{
    QLMObject* a = NewObject();
    QLMObject* b = NewObject();
    kernel->AddInstanceLink(a->GetId(), b->GetId());
    RecordingTree fresh;
    TreeMakerVisitor visitor(&fresh, nullptr);
    Get<QLMModule>(shopId)->Accept(&visitor);
    std::vector<std::string> paths = fresh.Paths();
    // The visit starts at the shop, so its other entries come first and the scenario's four come
    // last: the scenario, two objects and the link.
    std::vector<std::string> tail(paths.end() - 4, paths.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Shop/ObjectScenario1", "Shop/ObjectScenario1/Object1",
                                              "Shop/ObjectScenario1/Object2",
                                              "Shop/ObjectScenario1/InstanceLink"}));
}

TEST_F(ScenarioTest, DeletingTheScenarioEmptiesTheRegistryOfItsContents)
{
    QLMObject* a = NewObject();
    QLMObject* b = NewObject();
    const QLMKERNELID link = kernel->AddInstanceLink(a->GetId(), b->GetId());
    Get<QLMMessage>(kernel->AddMessage(link))->SetOperation(Pay());
    // The five entities to go are the scenario, two objects, the link and its message. The method
    // pay belongs to a class, so it stays and just loses the message from its list.
    const int before = int(Project()->GetIdList().GetSize());
    EXPECT_EQ(scenario->Delete(), TRUE);
    EXPECT_EQ(int(Project()->GetIdList().GetSize()), before - 5);
    EXPECT_EQ(Get<QLMModule>(shopId)->GetObjectScenarios().GetSize(), 0);
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
}

} // namespace
