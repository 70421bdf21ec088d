// States, regions and transitions of a class's chart: creation with default
// names, renaming, regions, moves, labels, the legality of transitions and
// the walks over a chart.

#include "ModelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/TreeMakerVisitor.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace
{

// Exercises Order's chart from the creation of its first state to the facade's calls. The New
// helpers create a state in a region of the top state and register it; Nest then moves it into a
// composite, since states are not created there directly. Join takes the normal route with its
// legality test, so tests that need an illegal transition assemble it themselves. Tests with rows
// that change the project repeat TearDown and SetUp for each row, which also fetches the new class
// pointer.
class StateMachineTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
        order = Get<QLMClass>(orderId);
    }
    // The region is an index into the top state's regions and has to exist; region 0 comes with
    // the top state.
    QLMConcreteState* NewState(WORD region = 0)
    {
        QLMConcreteState* state = order->CreateState(region);
        Project()->RegisterEntity(state);
        return state;
    }
    QLMPseudoState* NewInitial(WORD region = 0)
    {
        QLMPseudoState* state = order->CreateInitialState(region);
        Project()->RegisterEntity(state);
        return state;
    }
    QLMPseudoState* NewFinal(WORD region = 0)
    {
        QLMPseudoState* state = order->CreateFinalState(region);
        Project()->RegisterEntity(state);
        return state;
    }
    QLMTransition* Join(QLMState* source, QLMState* target)
    {
        // The legality test runs inside this call. A refused transition comes back as null, and
        // there is nothing to register.
        QLMTransition* transition = source->CreateTransitionTo(target);
        if (transition != nullptr)
            Project()->RegisterEntity(transition);
        return transition;
    }
    // A concrete state's region, made when the state has fewer.
    static QLMOrtogonalStateMachine* RegionOf(QLMConcreteState* state, int index)
    {
        // Adds regions until the index exists: index 1 on a state without regions adds two.
        while (int(state->GetRegions().GetSize()) <= index)
            state->AddNewRegion();
        return state->GetRegions()[index];
    }
    // Returns void because a fatal assertion needs that. A failure leaves this helper only, and
    // the calling test goes on.
    static void Nest(QLMState* state, QLMConcreteState* into, int region = 0)
    {
        RegionOf(into, region);
        ASSERT_TRUE(state->MoveToRegion(into, region));
    }

    QLMClass* order = nullptr;
};

TEST_F(StateMachineTest, TheFirstStateMakesTheTopStateAndItsRegionThenTheStateInIt)
{
    tree.calls.clear();
    QLMConcreteState* first = NewState();
    QLMConcreteState* top = order->GetTopState();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetName(), CString("Order"));
    EXPECT_EQ(top->GetOwner(), order);
    // Top state and region were never registered by the test: creating the first state has to do
    // it, and FindRegistered gives 0 for an entity it does not know.
    EXPECT_NE(Project()->FindRegistered(top), 0u);
    ASSERT_EQ(top->GetRegions().GetSize(), 1);
    QLMOrtogonalStateMachine* region = top->GetRegions()[0];
    EXPECT_EQ(region->GetName(), CString("Machine1"));
    EXPECT_NE(Project()->FindRegistered(region), 0u);
    EXPECT_EQ(first->GetName(), CString("State1"));
    // The state belongs to the region, which belongs to the top state, which belongs to the class.
    // GetOwnerClass has to get past all of these.
    EXPECT_EQ(first->GetOwner(), region);
    EXPECT_EQ(first->GetOwnerClass(), order);
    ASSERT_FALSE(tree.calls.empty());
    // A region is shown only while it holds states, so its item appears with the first one, and
    // before the state's own item is added under it.
    EXPECT_EQ(tree.calls.front(), "Append " + std::to_string(region->GetId()));

    tree.calls.clear();
    QLMConcreteState* second = NewState();
    EXPECT_EQ(second->GetName(), CString("State2"));
    // Only the registration's own item: the region has one already.
    EXPECT_EQ(tree.calls, std::vector<std::string>{"Append " + std::to_string(second->GetId())});
    // Each kind of state counts its own names from 1, regardless of the two concrete states made
    // before.
    EXPECT_EQ(NewInitial()->GetName(), CString("InputState1"));
    EXPECT_EQ(NewFinal()->GetName(), CString("OutputState1"));
    EXPECT_EQ(order->CreateHistoryState(0)->GetName(), CString("HistoryState1"));
    EXPECT_TRUE(top->IsTopState());
    EXPECT_TRUE(top->IsComposite());
    EXPECT_FALSE(first->IsTopState());
}

TEST_F(StateMachineTest, DefaultNamesTakeTheLowestFreeNumberAndSkipTheClassName)
{
    // The class name counts as taken because the top state bears it. With class State2 and a state
    // State1, the numbers 1 and 2 are gone and State3 is next. With State1 and State3 in use, the
    // gap at 2 is filled first.
    struct Row
    {
        const char* className;
        std::vector<const char*> existing; // renamed states, in order
        const char* expected;
    } rows[] = {
        {"Order", {}, "State1"},
        {"State1", {}, "State2"},
        {"Order", {"State1", "State3"}, "State2"},
        {"State2", {"State1"}, "State3"},
        {"Order", {"State2"}, "State1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.expected);
        TearDown();
        SetUp();
        ASSERT_TRUE(order->Rename(row.className));
        // Called after the class was renamed, so that the top state starts with the new name. It
        // also gives the rows without states a chart to ask.
        order->GetStateMachine();
        for (const char* name : row.existing)
        {
            QLMConcreteState* state = NewState();
            // The detour over another name makes each state give up its default name and take the
            // wanted one anew. In the third row the second state starts as State2, becomes State3x
            // and then State3, which must leave State2 free.
            ASSERT_TRUE(state->Rename(CString(name) + "x"));
            ASSERT_TRUE(state->Rename(name));
        }
        EXPECT_EQ(order->MakeDefaultStateName(), CString(row.expected));
    }
}

TEST_F(StateMachineTest, RenamesAreRefusedForBadOrTakenNames)
{
    QLMConcreteState* first = NewState();
    QLMConcreteState* second = NewState();
    // Named State3 and nested in State2, it shows that names are unique across the whole chart and
    // not just within one region.
    QLMConcreteState* inner = NewState();
    Nest(inner, second);
    // The rows build on each other, since all of them rename the same state. The refused ones must
    // leave State1 in place, or the later rows would start from the wrong name. Renaming a state
    // to the name it already has succeeds.
    struct Row
    {
        const char* name;
        BOOL result;
        const char* after;
    } rows[] = {
        {"9lives", FALSE, "State1"}, {"Order", FALSE, "State1"}, {"State2", FALSE, "State1"},
        {"State3", FALSE, "State1"}, {"State1", TRUE, "State1"}, {"Paid", TRUE, "Paid"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(first->Rename(row.name), row.result);
        EXPECT_EQ(first->GetName(), CString(row.after));
    }
    // The index follows renames: the old name is free, the new one taken.
    EXPECT_EQ(order->FindStateByName("Paid"), first);
    EXPECT_EQ(order->FindStateByName("State1"), nullptr);
    EXPECT_EQ(order->MakeDefaultStateName(), CString("State1"));
    EXPECT_EQ(order->FindStateByName("State3"), inner);
    EXPECT_EQ(order->FindStateByName("Order"), order->GetTopState());
    // The rules for state names do not apply to regions, which accept spaces and other text.
    EXPECT_TRUE(order->GetTopState()->GetRegions()[0]->Rename("any text at all"));
    // A class rename goes through its top state.
    EXPECT_FALSE(order->Rename("Paid"));
    EXPECT_TRUE(order->Rename("Purchase"));
    EXPECT_EQ(order->GetTopState()->GetName(), CString("Purchase"));
    // The top state renamed, then given back the class's name, takes it.
    QLMConcreteState* top = order->GetTopState();
    // The top state can be given a name of its own. Going back to the class's name must not be
    // refused as taken, although the class itself bears it.
    ASSERT_TRUE(top->Rename("Main"));
    ASSERT_EQ(top->GetName(), CString("Main"));
    EXPECT_TRUE(top->Rename("Purchase"));
    EXPECT_EQ(top->GetName(), CString("Purchase"));
    EXPECT_EQ(order->FindStateByName("Main"), nullptr);
}

TEST_F(StateMachineTest, RegionsAreNamedAndRemovedFromTheLastEmptyOne)
{
    QLMConcreteState* state = NewState();
    state->AddNewRegion();
    state->AddNewRegion();
    state->AddNewRegion();
    state->RemoveRegion(state->GetRegions()[1]); // Machine2 goes
    // Numbers are reused: with Machine1 and Machine3 left, the new region takes the free 2 and not
    // 4.
    EXPECT_EQ(state->AddNewRegion()->GetName(), CString("Machine2"));

    struct Row
    {
        // One entry per region, true where the region gets a state.
        std::vector<bool> holding;
        // Index of the region removed, or -1 if none was. The search runs from the end: {false,
        // true, false} loses region 2, while {false, true} passes over the occupied region 1 and
        // loses region 0. A single region stays even when it is empty.
        int removed;
        int left;
    } rows[] = {
        {{false, true, false}, 2, 2},
        {{false}, -1, 1},
        {{false, true}, 0, 1},
        {{true, true}, -1, 2},
    };
    for (const Row& row : rows)
    {
        QLMConcreteState* owner = NewState();
        for (std::size_t i = 0; i < row.holding.size(); ++i)
        {
            QLMOrtogonalStateMachine* region = owner->AddNewRegion();
            // Region i was added just before, so Nest finds it and adds no further one that would
            // upset the counts.
            if (row.holding[i])
                Nest(NewState(), owner, int(i));
            (void)region;
        }
        SCOPED_TRACE(row.removed);
        EXPECT_EQ(owner->RemoveLastEmptyRegion(), row.removed);
        EXPECT_EQ(owner->GetRegions().GetSize(), row.left);
    }
}

TEST_F(StateMachineTest, TheTreeShowsTheTopStateAndRegionsOnlyWhileTheyHoldStates)
{
    // Makes the top state and its region without any state in them, so both exist and are still
    // hidden.
    QLMConcreteState* top = order->GetStateMachine();
    EXPECT_FALSE(top->ShowInTree());
    EXPECT_FALSE(top->GetRegions()[0]->ShowInTree());
    // One state is enough to make the region and the top state above it visible. The state itself
    // is shown although it holds nothing.
    QLMConcreteState* state = NewState();
    EXPECT_TRUE(top->ShowInTree());
    EXPECT_TRUE(top->GetRegions()[0]->ShowInTree());
    EXPECT_TRUE(state->ShowInTree());
}

TEST_F(StateMachineTest, MovingAStateRefusesFinalStatesAndRings)
{
    QLMConcreteState* outer = NewState();
    QLMConcreteState* inner = NewState();
    QLMPseudoState* final = NewFinal();
    // The region is made first, so that the refusal below is due to the final state and not to a
    // missing region.
    RegionOf(outer, 0);
    EXPECT_FALSE(final->MoveToRegion(outer, 0));
    EXPECT_FALSE(outer->MoveToRegion(outer, 0));
    EXPECT_TRUE(inner->MoveToRegion(outer, 0));
    EXPECT_EQ(inner->GetOwner(), outer->GetRegions()[0]);
    EXPECT_TRUE(outer->IsComposite());
    // For the same reason inner gets a region before outer is moved into it. That move would close
    // a ring, as outer already contains inner.
    RegionOf(inner, 0);
    EXPECT_FALSE(outer->MoveToRegion(inner, 0));
    EXPECT_EQ(order->FindStateByName("State2"), inner);
}

TEST_F(StateMachineTest, SelfTransitionsAreAttachedTwiceAndLabelsNeedAnOperation)
{
    QLMConcreteState* state = NewState();
    QLMTransition* loop = Join(state, state);
    ASSERT_NE(loop, nullptr);
    // The transition is attached once as leaving and once as arriving, so the state lists it twice
    // while the class lists it once.
    EXPECT_EQ(state->GetRelations().GetSize(), 2);
    EXPECT_EQ(loop->GetOwner(), order->GetTopState());
    EXPECT_EQ(order->GetTransitions().GetSize(), 1);

    // Without an operation the label is empty, whatever guard and action say. With one, the guard
    // follows the signature directly and the action follows " / "; an empty part is dropped
    // together with its brackets.
    struct Row
    {
        bool operation;
        const char* guard;
        const char* action;
        const char* label;
    } rows[] = {
        {false, "x > 0", "y = 1", ""},
        {true, "", "", "pay(amount:Order) : Undefined"},
        {true, "x > 0", "", "pay(amount:Order) : Undefined[x > 0]"},
        {true, "x > 0", "y = 1", "pay(amount:Order) : Undefined[x > 0] / [y = 1]"},
        {true, "", "y = 1", "pay(amount:Order) : Undefined / [y = 1]"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        loop->SetOperation(row.operation ? Get<QLMMethod>(payId) : nullptr);
        loop->GetPrecondition()->SetExpression(row.guard);
        loop->GetPostcondition()->SetExpression(row.action);
        EXPECT_EQ(loop->GetLabel(), CString(row.label));
    }
    loop->Delete();
    EXPECT_EQ(state->GetRelations().GetSize(), 0);
    EXPECT_EQ(order->GetTransitions().GetSize(), 0);
    // Delete takes the transition out of the state and the class, but it can still be used here.
    // Its identifier is read from the object, so unregistering has to come before the memory is
    // freed.
    Project()->UnregisterEntity(loop->GetId());
    GarbageCollector::GetInstance()->Free(loop);
}

// Each row names a source and a target among the chart's states:
// I0, A, B, F0 in the top state's first region; X holds I1, C, D in its
// first region and E in its second; the top state also has a second region
// holding G.
TEST_F(StateMachineTest, TheLegalityOfATransitionFollowsTheRulesInOrder)
{
    QLMConcreteState* top = order->GetStateMachine();
    QLMPseudoState* i0 = NewInitial();
    QLMConcreteState* a = NewState();
    QLMConcreteState* b = NewState();
    QLMPseudoState* f0 = NewFinal();
    QLMPseudoState* h0 = order->CreateHistoryState(0);
    QLMConcreteState* x = NewState();
    // Created in the top state's first region like the others, then moved into X below. Creation
    // takes only a region of the top state.
    QLMPseudoState* i1 = NewInitial();
    QLMConcreteState* c = NewState();
    QLMConcreteState* d = NewState();
    QLMConcreteState* e = NewState();
    Nest(i1, x);
    Nest(c, x);
    Nest(d, x);
    // A final state does not move: made in place.
    auto* f1 = new QLMPseudoState("OutputState2", "", x->GetRegions()[0], QLMPseudoState::kindFinal);
    x->GetRegions()[0]->AddState(f1);
    Project()->RegisterEntity(f1);
    Nest(e, x, 1);
    // The second region must exist before a state can be created in it.
    RegionOf(top, 1);
    QLMConcreteState* g = NewState(1);
    // Lets the rows below name their states by text, and the trace message show the pair that
    // failed.
    std::map<std::string, QLMState*> named{{"I0", i0}, {"A", a},   {"B", b},   {"F0", f0}, {"H0", h0}, {"X", x},
                                           {"I1", i1}, {"C", c},   {"D", d},   {"E", e},   {"F1", f1}, {"G", g},
                                           {"Top", top}};
    // A pair can break several rules, and the first one that applies decides the message: I1 -> F1
    // is refused for ending in a final state. C -> E and A -> G join sibling regions and are
    // refused without a box. Crossing a composite's border is allowed inwards from outside (I0 ->
    // C) and outwards (C -> A), but not between a state and one that contains it.
    struct Row
    {
        const char* source;
        const char* target;
        BOOL allowed;
        const char* message; // the box shown, "" for none
    } rows[] = {
        {"Top", "Top", FALSE, "Self transitions are not allowed!"},
        {"A", "A", TRUE, ""},
        {"A", "I0", FALSE, "Transitions towards initial state are not allowed!"},
        {"F0", "A", FALSE, "Transitions from the final state are not allowed!"},
        {"H0", "A", FALSE, "Transitions from the history state are not allowed!"},
        {"I0", "F0", FALSE, "Transitions from the initial state towards a final state are not allowed!"},
        {"I1", "F1", FALSE, "Transitions from the initial state towards a final state are not allowed!"},
        {"I1", "A", FALSE,
         "Transitions from the initial state of a composed state towards the outside states are not allowed!"},
        {"I1", "C", TRUE, ""},
        {"I0", "C", TRUE, ""},
        {"C", "E", FALSE, ""},
        {"A", "G", FALSE, ""},
        {"C", "X", FALSE, "Transitions from a state towards its parent states are not allowed!"},
        {"X", "C", FALSE, "Transitions towards child states are not allowed"},
        {"C", "A", TRUE, ""},
        {"C", "D", TRUE, ""},
        {"A", "X", TRUE, ""},
        {"A", "F0", TRUE, ""},
        {"I0", "H0", TRUE, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.source) + " -> " + row.target);
        application.messages.clear();
        EXPECT_EQ(named.at(row.source)->CheckTransition(named.at(row.target)), row.allowed);
        const std::vector<std::string> expected =
            *row.message != '\0' ? std::vector<std::string>{row.message} : std::vector<std::string>{};
        // The comparison covers the whole list, so a second box for the same pair would fail as
        // well.
        EXPECT_EQ(application.messages, expected);
    }
    application.messages.clear();
    // Creating a transition applies the same rules: X -> C gives null and leaves the class's list
    // empty. The checks in the rows must not have added anything either.
    EXPECT_EQ(x->CreateTransitionTo(c), nullptr);
    EXPECT_EQ(order->GetTransitions().GetSize(), 0);
}

TEST_F(StateMachineTest, LeafAndDefaultEntryWalksExpandEachCompositeOnce)
{
    QLMConcreteState* top = order->GetStateMachine();
    QLMPseudoState* start = NewInitial();
    QLMConcreteState* a = NewState();
    QLMPseudoState* innerStart = NewInitial();
    QLMConcreteState* b = NewState();
    Nest(innerStart, a);
    Nest(b, a);
    ASSERT_NE(Join(start, a), nullptr);
    ASSERT_NE(Join(innerStart, b), nullptr);
    // The walks return a new array that the caller has to delete.
    std::unique_ptr<QLMStateArray> leaves(top->CollectLeafStates());
    // The composite a does not appear itself but is replaced, at its own position, by the states
    // inside it.
    ASSERT_EQ(leaves->GetSize(), 3);
    EXPECT_EQ((*leaves)[0], start);
    EXPECT_EQ((*leaves)[1], innerStart);
    EXPECT_EQ((*leaves)[2], b);
    std::unique_ptr<QLMStateArray> entries(top->CollectDefaultEntryStates());
    // The walk follows the initial transitions: start leads to a, and since a is a composite, its
    // own initial state leads on to b. Unlike the leaf walk, this one lists the composite as well.
    ASSERT_EQ(entries->GetSize(), 2);
    EXPECT_EQ((*entries)[0], a);
    EXPECT_EQ((*entries)[1], b);

    // An initial transition leading back outward (only a file makes one):
    // the walk still ends.
    auto* outward = new QLMTransition("", "", order);
    // Linked by hand, because the legality test refuses a transition from an inner initial state
    // to the state around it.
    outward->SetSource(innerStart);
    outward->SetTarget(a);
    innerStart->AddRelation(outward);
    a->AddRelation(outward);
    order->AddTransition(outward);
    entries.reset(top->CollectDefaultEntryStates());
    // innerStart now leads to b and back to a. The second arrival at a is listed, which makes
    // three entries, but a is not expanded again; otherwise the walk would never end.
    EXPECT_EQ(entries->GetSize(), 3);
}

TEST_F(StateMachineTest, DefaultVariableNamesAndVisibleVariables)
{
    QLMConcreteState* outer = NewState();
    QLMConcreteState* inner = NewState();
    Nest(inner, outer);
    // The lowest free number is taken, as for states: v1 and v2 give v3, while v2 alone leaves v1
    // free.
    struct Row
    {
        std::vector<const char*> names;
        const char* expected;
    } rows[] = {{{}, "v1"}, {{"v1", "v2"}, "v3"}, {{"v2"}, "v1"}};
    for (const Row& row : rows)
    {
        QLMConcreteState* state = NewState();
        for (const char* name : row.names)
            state->AddVariable(new QLMStateVariable(name, "", state));
        EXPECT_EQ(state->MakeDefaultVariableName(), CString(row.expected));
    }
    outer->AddVariable(new QLMStateVariable("count", "", outer));
    inner->AddVariable(new QLMStateVariable("flag", "", inner));
    // Gathers the variables of the enclosing states as well as the state's own, the outer ones
    // first.
    std::unique_ptr<QLMStateVariableArray> visible(inner->GetVisibleStateVariables());
    ASSERT_EQ(visible->GetSize(), 2);
    EXPECT_EQ((*visible)[0]->GetName(), CString("count"));
    EXPECT_EQ((*visible)[1]->GetName(), CString("flag"));
}

} // namespace

namespace
{

// The browser's items for a chart: the top state under its class, regions
// only while they hold states, states in their regions.
TEST_F(StateMachineTest, TheTreeShowsTheChartUnderItsClass)
{
    // Builds the class's branch into an empty tree on each call, so the result shows the chart as
    // it is now and not the history of updates.
    auto paths = [this]() {
        RecordingTree fresh;
        TreeMakerVisitor maker(&fresh, nullptr);
        order->Accept(&maker);
        return fresh.Paths();
    };
    // Compares the end of a path, so whatever stands above the class does not matter. The size
    // test must come first, since the unsigned subtraction would wrap around for a path shorter
    // than the ending.
    auto has = [](const std::vector<std::string>& all, const std::string& end) {
        return std::any_of(all.begin(), all.end(), [&end](const std::string& path) {
            return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
        });
    };
    order->GetStateMachine();
    // The first Order is the class and the second its top state, which stays hidden as long as
    // there are no states.
    EXPECT_FALSE(has(paths(), "Order/Order"));
    QLMConcreteState* first = NewState();
    QLMConcreteState* inner = NewState();
    order->GetTopState()->AddNewRegion(); // Machine2, empty
    Nest(inner, first);
    const std::vector<std::string> all = paths();
    EXPECT_TRUE(has(all, "Order/Order/Machine1/State1"));
    // The nested region is called Machine1 too: regions are numbered within their own state, while
    // state names run through the whole chart.
    EXPECT_TRUE(has(all, "Order/Order/Machine1/State1/Machine1/State2"));
    EXPECT_FALSE(has(all, "Order/Order/Machine2"));
}

// Automation builds a chart through the facade's identifiers alone.
TEST_F(StateMachineTest, TheFacadeBuildsAChartByIdentifier)
{
    // The first call makes the chart and later calls return the same top state.
    const QLMKERNELID top = kernel->GetClassStateMachine(orderId);
    ASSERT_NE(top, 0u);
    EXPECT_EQ(kernel->GetClassStateMachine(orderId), top);
    EXPECT_EQ(order->GetTopState()->GetId(), top);

    // The arguments are the class, the index of a region in the top state, and the kind, where 0
    // stands for a concrete state.
    const QLMKERNELID first = kernel->AddState(orderId, 0, 0);
    auto* state = Get<QLMConcreteState>(first);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetName(), CString("State1"));
    // A concrete state comes with its first region, registered.
    ASSERT_EQ(state->GetRegions().GetSize(), 1);
    EXPECT_NE(state->GetRegions()[0]->GetId(), 0u);

    struct Kind
    {
        int kind;
        const char* name;
    };
    for (const Kind& row : std::vector<Kind>{{1, "InputState1"}, {2, "OutputState1"}, {3, "HistoryState1"}})
    {
        auto* pseudo = Get<QLMPseudoState>(kernel->AddState(orderId, 0, row.kind));
        ASSERT_NE(pseudo, nullptr) << row.name;
        EXPECT_EQ(pseudo->GetName(), CString(row.name));
        EXPECT_EQ(pseudo->GetOwner(), order->GetTopState()->GetRegions()[0]);
    }

    const QLMKERNELID region = kernel->AddOrtogonalRegion(top);
    ASSERT_NE(region, 0u);
    EXPECT_EQ(kernel->GetName(region), CString("Machine2"));
    // Index 1 becomes valid with the region just added; the rows of the next test show the same
    // call refused without it.
    const QLMKERNELID second = kernel->AddState(orderId, 1, 0);
    EXPECT_EQ(Get<QLMState>(second)->GetOwner(), kernel->GetEntity(region));

    // Both ends are in region 0. The state in the second region would not do as a target, because
    // transitions between sibling regions are refused.
    const QLMKERNELID transition = kernel->AddTransition(first, kernel->AddState(orderId, 0, 0));
    auto* made = Get<QLMTransition>(transition);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSource(), state);
    ASSERT_EQ(order->GetTransitions().GetSize(), 1);
    EXPECT_EQ(order->GetTransitions()[0], made);
}

TEST_F(StateMachineTest, TheFacadesChartRowsRefuseWrongKindsAndRegions)
{
    const QLMKERNELID first = kernel->AddState(orderId, 0, 0);
    const QLMKERNELID initial = kernel->AddState(orderId, 0, 1);
    // Three sorts of refusal are told apart. Wrong kinds and regions raise an assertion, an
    // illegal transition shows one message box, and some calls fail silently. Each of them returns
    // 0.
    struct Row
    {
        const char* what;
        std::function<QLMKERNELID()> call;
        bool reported;
        std::size_t messages;
    };
    const std::vector<Row> rows = {
        {"chart of a module", [&] { return kernel->GetClassStateMachine(shopId); }, false, 0},
        {"state of kind 4", [&] { return kernel->AddState(orderId, 0, 4); }, true, 0},
        {"state in a region the top state lacks", [&] { return kernel->AddState(orderId, 1, 0); }, true, 0},
        {"state of a module", [&] { return kernel->AddState(shopId, 0, 0); }, true, 0},
        {"region of a pseudo state", [&] { return kernel->AddOrtogonalRegion(initial); }, true, 0},
        {"transition from a class", [&] { return kernel->AddTransition(orderId, first); }, false, 0},
        {"transition towards the initial state", [&] { return kernel->AddTransition(first, initial); }, false, 1},
    };
    for (const Row& row : rows)
    {
        // A refused call must not leave anything registered, such as a state created before its
        // region or kind was found wrong.
        const int before = int(Project()->GetIdList().GetSize());
        application.messages.clear();
        // Made anew for each row, so that it counts only the assertions of that row's call.
        CAssertCapture capture;
        EXPECT_EQ(row.call(), 0u) << row.what;
        EXPECT_EQ(capture.Count() > 0, row.reported) << row.what;
        EXPECT_EQ(application.messages.size(), row.messages) << row.what;
        EXPECT_EQ(int(Project()->GetIdList().GetSize()), before) << row.what;
    }
}

} // namespace
