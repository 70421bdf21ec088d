// The pages of the use-case model's elements filled headless: a use case's
// scenario choices, an actor's interface with "<New Method>", an actor
// instance's actor choices, a communication's navigation and an actor
// inheritance's two ends; each change through the real command manager,
// undone and redone. Links with an actor-instance end.

#include "PageTestSupport.h"

#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseModule.h"

#include <functional>

using Texts = std::vector<std::string>;

namespace
{

// Fills the property pages of the use-case elements against a recording window, edits rows by
// their label and checks the rows, the model and the undo list. A test calls Show for an object,
// reads rows with Text, Choices or Rows and changes one with Edit, given the page's index and the
// row's label. UndoRedo then takes the newest step back and forth twice, comparing the model
// through two callbacks and the stored project through Bytes. Tests call Show again before they
// read a value that an edit has changed.
class UseCasePagesTest : public PageTest
{
protected:
    // Actor1 communicates with UseCase1 and inherits from Actor2; the module
    // Shop has the scenarios ObjectScenario1 and ObjectScenario2.
    void SetUp() override
    {
        PageTest::SetUp();
        modelId = kernel->AddUseCaseModule(shopId);
        actor = Get<QLMActor>(kernel->AddActor("Actor1", modelId));
        other = Get<QLMActor>(kernel->AddActor("Actor2", modelId));
        useCase = Get<QLMUseCase>(kernel->AddUseCase("UseCase1", modelId));
        communicates = Get<QLMUseCaseCommunicates>(
            kernel->AddCommunicates("Communicates1", actor->GetId(), useCase->GetId()));
        inheritance =
            Get<QLMActorInheritance>(kernel->AddActorInheritance("Inheritance1", other->GetId(), actor->GetId()));
        s1 = Get<QLMObjectScenario>(kernel->AddObjectScenario(shopId));
        s2 = Get<QLMObjectScenario>(kernel->AddObjectScenario(shopId));
        // A fatal failure in SetUp keeps gtest from running the test body, so a test never starts
        // with one of these two pointers null.
        ASSERT_NE(inheritance, nullptr);
        ASSERT_NE(s2, nullptr);
    }
    // A missing row gives the text "<no row>", so that a comparison fails with a readable
    // difference instead of going through a null row.
    std::string Text(int page, const char* label)
    {
        _QLMPropertyStruct* row = Row(page, label);
        return row != nullptr ? std::string(row->GetText().GetString()) : std::string("<no row>");
    }
    std::string Choices(int page, const char* label)
    {
        _QLMPropertyStruct* row = Row(page, label);
        return row != nullptr ? std::string(row->GetChoicesText().GetString()) : std::string("<no row>");
    }
    // played may be null, which gives an instance without an actor; its page then reads Undefined.
    QLMInstantiatedActor* Player(QLMObjectScenario* scenario, const char* name, QLMActor* played)
    {
        auto* instance = Get<QLMInstantiatedActor>(kernel->AddActorInstance(name, scenario->GetId()));
        if (instance != nullptr)
            instance->SetActor(played);
        return instance;
    }
    // The project's bytes; with a counter pinned, as at that counter (a
    // creation's undo leaves the identifier counter where it was).
    std::vector<BYTE> Bytes() { return pinnedCounter >= 0 ? StoreAtCounter(pinnedCounter) : Store(); }
    // Undo and redo twice with the checks of before and after, and the
    // project's bytes each time.
    void UndoRedo(const std::vector<BYTE>& bytesBefore, const std::function<void()>& before,
                  const std::function<void()>& after)
    {
        // The change must already be made when UndoRedo is called, and it must be the newest undo
        // step: this snapshot is what both redos are held to. bytesBefore has to be taken with the
        // same counter setting as the snapshots made here.
        const std::vector<BYTE> bytesAfter = Bytes();
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            {
                // The inner block ends this trace before the redo, so a failure is labelled undone
                // or redone and not both.
                SCOPED_TRACE("undone");
                before();
                EXPECT_TRUE(Bytes() == bytesBefore) << Difference(Bytes(), bytesBefore);
            }
            // The loop leaves the change redone, and tests that go on after UndoRedo build on that
            // state.
            ASSERT_TRUE(manager->Redo());
            {
                SCOPED_TRACE("redone");
                after();
                EXPECT_TRUE(Bytes() == bytesAfter) << Difference(Bytes(), bytesAfter);
            }
        }
    }
    bool Refreshed(CObjectWithProperties* object)
    {
        return std::find(window.refreshed.begin(), window.refreshed.end(), object) != window.refreshed.end();
    }

    // Negative means the counter is stored as it stands; a test whose edit creates an entity sets
    // it before the first snapshot.
    int pinnedCounter = -1;
    QLMKERNELID modelId = 0;
    QLMActor* actor = nullptr;
    QLMActor* other = nullptr;
    QLMUseCase* useCase = nullptr;
    QLMUseCaseCommunicates* communicates = nullptr;
    QLMActorInheritance* inheritance = nullptr;
    QLMObjectScenario* s1 = nullptr;
    QLMObjectScenario* s2 = nullptr;
};

TEST_F(UseCasePagesTest, EachKindShowsItsTitleAndRows)
{
    auto* played = Player(s1, "IA1", nullptr);
    struct Case
    {
        const char* what;
        CObjectWithProperties* object;
        Texts pages;
        Texts lastRows; // of the general page, after the base rows
        Texts interfaceRows;
    };
    const Case cases[] = {
        {"use case", useCase, {"General properties"}, {"Scenario|ComboBox|Enable"}, {}},
        {"actor", actor, {"Actor properties", "Interface"}, {}, {"<New Method>|Link|Enable"}},
        {"actor instance", played, {"Actor properties"}, {"Actor|ComboBox|Enable"}, {}},
        {"communication", communicates, {"General properties"}, {"Navigation|ComboBox|Enable"}, {}},
        {"inheritance", inheritance, {"Inheritance properties"}, {"Actor2|Link|Enable", "Actor1|Link|Enable"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Show(c.object);
        EXPECT_EQ(PageNames(), c.pages);
        const Texts rows = Rows(0);
        // Guards the subtraction below, which would step before the first row if the page had
        // fewer rows than expected. An empty lastRows, as for the actor, compares two empty lists.
        ASSERT_GE(rows.size(), c.lastRows.size());
        EXPECT_EQ(Texts(rows.end() - std::ptrdiff_t(c.lastRows.size()), rows.end()), c.lastRows) << Dump(0);
        if (c.pages.size() > 1)
        {
            EXPECT_EQ(Rows(1), c.interfaceRows);
        }
    }
}

TEST_F(UseCasePagesTest, AUseCaseChoosesItsScenarioAmongTheModulesScenarios)
{
    Show(useCase);
    EXPECT_EQ(Text(0, "Scenario"), "<none>");
    EXPECT_EQ(Choices(0, "Scenario"), "<none>\\ObjectScenario1\\ObjectScenario2");
    std::vector<BYTE> before = Store();
    Edit(0, "Scenario", "ObjectScenario1");
    EXPECT_EQ(useCase->GetScenario(), s1);
    EXPECT_EQ(UndoText(), "changing use case's scenario");
    UndoRedo(before, [&] { EXPECT_EQ(useCase->GetScenario(), nullptr); },
             [&] { EXPECT_EQ(useCase->GetScenario(), s1); });

    // The current scenario again: nothing to undo.
    const int undos = manager->GetUndoCount();
    Show(useCase);
    EXPECT_EQ(Text(0, "Scenario"), "ObjectScenario1");
    Edit(0, "Scenario", "ObjectScenario1");
    EXPECT_EQ(manager->GetUndoCount(), undos);
}

TEST_F(UseCasePagesTest, AnotherScenarioClearsTheOldOnesActorsAndTheObjectsAndUndoGivesThemBack)
{
    // Four references are set up: IA1 plays the actor that communicates with the use case, IA2
    // plays Actor2, IA3 plays Actor1 in the new scenario, and the communication names an object of
    // the old one. The edit has to clear the first and the last and leave the other two.
    useCase->SetScenario(s1);
    QLMInstantiatedActor* inOld = Player(s1, "IA1", actor);
    QLMInstantiatedActor* otherInOld = Player(s1, "IA2", other);
    QLMInstantiatedActor* inNew = Player(s2, "IA3", actor);
    auto* object = Get<QLMObject>(kernel->AddObject(s1->GetId()));
    communicates->SetObject(object);

    Show(useCase);
    const std::vector<BYTE> before = Store();
    Edit(0, "Scenario", "ObjectScenario2");
    // Checked straight after the edit and again after each redo. The undone check leaves out IA2
    // and IA3, whose references the byte comparison covers.
    auto changed = [&]
    {
        EXPECT_EQ(useCase->GetScenario(), s2);
        EXPECT_EQ(inOld->GetActor(), nullptr);
        // Actor2 is related to the use case through Actor1 only.
        EXPECT_EQ(otherInOld->GetActor(), other);
        EXPECT_EQ(inNew->GetActor(), actor);
        EXPECT_EQ(communicates->GetObject(), nullptr);
    };
    changed();
    UndoRedo(before,
             [&]
             {
                 EXPECT_EQ(useCase->GetScenario(), s1);
                 EXPECT_EQ(inOld->GetActor(), actor);
                 EXPECT_EQ(communicates->GetObject(), object);
             },
             changed);
}

TEST_F(UseCasePagesTest, NewMethodMakesTheProposedMethodAndUndoTakesItAndTheNumberBack)
{
    Show(actor);
    EXPECT_EQ(Text(1, "<New Method>"), "m1");
    // Set before the first snapshot, so that the bytes are written as at one counter value
    // throughout. If the counter stands at 40, the new method takes an identifier and the undo
    // does not give it back; stored as at 41, the undone project still equals the one from before.
    pinnedCounter = Project()->GetSerialCounter() + 1;
    const std::vector<BYTE> before = Bytes();
    Edit(1, "<New Method>", "m1");
    ASSERT_EQ(actor->GetInterfaceMethods().GetSize(), 1);
    QLMMethod* method = actor->GetInterfaceMethods()[0];
    const QLMKERNELID id = method->GetId();
    EXPECT_EQ(method->GetName(), CString("m1"));
    EXPECT_EQ(method->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(kernel->GetEntity(id), method);
    // The window goes on to the new method, so the actor has to be shown again before its own rows
    // are read.
    EXPECT_TRUE(Refreshed(method));
    EXPECT_EQ(UndoText(), "add method");
    UndoRedo(
        before,
        [&]
        {
            EXPECT_EQ(actor->GetInterfaceMethods().GetSize(), 0);
            EXPECT_EQ(kernel->GetEntity(id), nullptr);
            // The proposed number goes back with the undo: m1 again, not m2.
            EXPECT_EQ(actor->GetNewMethodName(), CString("m1"));
        },
        [&]
        {
            ASSERT_EQ(actor->GetInterfaceMethods().GetSize(), 1);
            EXPECT_EQ(actor->GetInterfaceMethods()[0], method);
            EXPECT_EQ(kernel->GetEntity(id), method);
        });

    Show(actor);
    EXPECT_EQ(Text(1, "<New Method>"), "m2");
    EXPECT_EQ(Text(1, "m1"), "Undefined");
    Edit(1, "<New Method>", "m2");
    Show(actor);
    EXPECT_EQ(Text(1, "<New Method>"), "m3");
    // The counter is not stored: a loaded actor starts at 0 and steps over
    // the names it has.
    actor->SetMethodCounter(0);
    // From 0 the names m1 and m2 are both taken, so the proposal is m3, the same as with the
    // counter kept.
    Show(actor);
    EXPECT_EQ(Text(1, "<New Method>"), "m3");
}

TEST_F(UseCasePagesTest, AMethodRowShowsTheMethod)
{
    Show(actor);
    Edit(1, "<New Method>", "m1");
    QLMMethod* method = actor->GetInterfaceMethods()[0];
    // The creation has already recorded this method, so without the clear the check below would
    // pass whatever the second edit did.
    window.refreshed.clear();
    Show(actor);
    const int undos = manager->GetUndoCount();
    Edit(1, "m1", "Undefined");
    EXPECT_TRUE(Refreshed(method));
    EXPECT_EQ(manager->GetUndoCount(), undos);
}

// An interface method and its parameters choose among the types the actor's
// use-case model sees: the classes of its module, not those of another.
TEST_F(UseCasePagesTest, AnInterfaceMethodAndItsParametersChooseAmongTheActorsVisibleTypes)
{
    // The predefined types hold "Boolean", by which the basic types are found.
    QLMBasicModule* predefined = Project()->GetPredefinedTypesModule();
    ASSERT_NE(predefined, nullptr);
    auto* boolean = new QLMSimpleClass("Boolean", "", predefined);
    // Built with new instead of through the kernel, so the class has to be entered by hand both in
    // its module and in the project's register.
    predefined->AddClass(boolean);
    Project()->RegisterEntity(boolean);
    Show(actor);
    Edit(1, "<New Method>", "m1");
    QLMMethod* method = actor->GetInterfaceMethods()[0];
    auto* parameter = Get<QLMParameter>(kernel->AddParameter("p", 0, method->GetId()));
    ASSERT_NE(parameter, nullptr);
    for (QLMProperty* property : std::vector<QLMProperty*>{method, parameter})
    {
        Show(property);
        // The comparison is exact, so Boolean has to stay out of the list as well.
        EXPECT_EQ(Choices(0, "Type"), "Order\\Item") << property->GetName().GetString();
    }
}

TEST_F(UseCasePagesTest, AnActorInstanceChoosesAmongTheActorsOfItsUseCasesOnce)
{
    // Actor1 is related to both use cases the scenario realises.
    auto* second = Get<QLMUseCase>(kernel->AddUseCase("UseCase2", modelId));
    kernel->AddCommunicates("Communicates2", actor->GetId(), second->GetId());
    useCase->SetScenario(s1);
    second->SetScenario(s1);
    QLMInstantiatedActor* played = Player(s1, "IA1", nullptr);
    Show(played);
    EXPECT_EQ(Text(0, "Actor"), "Undefined");
    // Actor1 is reached through UseCase1 and UseCase2 but listed once. Actor2 is missing, as it
    // communicates with neither and is linked to Actor1 alone.
    EXPECT_EQ(Choices(0, "Actor"), "Undefined\\Actor1");
    const std::vector<BYTE> before = Store();
    Edit(0, "Actor", "Actor1");
    EXPECT_EQ(played->GetActor(), actor);
    EXPECT_EQ(UndoText(), "changing actor instance's actor");
    UndoRedo(before, [&] { EXPECT_EQ(played->GetActor(), nullptr); },
             [&] { EXPECT_EQ(played->GetActor(), actor); });
    Show(played);
    EXPECT_EQ(Text(0, "Actor"), "Actor1");
    Edit(0, "Actor", "Undefined");
    EXPECT_EQ(played->GetActor(), nullptr);
}

TEST_F(UseCasePagesTest, AnActorInstanceOfAScenarioWithoutUseCasesOffersOnlyUndefined)
{
    // No use case has s2 as its scenario, so there is no communication through which an actor
    // could be offered.
    QLMInstantiatedActor* played = Player(s2, "IA1", nullptr);
    Show(played);
    EXPECT_EQ(Choices(0, "Actor"), "Undefined");
}

TEST_F(UseCasePagesTest, ACommunicationsNavigationIsChosenByName)
{
    communicates->SetNavigation(1);
    Show(communicates);
    EXPECT_EQ(Text(0, "Navigation"), "Actor to Use Case");
    EXPECT_EQ(Choices(0, "Navigation"), "Actor to Use Case\\Use Case to Actor\\Bidirectional");
    const std::vector<BYTE> before = Store();
    Edit(0, "Navigation", "Bidirectional");
    // The stored value is one more than the position in the list: the first choice is 1, and
    // Bidirectional as the third is 3.
    EXPECT_EQ(communicates->GetNavigation(), 3);
    EXPECT_EQ(UndoText(), "changing communication's navigation");
    UndoRedo(before, [&] { EXPECT_EQ(communicates->GetNavigation(), 1); },
             [&] { EXPECT_EQ(communicates->GetNavigation(), 3); });
}

TEST_F(UseCasePagesTest, AnInheritanceEndShowsThatActorAndChangesNothing)
{
    const struct
    {
        const char* label;
        QLMActor* end;
    } cases[] = {{"Actor2", other}, {"Actor1", actor}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        Show(inheritance);
        window.refreshed.clear();
        const int undos = manager->GetUndoCount();
        Edit(0, c.label, "");
        // Compares the whole list, so the window must be refreshed exactly once, and with this
        // end.
        EXPECT_EQ(window.refreshed, std::vector<CObjectWithProperties*>{c.end});
        EXPECT_EQ(manager->GetUndoCount(), undos);
    }
}

TEST_F(UseCasePagesTest, ALinkWithAnActorInstanceEndHasNoPathRowsAndOneMessagePage)
{
    QLMInstantiatedActor* played = Player(s1, "IA1", nullptr);
    auto* object = Get<QLMObject>(kernel->AddObject(s1->GetId()));
    object->SetClass(Order());
    struct Case
    {
        const char* what;
        QLMInstance* source;
        QLMInstance* target;
    };
    const Case cases[] = {{"from the actor instance", played, object}, {"to the actor instance", object, played}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* link = Get<QLMInstanceLink>(kernel->AddInstanceLink(c.source->GetId(), c.target->GetId()));
        ASSERT_NE(link, nullptr);
        Show(link);
        const Texts pages = PageNames();
        ASSERT_EQ(pages.size(), 2u);
        // One message page in both directions, named after the object: no page offers messages
        // towards the actor instance.
        EXPECT_EQ(pages[1], "Messages towards Object1");
        EXPECT_EQ(Row(0, "To IA1"), nullptr);
        EXPECT_EQ(Row(0, "To Object1"), nullptr);
        // No path is needed towards the object.
        EXPECT_EQ(Row(1, "<New message>")->GetState(), PropertyState::Enable);
        EXPECT_NE(Choices(1, "<New message>").find("pay"), std::string::npos);
    }
}

TEST_F(UseCasePagesTest, AMessageToTheObjectOfAnActorLinkMayChangeItsMethodWithoutAPath)
{
    QLMInstantiatedActor* played = Player(s1, "IA1", nullptr);
    auto* object = Get<QLMObject>(kernel->AddObject(s1->GetId()));
    object->SetClass(Order());
    auto* link = Get<QLMInstanceLink>(kernel->AddInstanceLink(played->GetId(), object->GetId()));
    ASSERT_NE(link, nullptr);
    Show(link);
    // Choosing an operation's name in this row creates the message, with the object as receiver,
    // since this page holds the messages towards it.
    Edit(1, "<New message>", "pay");
    ASSERT_EQ(link->GetMessages().GetSize(), 1);
    QLMMessage* message = link->GetMessages()[0];
    EXPECT_EQ(message->GetReceiver(), object);
    EXPECT_EQ(message->GetOperation(), Pay());
    Show(message);
    EXPECT_EQ(Row(0, "Change method")->GetState(), PropertyState::Enable);
}

} // namespace
