// "Verify state diagram": the output lines, their order, codes and
// identifiers, the result and the message box, one row per chart.

#include "FacadeTestSupport.h"
#include "ModelTestSupport.h"

#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMTransition.h"

#include <map>
#include <string>
#include <vector>

namespace
{

// Builds small charts for the class Order, runs the check over them and compares everything the
// recording application received. States are named by letters, which serve three purposes:
// MakeStates creates them, Join connects them, and Expand turns them into the identifiers that the
// output lines contain. States have to be made before they are joined, and lines can be expanded
// only once the whole chart exists.
class StateChartCheckTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Done after the base set-up, so that output lines and message boxes of the check arrive
        // in this recorder.
        kernel->SetApplication(&output);
        BuildShop();
        order = Get<QLMClass>(orderId);
    }

    // The chart's states, made in the order I (initial), A, B, F (final)
    // for those the letters name.
    void MakeStates(const std::string& letters)
    {
        // Makes the top state even when no letter is given; the row without states still needs its
        // identifier.
        order->GetStateMachine();
        // The fixed order settles the default names whatever the order of the letters: with A and
        // B both present, A is State1 and B is State2, as the expected lines assume.
        for (char letter : std::string("IABF"))
        {
            if (letters.find(letter) == std::string::npos)
                continue;
            // The three calls return different pointer types, and the conditional needs a common
            // one.
            QLMState* state = letter == 'I'   ? static_cast<QLMState*>(order->CreateInitialState(0))
                              : letter == 'F' ? static_cast<QLMState*>(order->CreateFinalState(0))
                                              : static_cast<QLMState*>(order->CreateState(0));
            Project()->RegisterEntity(state);
            states[letter] = state;
        }
    }
    // A transition made without the legality test (the check runs it).
    QLMTransition* Join(char from, char to)
    {
        auto* transition = new QLMTransition("", "", order);
        transition->SetSource(states.at(from));
        transition->SetTarget(states.at(to));
        // Setting the two ends does not enter the transition anywhere, so both relation lists and
        // the class's list are filled by hand.
        states.at(from)->AddRelation(transition);
        states.at(to)->AddRelation(transition);
        order->AddTransition(transition);
        Project()->RegisterEntity(transition);
        return transition;
    }
    // "{A}" and the like become the identifiers, "{top}" the top state's,
    // "{t0}" the first transition's.
    std::string Expand(std::string text)
    {
        std::map<std::string, QLMKERNELID> ids{{"{top}", order->GetTopState()->GetId()}};
        for (const auto& [letter, state] : states)
            ids[std::string("{") + letter + "}"] = state->GetId();
        // Numbers follow the order of joining: in the nested chart {t1} is A>B, the second pair of
        // its row.
        for (int i = 0; i < int(order->GetTransitions().GetSize()); ++i)
            ids["{t" + std::to_string(i) + "}"] = order->GetTransitions()[i]->GetId();
        for (const auto& [token, id] : ids)
        {
            // The search starts again from the front after each replacement. It ends because the
            // digits put in can never form a token.
            for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token))
                text.replace(at, token.size(), std::to_string(id));
        }
        return text;
    }

    OutputApplication output;
    QLMClass* order = nullptr;
    // The pointers belong to the current project's chart and must be dropped when the project is
    // replaced.
    std::map<char, QLMState*> states;
};

TEST_F(StateChartCheckTest, EachChartReportsItsFindingsInOrder)
{
    // In a row's lines an error starts with 4 and a warning with 3, and the last number is the
    // identifier concerned. A trap cycle involves several states and carries 0. The findings come
    // in a fixed order: missing input states, states not accessible, traps, invalid transitions.
    // The summary follows "show".
    struct Row
    {
        const char* chart;
        const char* letters;
        std::vector<std::pair<char, char>> transitions;
        bool nestBInA;
        std::vector<std::string> lines; // after "clear"
        // 0 for no findings, 1 for errors, 2 for warnings, 3 for both.
        int result;
        std::vector<std::string> boxes;
    } rows[] = {
        {"no states", "", {}, false, {"4  State Chart Order must have input state(s). 1 {top}", "show",
                                       "1 State diagram of Order:   1 Errors   0 Warnnings 0 0"}, 1,
         {"There are errors. See Output for details!"}},
        // A sound chart says so too.
        {"I>A, A>F", "IAF", {{'I', 'A'}, {'A', 'F'}}, false,
         {"show", "1 State diagram of Order:   0 Errors   0 Warnnings 0 0"}, 0, {}},
        {"I>A, A>B, F alone",
         "IABF",
         {{'I', 'A'}, {'A', 'B'}},
         false,
         {"4  State OutputState1 is not accessible. 1 {F}", "3 State State2 is a trap state. 1 {B}", "show",
          "1 State diagram of Order:   1 Errors   1 Warnnings 0 0"},
         3,
         {"There are errors and warnings. See Output for details!"}},
        {"I>A, A>B, B>A",
         "IAB",
         {{'I', 'A'}, {'A', 'B'}, {'B', 'A'}},
         false,
         {"3 States State1, State2 are making a trap cicle. 1 0", "show",
          "1 State diagram of Order:   0 Errors   1 Warnnings 0 0"},
         2,
         {"There are warnings. See Output for details!"}},
        {"A>F",
         "AF",
         {{'A', 'F'}},
         false,
         {"4  State Chart Order must have input state(s). 1 {top}", "4  State State1 is not accessible. 1 {A}",
          "4  State OutputState1 is not accessible. 1 {F}", "show",
          "1 State diagram of Order:   3 Errors   0 Warnnings 0 0"},
         1,
         {"There are errors. See Output for details!"}},
        {"I>A, B alone",
         "IAB",
         {{'I', 'A'}},
         false,
         {"4  State State2 is not accessible. 1 {B}", "3 State State1 is a trap state. 1 {A}",
          "3 State State2 is a trap state. 1 {B}", "show", "1 State diagram of Order:   1 Errors   2 Warnnings 0 0"},
         3,
         {"There are errors and warnings. See Output for details!"}},
        {"I>A, A>B, B nested in A",
         "IAB",
         {{'I', 'A'}, {'A', 'B'}},
         true,
         {"4  Composed state State1 needs input state(s). 1 {A}", "4  State State2 is not accessible. 1 {B}",
          "3 State InputState1 is a trap state. 1 {I}", "4  Transition  is invalid. 1 {t1}", "show",
          "1 State diagram of Order:   3 Errors   1 Warnnings 0 0"},
         3,
         {"Transitions towards child states are not allowed",
          "There are errors and warnings. See Output for details!"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.chart);
        // Each row needs a project of its own, or the default names would count on from the
        // previous row. The old state pointers go with the old project.
        TearDown();
        SetUp();
        states.clear();
        MakeStates(row.letters);
        if (row.nestBInA)
        {
            auto* a = static_cast<QLMConcreteState*>(states.at('A'));
            a->AddNewRegion();
            ASSERT_TRUE(states.at('B')->MoveToRegion(a, 0));
        }
        for (const auto& [from, to] : row.transitions)
            Join(from, to);
        // Drops whatever building the chart wrote, leaving the check's own output.
        output.lines.clear();
        output.messages.clear();
        EXPECT_EQ(kernel->VerifyStateMachine(order->GetTopState()->GetId()), row.result);
        std::vector<std::string> expected{"clear"};
        for (const std::string& line : row.lines)
            expected.push_back(Expand(line));
        EXPECT_EQ(output.lines, expected);
        EXPECT_EQ(output.messages, row.boxes);
    }
}

TEST_F(StateChartCheckTest, OnlyATopStateIsChecked)
{
    MakeStates("IA");
    output.lines.clear();
    // Called directly on an inner state, the check returns 0 and writes nothing. The two "clear"
    // lines come from the two facade calls, one given a state and one a method. Here 0 does not
    // mean a sound chart: there is no "show" and no summary.
    EXPECT_EQ(static_cast<QLMConcreteState*>(states.at('A'))->CheckStateChart(), 0);
    EXPECT_EQ(kernel->VerifyStateMachine(states.at('A')->GetId()), 0);
    EXPECT_EQ(kernel->VerifyStateMachine(payId), 0);
    EXPECT_EQ(output.lines, (std::vector<std::string>{"clear", "clear"}));
}

// A transition leaving a composite leaves from every state inside it, and
// one entering it enters its default entries; a history state whose
// composite has no way out is a trap (and, unreached, not accessible).
TEST_F(StateChartCheckTest, CompositesPassTheirTransitionsToTheStatesInside)
{
    MakeStates("IABF");
    auto* a = static_cast<QLMConcreteState*>(states.at('A'));
    a->AddNewRegion();
    QLMPseudoState* inner = order->CreateInitialState(0);
    Project()->RegisterEntity(inner);
    ASSERT_TRUE(inner->MoveToRegion(a, 0));
    ASSERT_TRUE(states.at('B')->MoveToRegion(a, 0));
    // The inner initial state gets a letter of its own so that Join can find it.
    states['J'] = inner;
    Join('I', 'A');
    Join('J', 'B');
    Join('A', 'F');
    output.lines.clear();
    // I>A enters A at J, whose transition leads to B, and A>F leaves from B, so each state is
    // reached and has a way out. Called on the top state itself, the check writes findings only;
    // "show" and the summary come from the facade.
    EXPECT_EQ(order->GetTopState()->CheckStateChart(), 0);
    EXPECT_TRUE(output.lines.empty());

    QLMPseudoState* history = order->CreateHistoryState(0);
    Project()->RegisterEntity(history);
    ASSERT_TRUE(history->MoveToRegion(a, 0));
    order->GetTransitions()[2]->Delete(); // A>F goes: nothing leaves A
    // B gets an exit of its own, which leaves the history state as the only one without a way out.
    // While A>F existed, it would have left through its composite.
    Join('B', 'F');
    output.lines.clear();
    EXPECT_EQ(order->GetTopState()->CheckStateChart(), 3);
    const std::string id = std::to_string(history->GetId());
    EXPECT_EQ(output.lines, (std::vector<std::string>{"4  State HistoryState1 is not accessible. 1 " + id,
                                                      "3 State HistoryState1 is a trap state. 1 " + id}));
}

} // namespace
