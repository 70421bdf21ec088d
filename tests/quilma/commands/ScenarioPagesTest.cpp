// The pages of objects, links and messages filled headless: their rows, and
// each edit going through the real command manager, undone and redone.

#include "PageTestSupport.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <algorithm>
#include <functional>
#include <sstream>

using Texts = std::vector<std::string>;

namespace
{

// The fixture keeps raw pointers to entities of the model and uses them across undo and redo. This
// works as long as a command gives back the same object instead of a copy, which the message test
// checks by comparing pointers after an undo.
class ScenarioPagesTest : public PageTest
{
protected:
    // Item gains "owner" (an Order) and Order "items" (an Item); a scenario
    // with Object1 (an Order) and Object2 (an Item) linked 1 -> 2.
    void SetUp() override
    {
        // The base goes first, because the lines below already use its kernel and the ids of the
        // shop, Order and Item.
        PageTest::SetUp();
        kernel->AddAttributeTyped("owner", "Order", itemId);
        kernel->AddAttributeTyped("items", "Item", orderId);
        scenarioId = kernel->AddObjectScenario(shopId);
        first = Get<QLMObject>(kernel->AddObject(scenarioId));
        second = Get<QLMObject>(kernel->AddObject(scenarioId));
        // A fatal failure inside SetUp makes GoogleTest skip the test body, so no test runs on a
        // half-built scenario with null pointers.
        ASSERT_NE(second, nullptr);
        // The two classes decide which paths are valid. Seen from Object1, an Order, "items"
        // reaches an Item. Seen from Object2, an Item, "owner" reaches an Order.
        first->SetClass(Order());
        second->SetClass(Item());
        link = Get<QLMInstanceLink>(kernel->AddInstanceLink(first->GetId(), second->GetId()));
        ASSERT_NE(link, nullptr);
    }
    // A message on the link to Object1 calling pay, as the facade makes it.
    QLMMessage* PayingMessage()
    {
        auto* message = Get<QLMMessage>(kernel->AddMessage(link->GetId()));
        // Setting the operation also creates an argument record, still empty, for pay's one
        // parameter. Callers rely on it and index GetArguments()[0] right after this call.
        message->SetOperation(Pay());
        return message;
    }
    std::string Text(int page, const char* label)
    {
        // A missing row turns into a readable text instead of a null access, so the calling
        // expectation fails with a clear value and the test goes on.
        _QLMPropertyStruct* row = Row(page, label);
        return row != nullptr ? std::string(row->GetText().GetString()) : std::string("<no row>");
    }
    // The step, then undo and redo twice with the checks of before and after.
    void UndoRedo(const std::function<void()>& before, const std::function<void()>& after)
    {
        // The second round shows that a redo leaves the command fit to be undone again. The helper
        // ends after a redo, so the caller finds the edited state, not the original one.
        for (int round = 0; round < 2; ++round)
        {
            // A failed ASSERT in this helper returns from the helper alone. The calling test
            // carries on with its next statement.
            ASSERT_TRUE(manager->Undo());
            {
                // The inner braces end this trace before the redo runs, so a failure there is not
                // also labelled "undone".
                SCOPED_TRACE("undone");
                before();
            }
            ASSERT_TRUE(manager->Redo());
            {
                SCOPED_TRACE("redone");
                after();
            }
        }
    }

    QLMKERNELID scenarioId = 0;
    QLMObject* first = nullptr;
    QLMObject* second = nullptr;
    QLMInstanceLink* link = nullptr;
};

// A row is written as label, kind of control and enabled state, joined by bars. These four lead
// the property pages checked below, and their order counts because whole lists are compared.
const Texts kBase = {"Name|Edit|Enable", "Description|Edit|Enable", "Owner|Link|Enable",
                     "Stereotype|ComboBox|Enable"};

// Works on a copy of the base rows and adds the extra ones behind them, so one extra row lands at
// index 4.
Texts With(std::initializer_list<std::string> more)
{
    Texts rows = kBase;
    rows.insert(rows.end(), more);
    return rows;
}

} // namespace

TEST_F(ScenarioPagesTest, TheModulesFrameworkClassesAreOfferedAndUndefinedOnlyOnce)
{
    // The module keeps the classes of an attached Visual C++ project apart.
    auto* shop = Get<QLMBasicModule>(shopId);
    auto* dialogClass = new QLMSimpleClass("CShopDlg", "", shop);
    shop->AddAppFrameworkClass(dialogClass);
    // The class is built by hand and not through the kernel, so it has to be registered with the
    // project as a separate step.
    Project()->RegisterEntity(dialogClass);
    QLMObject* dialog = Get<QLMObject>(kernel->AddObject(scenarioId));
    dialog->SetClass(dialogClass);
    Show(dialog);
    EXPECT_EQ(Text(0, "Class"), "CShopDlg");
    const std::string choices = Row(0, "Class")->GetChoicesText().GetString();
    std::vector<std::string> names;
    std::stringstream split(choices);
    // The choices come as one text parted by backslashes. Splitting it lets the counts below
    // compare whole names, so "Order" inside a longer name would not be counted.
    for (std::string name; std::getline(split, name, '\\');)
        names.push_back(name);
    // The list joins the module's ordinary classes with its framework classes. The entry for no
    // class must not appear once for each of the two sources.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Undefined"), 1) << choices;
    EXPECT_EQ(std::count(names.begin(), names.end(), "CShopDlg"), 1) << choices;
    EXPECT_EQ(std::count(names.begin(), names.end(), "Order"), 1) << choices;
}

TEST_F(ScenarioPagesTest, AnObjectGetsItsClassFromTheVisibleTypes)
{
    // A fresh object is needed here, because the fixture's two already have a class and would not
    // show "Undefined".
    QLMObject* third = Get<QLMObject>(kernel->AddObject(scenarioId));
    Show(third);
    EXPECT_EQ(PageNames(), Texts({"Object properties"}));
    EXPECT_EQ(Rows(0), With({"Class|ComboBox|Enable"}));
    const std::string choices = Row(0, "Class")->GetChoicesText().GetString();
    // Searching backwards from position 0 can match nowhere but at the start, so this checks that
    // "Undefined" is the first choice.
    EXPECT_EQ(choices.rfind("Undefined\\", 0), 0u) << choices;
    EXPECT_NE(choices.find("\\Order"), std::string::npos) << choices;
    EXPECT_NE(choices.find("\\Item"), std::string::npos) << choices;
    EXPECT_EQ(Text(0, "Class"), "Undefined");

    const std::vector<BYTE> before = Store();
    Edit(0, "Class", "Order");
    EXPECT_EQ(third->GetClass(), Order());
    EXPECT_EQ(UndoText(), "changing object's class");
    const std::vector<BYTE> after = Store();
    // The checks compare the whole stored project as well as the class pointer. An undo that
    // restored the pointer but left a trace elsewhere in the bytes would fail.
    UndoRedo(
        [&]
        {
            EXPECT_EQ(third->GetClass(), nullptr);
            EXPECT_TRUE(Store() == before);
        },
        [&]
        {
            EXPECT_EQ(third->GetClass(), Order());
            EXPECT_TRUE(Store() == after);
        });
    EXPECT_EQ(kernel->GetObjectClassName(third->GetId()), CString("Order"));
}

TEST_F(ScenarioPagesTest, LinkPagesDependOnTheEndsAndThePaths)
{
    // A case holds a function that prepares and returns the link to show. It may change the model,
    // so it must not run before its turn.
    struct Case
    {
        const char* what;
        std::function<QLMInstanceLink*()> make;
        Texts pages;
        Texts general;
        Texts messagePageRows;
    };
    // The cases share one model and their order matters. The second sets a path on the fixture's
    // link that stays set, so the case without paths has to come first.
    const std::vector<Case> cases = {
        {"two objects, no paths",
         [&] { return link; },
         {"Link properties", "Messages towards Object1", "Messages towards Object2"},
         With({"To Object2|Edit|Enable", "To Object1|Edit|Enable"}),
         {"<New message>|ComboBox|Grayed"}},
        {"a path towards the source",
         [&]
         {
             // This is the path from Object2 back to Object1. Once it is set, the row for a new
             // message to Object1 changes from Grayed to Enable.
             link->GetFirstPath()->SetExpression("owner");
             return link;
         },
         {"Link properties", "Messages towards Object1", "Messages towards Object2"},
         With({"To Object2|Edit|Enable", "To Object1|Edit|Enable"}),
         {"<New message>|ComboBox|Enable"}},
        {"a self link",
         [&] { return Get<QLMInstanceLink>(kernel->AddInstanceLink(first->GetId(), first->GetId())); },
         {"Link properties", "Messages towards Object1"},
         kBase,
         {"<New message>|ComboBox|Enable"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The link is made inside the loop and not while the table is built. Otherwise the path
        // "owner" would already exist when the first case is shown.
        QLMInstanceLink* shown = c.make();
        Show(shown);
        EXPECT_EQ(PageNames(), c.pages);
        EXPECT_EQ(Rows(0), c.general);
        // Page 1 holds the messages towards Object1. The self link gets an enabled row although no
        // path was set on it, and its general page has no path rows.
        EXPECT_EQ(Rows(1), c.messagePageRows);
    }
    // Object1's page offers Order's method, its constructors and destructor.
    Show(link);
    // The path "owner" set by the second case is still on the link, so the row is enabled and has
    // the methods of Order to offer.
    const std::string choices = Row(1, "<New message>")->GetChoicesText().GetString();
    EXPECT_EQ(choices.rfind("Undefined\\pay", 0), 0u) << choices;
}

TEST_F(ScenarioPagesTest, APathIsCheckedStoredAndTakenBack)
{
    Show(link);
    // From Item, "owner" reaches an Order: the path towards Object1.
    EXPECT_EQ(Edit(0, "To Object1", "owner"), "owner");
    // The first path belongs to the end at Object1 and the second path to the end at Object2. The
    // row labels name the object that the path leads to.
    EXPECT_EQ(link->GetFirstPath()->GetExpression(), CString("owner"));
    EXPECT_EQ(UndoText(), "changing link's path");
    UndoRedo([&] { EXPECT_EQ(link->GetFirstPath()->GetExpression(), CString()); },
             [&] { EXPECT_EQ(link->GetFirstPath()->GetExpression(), CString("owner")); });

    // "self" from Order stays an Order: no path to Object2; the box says why.
    const int undos = manager->GetUndoCount();
    // The undo and redo above changed the link directly in the model, so the page is filled again
    // before the next edit.
    Show(link);
    Edit(0, "To Object2", "self");
    EXPECT_EQ(link->GetSecondPath()->GetExpression(), CString());
    // A refused edit must leave no step behind, or the user would have to undo something that
    // changed nothing.
    EXPECT_EQ(manager->GetUndoCount(), undos);
    ASSERT_FALSE(kernelApplication.messages.empty());
    EXPECT_EQ(kernelApplication.messages.back().rfind("Path: This is not a path!", 0), 0u);
    // The message also names the class that the path should have reached: Item, the class of
    // Object2.
    EXPECT_NE(kernelApplication.messages.back().find("Item"), std::string::npos);
    // "items" does reach Object2.
    Show(link);
    Edit(0, "To Object2", "items");
    EXPECT_EQ(link->GetSecondPath()->GetExpression(), CString("items"));

    // An end without class refuses silently.
    second->SetClass(nullptr);
    // The count is taken after the class is removed and before the edit. The box shown earlier for
    // "self" is already in the list, so a check for an empty list would not do here.
    const std::size_t shown = kernelApplication.messages.size();
    Show(link);
    // The text differs from the stored "items" on purpose. If the edit were wrongly accepted, the
    // next check would see it.
    Edit(0, "To Object2", "items2");
    EXPECT_EQ(link->GetSecondPath()->GetExpression(), CString("items"));
    EXPECT_EQ(kernelApplication.messages.size(), shown);
}

TEST_F(ScenarioPagesTest, ANewMessageGoesToThePagesEndAndComesBackOnRedo)
{
    // Without this path towards the receiver the row for a new message is grayed, as the page test
    // above shows.
    link->GetFirstPath()->SetExpression("owner");
    Show(link);
    const std::vector<BYTE> before = Store();
    Edit(1, "<New message>", "pay");
    // This has to be fatal, since the next line takes element 0 of the list.
    ASSERT_EQ(link->GetMessages().GetSize(), 1);
    QLMMessage* message = link->GetMessages()[0];
    const QLMKERNELID messageId = message->GetId();
    EXPECT_NE(messageId, 0u);
    EXPECT_EQ(message->GetReceiver(), first);
    EXPECT_EQ(message->GetOperation(), Pay());
    EXPECT_EQ(message->GetArguments().GetSize(), 1);
    // The label is built from the message's number, its receiver and the method with its
    // arguments. The single argument is still empty, so nothing stands between the parentheses.
    EXPECT_EQ(message->GetLabel(), CString("1. Object1: pay()"));
    // A message is known on two sides, by its link and by the method it calls. Creation, deletion,
    // undo and redo must keep both lists in step.
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 1);
    EXPECT_EQ(UndoText(), "add message");
    const std::vector<BYTE> after = Store();
    UndoRedo(
        [&]
        {
            EXPECT_EQ(link->GetMessages().GetSize(), 0);
            EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
            // A creation uses up a serial: the rest of the bytes are the same.
            std::vector<BYTE> undone = Store();
            // Only the size can be compared here, since the used serial stays used and changes
            // some bytes without changing their number.
            EXPECT_EQ(undone.size(), before.size());
            EXPECT_EQ(Project()->GetEntity(messageId), nullptr);
        },
        [&]
        {
            EXPECT_EQ(link->GetMessages().GetSize(), 1);
            EXPECT_EQ(Pay()->GetMessages().GetSize(), 1);
            // Equal bytes also mean that the redo gave the message its old identifier and did not
            // take a new serial.
            EXPECT_TRUE(Store() == after) << Difference(Store(), after);
        });
    // The message is listed on Object1's page; its delete action takes it away, undoably.
    Show(link);
    EXPECT_EQ(Rows(1), (Texts{"<New message>|ComboBox|Enable", "1.newMessage|Link|Enable"}));
    EXPECT_EQ(Text(1, "1.newMessage"), "pay");
    Act(1, "1.newMessage");
    EXPECT_EQ(link->GetMessages().GetSize(), 0);
    EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
    EXPECT_EQ(UndoText(), "delete message");
    Show(link);
    EXPECT_EQ(Rows(1), (Texts{"<New message>|ComboBox|Enable"}));
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(link->GetMessages().GetSize(), 1);
    // The identifier must lead to the very same object again. Otherwise pointers held elsewhere,
    // such as this one, would go stale after an undo.
    EXPECT_EQ(Project()->GetEntity(messageId), message);
    EXPECT_TRUE(Store() == after);
}

TEST_F(ScenarioPagesTest, AMessagePageShowsItsMethodAndArguments)
{
    // The link has no path yet, which is why "Change method" is expected to be grayed while the
    // argument can already be edited.
    QLMMessage* message = PayingMessage();
    Show(message);
    EXPECT_EQ(PageNames(), Texts({"Message properties"}));
    EXPECT_EQ(Rows(0), With({"Message syncronization|ComboBox|Enable", "View method|Link|Enable",
                             "Change method|ComboBox|Grayed", "amount:Integer|Edit|Enable"}));
    EXPECT_EQ(Text(0, "View method"), "pay");
    EXPECT_EQ(Text(0, "amount:Integer"), "");

    // A path towards the receiver lets the method be changed.
    link->GetFirstPath()->SetExpression("owner");
    Show(message);
    // Index 6 follows from the order of the rows: four base rows at 0 to 3, then synchronization
    // at 4, "View method" at 5 and "Change method" at 6.
    EXPECT_EQ(Rows(0)[6], "Change method|ComboBox|Enable");

    // A file's message may hold no argument record at all.
    message->GetArguments().RemoveAll();
    // The operation is still pay, so the row for its parameter is still shown. An absent record
    // reads "Not assigned yet", while a record with no text reads as an empty string.
    Show(message);
    EXPECT_EQ(Text(0, "amount:Integer"), "Not assigned yet");
    EXPECT_EQ(message->GetLabel(), CString("1. Object1: pay()"));
}

// "<New parameter>" on a method gives each message that calls it one more,
// empty argument; messages of other methods keep theirs.
TEST_F(ScenarioPagesTest, ANewParameterGivesEveryCallAnEmptyArgument)
{
    std::vector<QLMMessage*> calls = {PayingMessage(), PayingMessage(), PayingMessage()};
    // Only the middle call gets a text. This shows that the new argument is put behind the
    // existing one and does not overwrite it.
    calls[1]->GetArguments()[0]->SetExpression("5");
    QLMMessage* other = Get<QLMMessage>(kernel->AddMessage(link->GetId()));
    QLMMethod* ship = Get<QLMMethod>(kernel->AddMethod("ship", 0, orderId));
    // The method ship has no parameters, so this message starts with no arguments and must end
    // with none.
    other->SetOperation(ship);
    Show(Pay());
    Edit(1, "<New parameter>", "p1");
    ASSERT_EQ(Pay()->GetParameters().GetSize(), 2);
    for (QLMMessage* message : calls)
    {
        ASSERT_EQ(message->GetArguments().GetSize(), 2);
        EXPECT_EQ(message->GetArgumentText(1), CString(""));
    }
    EXPECT_EQ(calls[1]->GetArgumentText(0), CString("5"));
    // The two arguments "5" and "" are joined by a comma, so the empty one still shows as the gap
    // after it.
    EXPECT_EQ(calls[1]->GetArgumentsText(), CString("(5,)"));
    EXPECT_EQ(other->GetArguments().GetSize(), 0);
}

TEST_F(ScenarioPagesTest, EachMessageEditIsOneUndoableStep)
{
    link->GetFirstPath()->SetExpression("owner");
    QLMMessage* message = PayingMessage();
    // The argument starts as "3", so that the case which picks the same method again has something
    // to empty.
    message->GetArguments()[0]->SetExpression("3");
    struct Case
    {
        const char* what;
        std::function<void()> edit;
        const char* undoText;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"synchronisation", [&] { Edit(0, "Message syncronization", "Asyncronous"); },
         "changing message's synchronization", [&] { EXPECT_EQ(message->GetSynchronization(), 2); }},
        {"an argument", [&] { Edit(0, "amount:Integer", "7"); }, "changing message's argument",
         [&] { EXPECT_EQ(message->GetArgumentText(0), CString("7")); }},
        {"the same method empties the arguments", [&] { Edit(0, "Change method", "pay"); },
         "changing message's method",
         [&]
         {
             // Picking pay again keeps the operation but builds its arguments anew: there is still
             // one record, and its "3" is gone.
             EXPECT_EQ(message->GetOperation(), Pay());
             EXPECT_EQ(message->GetArguments().GetSize(), 1);
             EXPECT_EQ(message->GetArgumentText(0), CString());
         }},
        {"no method", [&] { Edit(0, "Change method", "Undefined"); }, "changing message's method",
         [&]
         {
             EXPECT_EQ(message->GetOperation(), nullptr);
             EXPECT_EQ(message->GetArguments().GetSize(), 0);
             // With no method chosen, the message must also leave pay's own list of callers.
             EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Show(message);
        const std::vector<BYTE> before = Store();
        c.edit();
        EXPECT_EQ(UndoText(), c.undoText);
        c.check();
        const std::vector<BYTE> after = Store();
        // An edit that changed nothing would pass the undo checks below without proving anything,
        // so a difference in the bytes is required first.
        EXPECT_FALSE(before == after);
        UndoRedo([&] { EXPECT_TRUE(Store() == before) << Difference(Store(), before); },
                 [&] { EXPECT_TRUE(Store() == after) << Difference(Store(), after); });
        // UndoRedo ends with the edit done. One more undo puts the message back to pay with "3",
        // so that the cases do not build on each other.
        ASSERT_TRUE(manager->Undo());
    }
}

TEST_F(ScenarioPagesTest, AnArgumentMissingFromAFileIsMadeByItsEditAndUndoneAway)
{
    QLMMessage* message = PayingMessage();
    message->GetArguments().RemoveAll();
    Show(message);
    // There is no record at index 0 to change, so the edit has to create one. Its undo must remove
    // the record again and not merely empty it, as the count of 0 below checks.
    Edit(0, "amount:Integer", "5");
    ASSERT_EQ(message->GetArguments().GetSize(), 1);
    EXPECT_EQ(message->GetArgumentText(0), CString("5"));
    UndoRedo([&] { EXPECT_EQ(message->GetArguments().GetSize(), 0); },
             [&] { EXPECT_EQ(message->GetArgumentText(0), CString("5")); });

    // A text of another type is refused with the check's message.
    const int undos = manager->GetUndoCount();
    Show(message);
    // The parameter is an Integer, which "self" does not give, so the text is refused. The old "5"
    // stays and no undo step is added.
    Edit(0, "amount:Integer", "self");
    EXPECT_EQ(message->GetArgumentText(0), CString("5"));
    EXPECT_EQ(manager->GetUndoCount(), undos);
    EXPECT_FALSE(kernelApplication.messages.empty());
}
