// Object scenarios in the project file: the shop with a scenario written by
// hand (two objects, a link with both paths and two messages, one calling
// pay), stored, loaded and stored again byte for byte; older messages; files
// whose scenarios do not hold together, opened without what does not, which
// is named; files that list an element twice or end early, refused whole;
// the messages a state allows, listed by their methods.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <algorithm>

namespace
{

// Object and class tags in writing order: the scenario comes with Shop's
// module part, before Shop's lists, so pay, Order and EType1 are written
// where the messages and the objects first name them.
enum Tag : unsigned
{
    tDummy = 4,
    tRoot = 6,
    tBasicClass = 7,
    tBasicTypes = 8,
    tSimpleClass = 9,
    tUndefined = 10,
    tShop = 11,
    tScenarioClass,
    tScenario,
    tObjectClass,
    tObject1,
    tLinkClass,
    tLink,
    tObject2,
    tMessageClass,
    tMessage1,
    tMethodClass,
    tPay,
    tOrder,
    tAttributeClass,
    tTotal,
    tEnumClass,
    tEnum,
    tConstructor,
    tDestructor,
    tParameterClass,
    tAmount,
    tInfoClass,
    tArgument,
    tMessage2
};

unsigned ClassRef(unsigned tag)
{
    return 0x8000u | tag;
}

void ModuleFields(Bytes& b)
{
    b.u32(0);                              // relations
    b.u32(1).str("").null().u16(0).u16(0); // visibility, header, use cases, includes
}

// An entity part whose owner the caller writes between head and tail.
void Head(Bytes& b, const char* name)
{
    b.str(name).str("");
}

void Tail(Bytes& b, std::uint32_t id)
{
    b.u32(id).u32(0).u32(1).u32(1);
    b.str("").null().u32(0);
}

void MethodTail(Bytes& b, unsigned message = 0)
{
    b.u32(0).u32(1); // access, visibility
    EmptyInfo(b);    // body (member part)
    EmptyInfo(b);    // precondition
    EmptyInfo(b);    // body again
    EmptyInfo(b);    // postcondition
    if (message != 0)
        b.u32(1).u16(message); // the messages calling it
    else
        b.u32(0);
    b.u32(0).u32(0).u32(1).u32(0).u32(0);
    b.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).str("").u16(0);
    b.u16(0);
}

Bytes& Info(Bytes& b, const char* expression)
{
    return b.str(expression).u16(0).str("");
}

struct Options
{
    unsigned messageSchema = 37;
    bool targetListsNoLink = false;      // Object2 does not list the link
    bool targetOutsideScenario = false;  // Object2 is not an instance of the scenario
    bool messageListedTwice = false;     // the link lists the second message twice
    bool constructorListsPayMessage = false;
};

// Order, written where pay first names it as its owner.
void Order(Bytes& b, const Options& options)
{
    b.u16(ClassRef(tSimpleClass));
    EntityPart(b, "Order", tShop, 11).u32(0).u32(0); // relations, abstract
    b.u32(1).newClass(37, "QLMAttribute");
    EntityPart(b, "total", tOrder, 12);
    b.newClass(37, "QLMEnumeratedType"); // its type, first named here
    EntityPart(b, "EType1", tShop, 8, 0, 0, 0).u32(0).str("");
    b.u16(2).str("open").str("paid");
    b.u16(0).u16(0).u16(0).str(""); // const, pointer, reference, future type
    b.u32(0).u32(0).u32(1);
    EmptyInfo(b);
    EmptyInfo(b);
    b.u32(0).u32(1).u32(0);
    b.u32(1).u16(tPay); // methods: pay, being written
    EmptyInfo(b);       // invariant
    b.u32(1).u16(ClassRef(tMethodClass));
    EntityPart(b, "", tOrder, 10);
    b.u16(tUndefined).u16(0).u16(0).u16(0).str("").u32(0);
    MethodTail(b, options.constructorListsPayMessage ? unsigned(tMessage1) : 0u);
    b.null().u32(1).u32(0); // top state, interface, abstract
    b.u16(ClassRef(tMethodClass));
    EntityPart(b, "~", tOrder, 9);
    b.u16(tUndefined).u16(0).u16(0).u16(0).str("").u32(0);
    MethodTail(b);
    b.str("").str("").u32(0).u32(0).null();
}

// The shop's file with "ObjectScenario1" in Shop: Object1 of Order and
// Object2 joined by a link with both paths; on it message 1 calls pay with
// the argument "42", synchronisation 2, and message 2 calls nothing.
Bytes ScenarioFile(const Options& options = Options())
{
    Bytes b;
    b.str("0.9.2.8");
    b.newClass(37, "QLMProject");
    EntityPart(b, "P", 0, 2);
    b.u32(1).newClass(37, "QLMDummyType");
    EntityPart(b, "T", 0, 0).u32(0);
    b.u32(1).u32(0).str("").str("");
    b.u32(0);

    b.newClass(37, "QLMComposedModule");
    EntityPart(b, "MainModule", 2, 3);
    ModuleFields(b);
    b.u32(0); // scenarios
    EntityPart(b, "Module diagram", tRoot, 4);
    b.u32(2);

    b.newClass(37, "QLMBasicModule");
    EntityPart(b, "BasicTypes", tRoot, 5);
    ModuleFields(b);
    b.u32(0);
    EntityPart(b, "Class diagram", 0, 0);
    b.u32(0).u32(0).u32(1);
    b.newClass(37, "QLMSimpleClass");
    EntityPart(b, "Undefined", tBasicTypes, 6).u32(0).u32(0);
    b.u32(0).u32(0);
    EmptyInfo(b);
    b.u32(0).null().u32(1).u32(0).null();
    b.str("").str("").u32(0).u32(0).null();
    b.u32(0).u32(0).u32(0).u32(0).u32(0);

    b.u16(ClassRef(tBasicClass));
    EntityPart(b, "Shop", tRoot, 7);
    ModuleFields(b);
    b.u32(1).newClass(37, "QLMObjectScenario");
    EntityPart(b, "ObjectScenario1", tShop, 15);
    b.u32(options.targetOutsideScenario ? 1 : 2).newClass(37, "QLMObject");
    EntityPart(b, "Object1", tScenario, 16);
    b.u32(1).newClass(37, "QLMInstanceLink"); // Object1's relations: the link
    EntityPart(b, "InstanceLink", tScenario, 18);
    b.u32(0).u16(tObject1).u16(ClassRef(tObjectClass)); // relations, source, target
    EntityPart(b, "Object2", tScenario, 17);
    if (options.targetListsNoLink)
        b.u32(0);
    else
        b.u32(1).u16(tLink);
    b.null(); // Object2 has no class
    Info(b, "customer");
    Info(b, "order");
    b.u32(options.messageListedTwice ? 3 : 2).newClass(options.messageSchema, "QLMMessage");
    EntityPart(b, "newMessage", tLink, 19);
    b.newClass(37, "QLMMethod"); // message 1's operation
    Head(b, "pay");
    Order(b, options);
    Tail(b, 13);
    b.u16(tUndefined).u16(0).u16(0).u16(0).str("");
    b.u32(1).newClass(37, "QLMParameter");
    EntityPart(b, "amount", tPay, 14);
    b.u16(tOrder).u16(0).u16(0).u16(0).str("");
    EmptyInfo(b);
    MethodTail(b, tMessage1);
    b.u16(tObject1).u32(1); // receiver, number
    if (options.messageSchema >= 35)
        b.u32(2);
    b.u32(1).newClass(37, "QLMSemanticInfo");
    Info(b, "42");
    b.u16(ClassRef(tMessageClass));
    EntityPart(b, "newMessage", tLink, 20);
    b.null().u16(tObject1).u32(2); // no operation, receiver, number
    if (options.messageSchema >= 35)
        b.u32(0);
    b.u32(0);
    if (options.messageListedTwice)
        b.u16(tMessage2);
    b.u16(tOrder); // Object1's class
    if (!options.targetOutsideScenario)
        b.u16(tObject2);
    b.u32(1).u16(tLink); // the scenario's links

    EntityPart(b, "Class diagram", 0, 0);
    b.u32(1).u16(tDummy);
    b.u32(1).u16(tEnum);
    b.u32(1).u16(tOrder);
    b.u32(0).u32(0).u32(0).u32(0).u32(0);

    b.u32(0);  // the root's module uses
    b.u32(0);  // saved value
    b.u32(20); // serial counter
    b.str("");
    b.u16(0);
    b.str("").str("").str("").u32(0).u32(0).u32(0).u16(0).u16(0).u32(0);
    return b;
}

std::size_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return i;
}

class ScenarioFileTest : public ModelTest
{
protected:
    // The shop with the scenario of ScenarioFile, made through the facade.
    void BuildScenario()
    {
        BuildShop();
        const QLMKERNELID scenario = kernel->AddObjectScenario(shopId);
        auto* first = Get<QLMObject>(kernel->AddObject(scenario));
        auto* second = Get<QLMObject>(kernel->AddObject(scenario));
        first->SetClass(Get<QLMSimpleClass>(orderId));
        auto* link = Get<QLMInstanceLink>(kernel->AddInstanceLink(first->GetId(), second->GetId()));
        link->GetFirstPath()->SetExpression("customer");
        link->GetSecondPath()->SetExpression("order");
        auto* paying = Get<QLMMessage>(kernel->AddMessage(link->GetId()));
        paying->SetOperation(Get<QLMMethod>(payId));
        paying->SetSynchronization(2);
        paying->GetArguments()[0]->SetExpression("42");
        kernel->AddMessage(link->GetId());
    }
};

TEST_F(ScenarioFileTest, TheScenarioStoresToTheHandWrittenBytes)
{
    BuildScenario();
    const std::vector<BYTE> expected = ScenarioFile().data;
    const std::vector<BYTE> stored = Store();
    EXPECT_EQ(stored, expected) << "first difference at " << FirstDifference(stored, expected);
    CheckSeed("scenario.prj", expected);
}

TEST_F(ScenarioFileTest, LoadingTheBytesGivesTheScenarioBackRegisteredAndStoresThemAgain)
{
    const std::vector<BYTE> bytes = ScenarioFile().data;
    ASSERT_TRUE(Load(bytes));
    auto* scenario = Get<QLMObjectScenario>(15);
    auto* first = Get<QLMObject>(16);
    auto* second = Get<QLMObject>(17);
    auto* link = Get<QLMInstanceLink>(18);
    auto* paying = Get<QLMMessage>(19);
    auto* plain = Get<QLMMessage>(20);
    for (QLMProjectEntity* e : std::initializer_list<QLMProjectEntity*>{scenario, first, second, link, paying, plain})
        ASSERT_NE(e, nullptr);
    EXPECT_EQ(Project()->GetIdList().GetSize(), 19);
    EXPECT_EQ(scenario->GetOwner(), Get<QLMModule>(7));
    EXPECT_EQ(first->GetClass(), Get<QLMSimpleClass>(11));
    EXPECT_EQ(second->GetClass(), nullptr);
    EXPECT_EQ(link->GetSource(), first);
    EXPECT_EQ(link->GetTarget(), second);
    EXPECT_EQ(link->GetFirstPath()->GetExpression(), CString("customer"));
    EXPECT_EQ(link->GetSecondPath()->GetExpression(), CString("order"));
    EXPECT_EQ(paying->GetSynchronization(), 2);
    EXPECT_EQ(paying->GetOperation(), Get<QLMMethod>(13));
    ASSERT_EQ(Get<QLMMethod>(13)->GetMessages().GetSize(), 1);
    EXPECT_EQ(kernel->GetDisplayText(18), CString("1. Object1: pay(42)\r\n2. Object1: Undefined()\r\n"));

    const std::vector<BYTE> again = Store();
    EXPECT_EQ(again, bytes) << "first difference at " << FirstDifference(again, bytes);
}

TEST_F(ScenarioFileTest, MessagesOfOlderFilesAreSimple)
{
    Options older;
    older.messageSchema = 34;
    ASSERT_TRUE(Load(ScenarioFile(older).data));
    EXPECT_EQ(Get<QLMMessage>(19)->GetSynchronization(), 0);
    EXPECT_EQ(Get<QLMMessage>(19)->GetLabel(), CString("1. Object1: pay(42)"));
}

TEST_F(ScenarioFileTest, WhatDoesNotHoldTogetherIsLeftOutAndNamedAndTheRestOpens)
{
    struct Row
    {
        const char* what;
        Options options;
        std::vector<std::string> lines; // after the heading
        std::vector<QLMKERNELID> ids;   // what each line names
        std::vector<QLMKERNELID> gone;  // not registered
    };
    std::vector<Row> rows(3);
    rows[0].what = "a link's target lists no link";
    rows[0].options.targetListsNoLink = true;
    rows[0].lines = {"3 Link InstanceLink of object scenario ObjectScenario1 ends at an object that does not "
                     "list it; it was left out with its messages."};
    rows[0].ids = {15};
    rows[0].gone = {18, 19, 20};
    rows[1].what = "a link's target outside the scenario";
    rows[1].options.targetOutsideScenario = true;
    rows[1].lines = {"3 Link InstanceLink of object scenario ObjectScenario1 ends at an object that is not in "
                     "the scenario; it was left out with its messages."};
    rows[1].ids = {15};
    rows[1].gone = {17, 18, 19, 20};
    rows[2].what = "a constructor listing pay's message";
    rows[2].options.constructorListsPayMessage = true;
    rows[2].lines = {"3 A constructor of class Order lists message newMessage, which does not call it; it was "
                     "left out of the method's messages."};
    rows[2].ids = {10};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        application.outputLines.clear();
        application.outputIds.clear();
        ASSERT_TRUE(LoadFrom(ScenarioFile(row.options).data, [&](CArchive& ar) {
            ar.m_strFileName = "/p/Shop.prj";
            kernel->LoadProject(ar);
        }));
        ASSERT_NE(Project(), nullptr);
        ASSERT_EQ(application.outputLines.size(), row.lines.size() + 1);
        EXPECT_EQ(application.outputLines[0],
                  "2 /p/Shop.prj did not hold together everywhere; what did not was left out:");
        for (std::size_t i = 0; i < row.lines.size(); ++i)
        {
            EXPECT_EQ(application.outputLines[i + 1], row.lines[i]);
            EXPECT_EQ(application.outputIds[i + 1], row.ids[i]);
        }
        // The rest of the model is there, and holds together now.
        EXPECT_NE(Get<QLMObjectScenario>(15), nullptr);
        EXPECT_NE(Get<QLMObject>(16), nullptr);
        EXPECT_NE(Get<QLMMethod>(13), nullptr);
        for (QLMKERNELID id : row.gone)
            EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
        ScenarioFault fault;
        EXPECT_FALSE(Project()->FindScenarioFault(fault)) << fault.text.GetString();
        // A save of it opens again without a word.
        const std::vector<BYTE> again = Store();
        application.outputLines.clear();
        ASSERT_TRUE(Load(again));
        EXPECT_TRUE(application.outputLines.empty());
        EXPECT_EQ(Store(), again);
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
    }
}

TEST_F(ScenarioFileTest, FilesThatListAnElementTwiceOrEndEarlyAreStillRefusedWhole)
{
    const std::vector<BYTE> good = ScenarioFile().data;
    GarbageCollector::GetInstance()->FreeAll();
    const std::size_t ownedBefore = GarbageCollector::GetInstance()->GetOwnedCount();
    Options twice;
    twice.messageListedTwice = true;
    std::vector<std::pair<const char*, std::vector<BYTE>>> files;
    files.emplace_back("a message listed twice", ScenarioFile(twice).data);
    // Cut inside the scenario: after Object2's name.
    const std::string object2 = "\x07Object2";
    auto at = std::search(good.begin(), good.end(), object2.begin(), object2.end());
    ASSERT_NE(at, good.end());
    files.emplace_back("a cut scenario", std::vector<BYTE>(good.begin(), at + 8));

    for (const auto& [what, bytes] : files)
    {
        SCOPED_TRACE(what);
        NewProject();
        bool refused = false;
        try
        {
            Load(bytes);
        }
        catch (CArchiveException&)
        {
            refused = true;
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(kernel->GetProject(), nullptr);
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), ownedBefore);
        EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);

        ASSERT_TRUE(Load(good));
        EXPECT_NE(Get<QLMObjectScenario>(15), nullptr);
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
    }
}

// A state's allowed message calls a method, which lists it like the
// messages of links: the project opens again with both lists as they were.
TEST_F(ScenarioFileTest, AMessageAStateAllowsOpensAgainListedByItsMethod)
{
    BuildScenario();
    auto* top = Get<QLMConcreteState>(kernel->GetClassStateMachine(orderId));
    ASSERT_NE(top, nullptr);
    auto* allowed = new QLMMessage("pay", "", top);
    allowed->SetOperation(Get<QLMMethod>(payId));
    top->AddAllowedMessage(allowed);
    Project()->RegisterEntity(allowed);
    const QLMKERNELID allowedId = allowed->GetId();
    ScenarioFault fault;
    EXPECT_FALSE(Project()->FindScenarioFault(fault)) << fault.text.GetString();

    const std::vector<BYTE> bytes = Store();
    ASSERT_TRUE(Load(bytes));
    EXPECT_TRUE(application.outputLines.empty());
    auto* pay = Get<QLMMethod>(payId);
    auto* read = Get<QLMMessage>(allowedId);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(pay->GetMessages().GetSize(), 2);
    EXPECT_EQ(pay->GetMessages()[1], read);
    EXPECT_EQ(read->GetOperation(), pay);
    ASSERT_EQ(Get<QLMConcreteState>(read->GetOwner()->GetId())->GetAllowedMessages().GetSize(), 1);
    EXPECT_EQ(Store(), bytes);
}

TEST_F(ScenarioFileTest, AMessageOfAnOlderSchemaStandingAloneReadsSynchronisationZero)
{
    for (unsigned schema : {34u, 35u})
    {
        Bytes b;
        b.newClass(schema, "QLMMessage");
        EntityPart(b, "m", 0, 0);
        b.null().null().u32(4);
        if (schema >= 35)
            b.u32(3);
        b.u32(0);
        QLMMessage* read = nullptr;
        EXPECT_TRUE(LoadFrom(b.data, [&](CArchive& ar)
                             { read = static_cast<QLMMessage*>(ar.ReadObject(RUNTIME_CLASS(QLMMessage))); }));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetNumber(), 4);
        EXPECT_EQ(read->GetSynchronization(), schema >= 35 ? 3 : 0);
        GarbageCollector::GetInstance()->Free(read);
    }
}

} // namespace
