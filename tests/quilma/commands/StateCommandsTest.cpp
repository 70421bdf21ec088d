// The state commands on the shop's Order without a diagram: each one run,
// undone and redone gives back the project bytes (with the identifiers)
// from before and after; a composite state with inner states, a variable
// and transitions to and from its inside deleted and undone; deleting pay
// clears the trigger of the transitions it stands for and undo sets it
// back; a transition's effect goes and comes back with it; a removed region
// comes back at its index.

#include "quilma/commands/CmdAddRegion.h"
#include "quilma/commands/CmdDelState.h"
#include "quilma/commands/CmdDelStateMachine.h"
#include "quilma/commands/CmdDelTransition.h"
#include "quilma/commands/CmdNestState.h"
#include "quilma/commands/CmdNewState.h"
#include "quilma/commands/CmdNewTransition.h"
#include "quilma/commands/CmdRemoveRegion.h"
#include "quilma/commands/DeletionCommands.h"
#include "quilma/kernel/QLMAction.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMTransition.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

#include <functional>

namespace
{

// The helpers send commands through the manager, so what they build becomes undo steps as well.
// Tests therefore compare against a count taken at their own start.
class StateCommandsTest : public ModelCommandTest
{
protected:
    // Kind 0 gives a QLMConcreteState, which can hold regions. Kind 1 is used for initial states
    // and kind 2 for final ones. Without a container the state goes into the chart of Order
    // itself.
    QLMState* NewState(int kind, QLMConcreteState* container = nullptr, int region = -1)
    {
        auto* command = new CmdNewState(order, kind, container, region);
        EXPECT_TRUE(manager->Execute(command));
        // The command can still be read here because the manager keeps an executed command for its
        // undo.
        return static_cast<QLMState*>(command->GetEntity());
    }
    QLMTransition* NewTransition(QLMState* from, QLMState* to)
    {
        auto* command = new CmdNewTransition(from, to);
        EXPECT_TRUE(manager->Execute(command));
        return static_cast<QLMTransition*>(command->GetEntity());
    }
    // Runs the step; undo and redo, twice, give the bytes from before and after.
    void ExpectUndoable(const std::function<void()>& step, const char* what)
    {
        const std::vector<BYTE> before = Store();
        // A creation takes a serial that undo does not give back, and the counter is part of the
        // stored bytes. Its old value is kept for the comparison below.
        const int counter = Project()->GetSerialCounter();
        const int undo = manager->GetUndoCount();
        step();
        // One step of the user must be one undo step, even when a command does several things
        // inside.
        ASSERT_EQ(manager->GetUndoCount(), undo + 1) << what;
        const std::vector<BYTE> after = Store();
        // A step that changed nothing would pass the comparisons below without proving anything.
        EXPECT_NE(after, before) << what;
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo()) << what;
            const int later = Project()->GetSerialCounter();
            // If the counter stood at 20 before a creation and at 21 after it, the undone project
            // still stores 21. Putting 20 back for a moment leaves just the real differences to be
            // found.
            Project()->SetSerialCounter(counter);
            EXPECT_EQ(Store(), before) << what;
            // The real counter is restored before the redo, whose bytes are compared with those
            // stored after the step, counter included.
            Project()->SetSerialCounter(later);
            ASSERT_TRUE(manager->Redo()) << what;
            EXPECT_EQ(Store(), after) << what;
        }
    }
};

TEST_F(StateCommandsTest, EachCommandUndoneAndRedoneGivesBackTheBytesAndIdentifiers)
{
    // The first state makes the top state "Order" with "Machine1" (not undone).
    QLMState* initial = NewState(1);
    QLMConcreteState* top = order->GetTopState();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetName(), CString("Order"));
    QLMState* first = nullptr;
    QLMState* second = nullptr;
    QLMState* inner = nullptr;
    QLMOrtogonalStateMachine* added = nullptr;
    ExpectUndoable([&] { first = NewState(0); }, "state");
    ExpectUndoable([&] { second = NewState(0); }, "second state");
    auto* composite = dynamic_cast<QLMConcreteState*>(first);
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(first->GetName(), CString("State1"));
    EXPECT_EQ(composite->GetRegions().GetSize(), 1) << "a normal state comes with its first region";
    ExpectUndoable([&] { NewTransition(initial, first); }, "transition");
    ExpectUndoable([&] { NewTransition(first, second); }, "second transition");
    ExpectUndoable(
        [&] {
            auto* command = new CmdAddRegion(composite);
            ASSERT_TRUE(manager->Execute(command));
            // The step function runs once, and later redos go through the manager. The pointer
            // stays right as long as redo brings back the same region.
            added = static_cast<QLMOrtogonalStateMachine*>(command->GetEntity());
        },
        "region");
    EXPECT_EQ(added->GetName(), CString("Machine2"));
    // Regions are counted from 0, so index 1 is the one just added. The check below confirms that
    // with the region's pointer.
    ExpectUndoable([&] { inner = NewState(0, composite, 1); }, "state into the second region");
    EXPECT_EQ(inner->GetRegion(), added);
    ExpectUndoable([&] { ASSERT_TRUE(manager->Execute(new CmdNestState(second, composite, 0))); }, "nest");
    EXPECT_EQ(second->GetRegion(), composite->GetRegions()[0]);
    // The identifier is read now, since the state is not to be asked for anything once it has been
    // deleted.
    const QLMKERNELID secondId = second->GetId();
    ExpectUndoable([&] { ASSERT_TRUE(manager->Execute(new CmdDelState(second))); }, "delete state");
    EXPECT_EQ(kernel->GetEntity(secondId), nullptr);
    // Deleting the second state took its transition from the first one along. The last one left is
    // the one from the initial state, and taking it at size - 1 relies on the list not being
    // empty.
    QLMTransition* last = order->GetTransitions()[order->GetTransitions().GetSize() - 1];
    ExpectUndoable([&] { ASSERT_TRUE(manager->Execute(new CmdDelTransition(last))); }, "delete transition");
    // The identifiers are gathered while the chart still stands. They cover the top state, a
    // region, and states both outside and inside the composite.
    const std::vector<QLMKERNELID> chart = {top->GetId(), added->GetId(), first->GetId(), inner->GetId(),
                                            initial->GetId()};
    ExpectUndoable([&] { ASSERT_TRUE(manager->Execute(new CmdDelStateMachine(order))); }, "delete state machine");
    EXPECT_EQ(order->GetTopState(), nullptr);
    EXPECT_EQ(order->GetTransitions().GetSize(), 0);
    for (QLMKERNELID id : chart)
        EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
    ASSERT_TRUE(manager->Undo());
    // Undo has to give back the same top state object, not an equal one built anew.
    EXPECT_EQ(order->GetTopState(), top);
    for (QLMKERNELID id : chart)
        EXPECT_NE(kernel->GetEntity(id), nullptr) << id;
    EXPECT_EQ(order->FindStateByName("State1"), first);
    // A class without a chart has none to delete.
    ASSERT_TRUE(manager->Redo());
    // The redo has just removed the chart again, so the command finds no top state and must
    // refuse.
    EXPECT_FALSE(manager->ExecuteOrFree(new CmdDelStateMachine(order)));
}

TEST_F(StateCommandsTest, RefusedStepsChangeNothingAndLeaveNoUndoStep)
{
    QLMState* initial = NewState(1);
    QLMState* final = NewState(2);
    auto* state = dynamic_cast<QLMConcreteState*>(NewState(0));
    ASSERT_NE(state, nullptr);
    const std::vector<BYTE> before = Store();
    const int undo = manager->GetUndoCount();
    struct Row
    {
        const char* what;
        std::function<CmdCommand*()> make;
    };
    // The table holds functions and not commands, so a command is built just before it is tried,
    // on the model as it is then.
    const Row rows[] = {
        {"the only region", [&] { return new CmdRemoveRegion(state); }},
        {"a final state nested", [&] { return new CmdNestState(final, state, 0); }},
        {"a transition into the top state's own inside from the top state",
         [&] { return new CmdNewTransition(order->GetTopState(), order->GetTopState()); }},
        {"the top state deleted", [&] { return new CmdDelState(order->GetTopState()); }},
    };
    for (const Row& row : rows)
    {
        EXPECT_FALSE(manager->Execute(row.make())) << row.what;
        EXPECT_EQ(manager->GetUndoCount(), undo) << row.what;
        // The bytes are compared without touching the serial counter, so a refused step must not
        // even use up a serial.
        EXPECT_EQ(Store(), before) << row.what;
    }
    (void)initial;
}

TEST_F(StateCommandsTest, ACompositeWithTransitionsDeletedAndUndoneComesBackWhole)
{
    QLMState* initial = NewState(1);
    auto* outer = dynamic_cast<QLMConcreteState*>(NewState(0));
    ASSERT_NE(outer, nullptr);
    QLMState* inner = NewState(0, outer, 0);
    QLMState* innerInitial = NewState(1, outer, 0);
    QLMState* other = NewState(0);
    // The transitions get the indexes 0 to 4 in this order. Those at 0 to 3 have an end at outer
    // or inside it, and the one at 4, initial to other, does not.
    NewTransition(initial, outer);
    NewTransition(innerInitial, inner);
    NewTransition(inner, other);
    NewTransition(other, outer);
    NewTransition(initial, other);
    ASSERT_EQ(order->GetTransitions().GetSize(), 5);
    const std::vector<BYTE> before = Store();
    const int counter = Project()->GetSerialCounter();
    // The list takes in the region of outer and the transition at index 1, which runs wholly
    // inside it. Deleting a state has to unregister its contents and not just the state.
    const std::vector<QLMKERNELID> ids = {outer->GetId(), inner->GetId(), innerInitial->GetId(),
                                          outer->GetRegions()[0]->GetId(), order->GetTransitions()[1]->GetId()};

    ASSERT_TRUE(manager->Execute(new CmdDelState(outer)));
    for (QLMKERNELID id : ids)
        EXPECT_EQ(kernel->GetEntity(id), nullptr) << id;
    ASSERT_EQ(order->GetTransitions().GetSize(), 1) << "only initial -> other stays";
    // The initial state had two transitions, to outer and to other. The one to outer must also be
    // gone from its own list.
    EXPECT_EQ(initial->GetRelations().GetSize(), 1);
    // This state had three: from inner, to outer and from initial. Only the last has both ends
    // left.
    EXPECT_EQ(other->GetRelations().GetSize(), 1);

    ASSERT_TRUE(manager->Undo());
    for (QLMKERNELID id : ids)
        EXPECT_NE(kernel->GetEntity(id), nullptr) << id;
    const int later = Project()->GetSerialCounter();
    // As in ExpectUndoable, the old counter is set just for the comparison, and the real one is
    // put back after it.
    Project()->SetSerialCounter(counter);
    EXPECT_EQ(Store(), before);
    Project()->SetSerialCounter(later);
}

TEST_F(StateCommandsTest, DeletingPayClearsItsTriggersAndUndoSetsThemBack)
{
    QLMState* first = NewState(0);
    QLMState* second = NewState(0);
    QLMTransition* there = NewTransition(first, second);
    QLMTransition* back = NewTransition(second, first);
    auto* pay = Get<QLMMethod>(payId);
    // Only one of the two transitions gets the trigger. Undo must set it there and leave the other
    // without one.
    there->SetOperation(pay);
    const std::vector<BYTE> before = Store();
    ASSERT_TRUE(manager->Execute(DeletionCommands::MakeDeleteMethod(pay)));
    EXPECT_EQ(there->GetOperation(), nullptr);
    EXPECT_EQ(back->GetOperation(), nullptr);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(there->GetOperation(), pay);
    EXPECT_EQ(back->GetOperation(), nullptr);
    // No counter is put back before this comparison, so deleting a method and undoing it must not
    // use up a serial.
    EXPECT_EQ(Store(), before);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(there->GetOperation(), nullptr);
}

TEST_F(StateCommandsTest, ATransitionsEffectLeavesTheRegistryWithItAndComesBack)
{
    struct Row
    {
        const char* what;
        bool deleteSource; // else the transition itself
    };
    const Row rows[] = {{"the transition", false}, {"its source state", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        QLMState* first = NewState(0);
        QLMState* second = NewState(0);
        QLMTransition* transition = NewTransition(first, second);
        // An effect, as older files hold them.
        auto* effect = new QLMAction("act", "", transition);
        // The effect needs three steps: its parent is given to the constructor, the transition
        // takes it as a child, and registering it gives the identifier read below.
        transition->AddChild(effect);
        Project()->RegisterEntity(effect);
        const QLMKERNELID id = effect->GetId();
        // The two commands have different types, and the cast gives the conditional expression a
        // common one. When the source state is deleted, the effect has to go two levels down, with
        // the transition that the state takes along.
        CmdCommand* command = row.deleteSource ? static_cast<CmdCommand*>(new CmdDelState(first))
                                               : new CmdDelTransition(transition);
        ASSERT_TRUE(manager->Execute(command));
        EXPECT_EQ(kernel->GetEntity(id), nullptr);
        ASSERT_TRUE(manager->Undo());
        // The registry must hold the same effect object again, so the command keeps it alive while
        // it is out of the model.
        EXPECT_EQ(kernel->GetEntity(id), effect);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(kernel->GetEntity(id), nullptr);
        // The round ends undone, so the next row starts with this transition back in the chart and
        // adds new states beside it.
        ASSERT_TRUE(manager->Undo());
    }
}

} // namespace
