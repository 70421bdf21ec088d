// The pages of states and transitions filled headless: a concrete state's
// variables (default names, deletion), its allowed messages (registered,
// never twice by name, removal), and a transition's method rows: the
// constructors from the initial state, the destructor into the final state,
// an inherited method by its base's name, "Undefined" graying the
// conditions. What a page removes stays with the reclaimer; an allowed
// message removed does not come back to its method with an undo, and one
// of a state whose creation is undone leaves its method's list; one allowed
// for a method whose creation is undone calls nothing until the redo.

#include "PageTestSupport.h"
#include "ReadBackSupport.h"

#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CmdNewState.h"
#include "quilma/commands/CmdNewTransition.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"

#include <filesystem>
#include <unistd.h>

using Texts = std::vector<std::string>;

namespace
{

class StatePagesTest : public PageTest
{
protected:
    QLMState* NewState(int kind)
    {
        auto* command = new CmdNewState(Order(), kind);
        EXPECT_TRUE(manager->Execute(command));
        return static_cast<QLMState*>(command->GetEntity());
    }
    QLMTransition* NewTransition(QLMState* from, QLMState* to)
    {
        auto* command = new CmdNewTransition(from, to);
        EXPECT_TRUE(manager->Execute(command));
        return static_cast<QLMTransition*>(command->GetEntity());
    }
    int PageOf(const std::string& name)
    {
        const Texts names = PageNames();
        const auto found = std::find(names.begin(), names.end(), name);
        return found != names.end() ? int(found - names.begin()) : -1;
    }
    std::string Text(int page, const char* label)
    {
        _QLMPropertyStruct* row = Row(page, label);
        return row != nullptr ? std::string(row->GetText().GetString()) : std::string("<no row>");
    }
};

TEST_F(StatePagesTest, VariablesTakeTheLowestFreeDefaultNameAndDeletedOnesStayWithTheReclaimer)
{
    auto* state = dynamic_cast<QLMConcreteState*>(NewState(0));
    ASSERT_NE(state, nullptr);
    Show(state);
    EXPECT_EQ(PageNames(), Texts({"Concrete state properties", "Variables", "Allowed messages"}));
    const int variables = PageOf("Variables");
    struct Step
    {
        const char* act;
        const char* label;
        const char* nextDefault;
    };
    const Step steps[] = {
        {"new", "<New variable>", "v2"},
        {"new", "<New variable>", "v3"},
        {"delete", "v1", "v1"},
        {"new", "<New variable>", "v3"},
    };
    for (const Step& step : steps)
    {
        if (std::string(step.act) == "new")
            Edit(variables, step.label, "");
        else
        {
            QLMStateVariable* going = state->FindVariableByName(step.label);
            ASSERT_NE(going, nullptr) << step.label;
            const QLMKERNELID id = going->GetId();
            Act(variables, step.label);
            EXPECT_EQ(kernel->GetEntity(id), nullptr) << "unregistered";
            EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(going), GarbageCollector::kindObject)
                << "left to the reclaimer, not freed";
        }
        Show(state);
        EXPECT_EQ(Text(variables, "<New variable>"), step.nextDefault) << step.act << " " << step.label;
    }
    ASSERT_NE(state->FindVariableByName("v1"), nullptr);
    EXPECT_NE(kernel->GetEntity(state->FindVariableByName("v1")->GetId()), nullptr) << "registered";
}

TEST_F(StatePagesTest, AnAllowedMessageIsRegisteredOnceByNameAndItsRemovalKeepsTheObject)
{
    auto* state = dynamic_cast<QLMConcreteState*>(NewState(0));
    ASSERT_NE(state, nullptr);
    Show(state);
    const int allowed = PageOf("Allowed messages");
    EXPECT_EQ(Rows(allowed), Texts({"Allow|ComboBox|Enable"}));
    Edit(allowed, "Allow", "pay");
    Show(state);
    Edit(allowed, "Allow", "pay");
    ASSERT_EQ(state->GetAllowedMessages().GetSize(), 1) << "a name is allowed once";
    QLMMessage* message = state->GetAllowedMessages()[0];
    EXPECT_EQ(message->GetOperation(), Pay());
    EXPECT_EQ(kernel->GetEntity(message->GetId()), message) << "registered";
    Show(state);
    EXPECT_EQ(Rows(allowed), Texts({"Allow|ComboBox|Enable", "pay|Link|Enable"}));
    const QLMKERNELID id = message->GetId();
    Act(allowed, "pay");
    EXPECT_EQ(state->GetAllowedMessages().GetSize(), 0);
    EXPECT_EQ(kernel->GetEntity(id), nullptr);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(message), GarbageCollector::kindObject);
}

// The page removes an allowed message at once, without undo: a deletion of
// its method undone afterwards does not give the method a message that no
// state holds any more (a save would write what the read cannot place).
TEST_F(StatePagesTest, AMessageDisallowedWhileItsMethodIsDeletedDoesNotComeBackToTheMethod)
{
    auto* state = dynamic_cast<QLMConcreteState*>(NewState(0));
    ASSERT_NE(state, nullptr);
    Show(state);
    const int allowed = PageOf("Allowed messages");
    Edit(allowed, "Allow", "pay");
    ASSERT_EQ(state->GetAllowedMessages().GetSize(), 1);
    QLMMessage* message = state->GetAllowedMessages()[0];
    QLMMethod* pay = Pay();
    ASSERT_TRUE(manager->Execute(DeletionCommands::MakeDeleteMethod(pay)));
    EXPECT_EQ(message->GetOperation(), nullptr);
    Show(state);
    Act(allowed, "pay");
    ASSERT_EQ(state->GetAllowedMessages().GetSize(), 0);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(pay->GetMessages().GetSize(), 0);
        EXPECT_EQ(message->GetOperation(), nullptr);
        ScenarioFault fault;
        EXPECT_FALSE(Project()->FindScenarioFault(fault)) << fault.text.GetString();
        ASSERT_TRUE(manager->Redo());
    }
}

// A state's creation undone takes the state out of the chart: the message
// its page allowed meanwhile leaves its method's list with it, and comes
// back with the redo.
TEST_F(StatePagesTest, UndoingAStatesCreationTakesTheCallsOfItsAllowedMessagesAlong)
{
    auto* state = dynamic_cast<QLMConcreteState*>(NewState(0));
    ASSERT_NE(state, nullptr);
    Show(state);
    Edit(PageOf("Allowed messages"), "Allow", "pay");
    ASSERT_EQ(state->GetAllowedMessages().GetSize(), 1);
    QLMMessage* message = state->GetAllowedMessages()[0];
    ASSERT_EQ(Pay()->GetMessages().GetSize(), 1);
    const std::vector<BYTE> created = Store();
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Pay()->GetMessages().GetSize(), 0);
        ScenarioFault fault;
        EXPECT_FALSE(Project()->FindScenarioFault(fault)) << fault.text.GetString();
        ASSERT_TRUE(manager->Redo());
        ASSERT_EQ(Pay()->GetMessages().GetSize(), 1);
        EXPECT_EQ(Pay()->GetMessages()[0], message);
        EXPECT_EQ(Store(), created);
    }
}

// A method whose creation is undone leaves the model, and is freed once its
// creation can no longer be redone: a message a state allowed for it at
// once calls nothing meanwhile (a save would write a freed method), and
// calls it again after the redo.
TEST_F(StatePagesTest, AMessageAllowedForANewMethodCallsNothingWhileTheCreationIsUndone)
{
    auto* state = dynamic_cast<QLMConcreteState*>(NewState(0));
    ASSERT_NE(state, nullptr);
    auto* creation = new CmdNewMethod(Order(), 0);
    ASSERT_TRUE(manager->Execute(creation));
    auto* method = static_cast<QLMMethod*>(creation->GetEntity());
    Show(state);
    Edit(PageOf("Allowed messages"), "Allow", method->GetName().GetString());
    ASSERT_EQ(state->GetAllowedMessages().GetSize(), 1);
    QLMMessage* message = state->GetAllowedMessages()[0];
    ASSERT_EQ(message->GetOperation(), method);

    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(message->GetOperation(), nullptr);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(message->GetOperation(), method);
    ASSERT_EQ(method->GetMessages().GetSize(), 1);
    EXPECT_EQ(method->GetMessages()[0], message);

    ASSERT_TRUE(manager->Undo());
    // A new step drops the redo: the method is freed.
    ASSERT_TRUE(manager->Execute(new CmdNewState(Order(), 0)));
    EXPECT_EQ(message->GetOperation(), nullptr);
    const std::vector<BYTE> bytes = Store();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qlm_allowed_" + std::to_string(::getpid()) + ".prj");
    EXPECT_EQ(ReadBack(*kernel, bytes, path), "");
    std::filesystem::remove(path);
}

TEST_F(StatePagesTest, TheTransitionsMethodRowsFollowItsEnds)
{
    const QLMKERNELID constructorId = kernel->AddMethod("Order", 0, orderId);
    ASSERT_NE(Get<QLMMethod>(constructorId), nullptr);
    QLMState* initial = NewState(1);
    QLMState* first = NewState(0);
    QLMState* final = NewState(2);
    QLMTransition* start = NewTransition(initial, first);
    QLMTransition* step = NewTransition(first, first);
    QLMTransition* end = NewTransition(first, final);

    struct Case
    {
        QLMTransition* transition;
        const char* what;
        Texts rows;
    };
    const Case cases[] = {
        {start, "from the initial state",
         {"Precondition|Button|Grayed", "Postcondition|Button|Grayed", "View method|Link|Enable",
          "Change method|ComboBox|Enable"}},
        {end, "into the final state", {"Precondition|Button|Enable", "Postcondition|Button|Enable"}},
    };
    for (const Case& each : cases)
    {
        Show(each.transition);
        const Texts all = Rows(0);
        ASSERT_GE(all.size(), each.rows.size()) << each.what;
        const Texts tail(all.end() - std::ptrdiff_t(each.rows.size()), all.end());
        EXPECT_EQ(tail, each.rows) << each.what << ": " << Dump(0);
    }
    Show(start);
    const std::string constructors = Row(0, "Change method")->GetChoicesText().GetString();
    EXPECT_EQ(constructors.find("pay"), std::string::npos) << "only constructors: " << constructors;
    // Into the final state: the destructor, and its name.
    Show(end);
    EXPECT_EQ(end->GetName(), CString("~Order()"));
    ASSERT_NE(Order()->GetDestructor(), nullptr);
    EXPECT_EQ(end->GetOperation(), Order()->GetDestructor());

    Show(step);
    Edit(0, "Change method", "pay");
    EXPECT_EQ(step->GetOperation(), Pay());
    EXPECT_EQ(step->GetName(), CString("pay"));
    Show(step);
    EXPECT_EQ(Row(0, "Precondition")->GetState(), PropertyState::Enable);
    Edit(0, "Change method", "Undefined");
    EXPECT_EQ(step->GetOperation(), nullptr);
    EXPECT_EQ(step->GetName(), CString("Undefined"));
    Show(step);
    EXPECT_EQ(Row(0, "Precondition")->GetState(), PropertyState::Grayed);
    EXPECT_EQ(Row(0, "Postcondition")->GetState(), PropertyState::Grayed);
}

} // namespace
