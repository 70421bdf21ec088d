// State charts in the project file: Order's chart (an initial state, a state
// with a variable and an invariant in a second region, a final state, two
// transitions, one on pay with a guard and an action carrying an action
// effect) stored, loaded and stored again byte for byte with everything
// registered; and files whose chart does not hold together, refused whole.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMAction.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace
{

// Builds one chart that uses each kind of chart entity, stores the project and loads it back.
// BuildChart links everything by hand, so a test can undo a single link before storing and see
// whether loading notices.
class StateFileTest : public ModelTest
{
protected:
    // Plain pointers into the current project. They are of no use once another file is loaded, so
    // the tests carry identifiers across a load.
    struct Chart
    {
        QLMConcreteState* top = nullptr;
        QLMPseudoState* initial = nullptr;
        QLMConcreteState* state = nullptr;
        QLMPseudoState* final = nullptr;
        QLMTransition* first = nullptr;
        QLMTransition* paying = nullptr;
    };

    QLMTransition* Join(QLMClass* cls, QLMState* source, QLMState* target)
    {
        auto* transition = new QLMTransition("", "", cls);
        transition->SetSource(source);
        transition->SetTarget(target);
        // A transition is known in three places besides its own ends: the relations of its source,
        // those of its target, and the class's list. Loading compares these, and the spoiled rows
        // below break one at a time.
        source->AddRelation(transition);
        target->AddRelation(transition);
        cls->AddTransition(transition);
        Project()->RegisterEntity(transition);
        return transition;
    }

    Chart BuildChart()
    {
        BuildShop();
        auto* order = Get<QLMClass>(orderId);
        Chart chart;
        chart.top = order->GetStateMachine();
        // The top state comes with one region. The second has to exist before CreateState(1) can
        // put a state there.
        chart.top->AddNewRegion();
        chart.initial = order->CreateInitialState(0);
        Project()->RegisterEntity(chart.initial);
        chart.state = order->CreateState(1);
        Project()->RegisterEntity(chart.state);
        auto* variable = new QLMStateVariable("count", "", chart.state);
        chart.state->AddVariable(variable);
        Project()->RegisterEntity(variable);
        chart.state->GetInvariant()->SetExpression("count > 0");
        chart.final = order->CreateFinalState(0);
        Project()->RegisterEntity(chart.final);
        // Across the two regions: made by hand, as only a file holds them.
        chart.first = Join(order, chart.initial, chart.state);
        chart.paying = Join(order, chart.state, chart.final);
        // Operation, guard and action together give the label checked after loading: the guard
        // stands in brackets after the signature, the action in brackets after a slash.
        chart.paying->SetOperation(Get<QLMMethod>(payId));
        chart.paying->GetPrecondition()->SetExpression("count > 1");
        chart.paying->GetPostcondition()->SetExpression("count = 0");
        auto* action = new QLMAction("act", "", chart.paying);
        chart.paying->AddChild(action);
        Project()->RegisterEntity(action);
        return chart;
    }
};

TEST_F(StateFileTest, TheChartLoadsRegisteredAndStoresTheSameBytes)
{
    const Chart made = BuildChart();
    // Identifiers are noted before the load, which replaces the entities these pointers lead to.
    const QLMKERNELID top = made.top->GetId();
    const QLMKERNELID state = made.state->GetId();
    const QLMKERNELID paying = made.paying->GetId();
    const QLMKERNELID variable = made.state->GetVariables()[0]->GetId();
    const QLMKERNELID region = made.top->GetRegions()[1]->GetId();
    const QLMKERNELID action = made.paying->GetChildren()[0]->GetId();
    const QLMKERNELID initial = made.initial->GetId();
    const QLMKERNELID final = made.final->GetId();
    const QLMKERNELID first = made.first->GetId();
    // The count must be the same after loading: a lower one means an entity was left unregistered,
    // a higher one that something was registered twice.
    const INT_PTR registered = Project()->GetIdList().GetSize();
    const std::vector<BYTE> bytes = Store();
    CheckSeed("states.prj", bytes);

    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Store(), bytes);
    EXPECT_EQ(Project()->GetIdList().GetSize(), registered);
    for (QLMKERNELID id : {top, state, paying, variable, region, action, initial, final, first})
        EXPECT_NE(kernel->GetEntity(id), nullptr) << id;
    auto* order = Get<QLMClass>(orderId);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetTopState(), Get<QLMConcreteState>(top));
    ASSERT_EQ(order->GetTransitions().GetSize(), 2);
    auto* read = Get<QLMTransition>(paying);
    EXPECT_EQ(read->GetSource(), Get<QLMState>(state));
    EXPECT_EQ(read->GetTarget(), Get<QLMState>(final));
    EXPECT_EQ(read->GetOperation(), Get<QLMMethod>(payId));
    EXPECT_EQ(read->GetLabel(), CString("pay(amount:Order) : Undefined[count > 1] / [count = 0]"));
    // The ends lie in two regions of the top state, and the transition belongs to the state around
    // both, not to either region.
    EXPECT_EQ(read->GetOwner(), Get<QLMState>(top));
    auto* readState = Get<QLMConcreteState>(state);
    // A state's owner is the region that holds it, not the state around that region.
    EXPECT_EQ(readState->GetOwner(), Get<QLMOrtogonalStateMachine>(region));
    EXPECT_EQ(readState->GetInvariant()->GetExpression(), CString("count > 0"));
    EXPECT_EQ(Get<QLMPseudoState>(final)->GetKind(), int(QLMPseudoState::kindFinal));
    // Loading has to fill the name index as well. State1 is found by name and counts as taken, so
    // the next default name is State2.
    EXPECT_EQ(order->FindStateByName("State1"), readState);
    EXPECT_EQ(order->MakeDefaultStateName(), CString("State2"));
}

// Each row spoils the chart in one way before it is stored.
TEST_F(StateFileTest, FilesWhoseChartDoesNotHoldTogetherAreRefusedWhole)
{
    struct Row
    {
        const char* what;
        // Runs on a complete chart just before it is stored. Storing does not object to the
        // damage; the refusal is expected from the load.
        std::function<void(Chart&)> spoil;
    } rows[] = {
        {"a transition missing from the class's list",
         [this](Chart& c) { Get<QLMClass>(orderId)->RemoveTransition(c.first); }},
        {"a transition missing from its target's relations",
         [](Chart& c) { c.state->RemoveRelation(c.first); }},
        {"a transition ending outside the class's chart",
         [this](Chart& c) {
             // The transition is moved to the foreign state completely, relations included, so the
             // target's membership in another class's chart is the only thing wrong.
             auto* other = Get<QLMClass>(kernel->AddClass(shopId, 0, "Customer"));
             QLMConcreteState* outside = other->CreateState(0);
             Project()->RegisterEntity(outside);
             c.paying->GetTarget()->RemoveRelation(c.paying);
             c.paying->SetTarget(outside);
             outside->AddRelation(c.paying);
         }},
        {"a state in two regions", [](Chart& c) { c.top->GetRegions()[1]->GetStates().Add(c.final); }},
        {"a state naming another region as its owner",
         [](Chart& c) { c.state->SetOwner(c.top->GetRegions()[0]); }},
    };
    // The files are all produced first, since each needs a fresh project, and are loaded
    // afterwards as plain bytes.
    std::vector<std::pair<std::string, std::vector<BYTE>>> files;
    for (const Row& row : rows)
    {
        TearDown();
        SetUp();
        Chart chart = BuildChart();
        row.spoil(chart);
        files.emplace_back(row.what, Store());
    }
    TearDown();
    SetUp();
    BuildChart();
    const std::vector<BYTE> good = Store();
    // Cut inside the chart: after the inner state's name.
    const std::string name = "\x06State1";
    // The name is stored as a length byte, 6, followed by its six characters, and that sequence is
    // searched for.
    auto at = std::search(good.begin(), good.end(), name.begin(), name.end());
    ASSERT_NE(at, good.end());
    // 7 is the length byte plus six characters, so the file ends right behind the name and the
    // rest of the state is missing.
    files.emplace_back("a cut chart", std::vector<BYTE>(good.begin(), at + 7));

    for (const auto& [what, bytes] : files)
    {
        SCOPED_TRACE(what);
        NewProject();
        bool refused = false;
        // A refusal may come as a false result or as an archive exception, for instance when the
        // data ends too early. Either is accepted.
        try
        {
            refused = !Load(bytes);
        }
        catch (CArchiveException&)
        {
            refused = true;
        }
        EXPECT_TRUE(refused) << what;
        // Refused whole means that no project is left open and no entity from the failed load is
        // still listed.
        EXPECT_EQ(kernel->GetProject(), nullptr);
        EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
        // The same kernel must then load the good file, which remains of the failed load could
        // prevent.
        ASSERT_TRUE(Load(good));
        EXPECT_NE(Get<QLMClass>(orderId)->GetTopState(), nullptr);
        // The next row starts with no open project and an empty collector.
        kernel->CloseProject();
        GarbageCollector::GetInstance()->FreeAll();
    }
}

} // namespace
