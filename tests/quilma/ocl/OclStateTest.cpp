// Constraints of state machines: state variables in state invariants and
// transition conditions, the trigger's parameters first, oclInState, and the
// analysis of a state's and a transition's constraints.

#include "OclModelSupport.h"

#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/ocl/OclConstraintAnalysis.h"

namespace
{

// Checks how constraints attached to a state chart are analysed: which names they can see, when
// oclInState is accepted, where a let is refused, and that the result must be Boolean. The fixture
// builds a chart on Order with two states and one transition between them, and gives variables to
// the first state only. Three tests send text through Run and read the status and messages it
// returns; the last goes through OclConstraintAnalysis, which answers with a flag and one error
// text.
class OclStateTest : public OclModelTest
{
protected:
    void SetUp() override
    {
        OclModelTest::SetUp();
        // No name is given to either state here, yet the oclInState test relies on one of them
        // being called State1.
        first = order->CreateState(0);
        project->RegisterEntity(first);
        second = order->CreateState(0);
        project->RegisterEntity(second);
        AddVariable(first, "level", types.integer);
        // Shares its name with the Integer parameter of pay but is a String, so "amount > 1"
        // translates only when the parameter is found before the variable.
        AddVariable(first, "amount", types.string);
        transition = first->CreateTransitionTo(second);
        project->RegisterEntity(transition);
    }
    void AddVariable(QLMConcreteState* state, const char* name, QLMType* type)
    {
        auto* variable = new QLMStateVariable(name, "", state);
        variable->SetType(type);
        state->AddVariable(variable);
        project->RegisterEntity(variable);
    }
    // Without cls the context class is Order. The marks are emptied first, so those left after a
    // call belong to that call alone.
    OclAnalysisResult Run(const char* text, int kind, QLMProjectEntity* entity, QLMClass* cls = nullptr)
    {
        OclAnalysisResult result;
        marks.clear();
        OclAnalysis::Run(text, kind, cls != nullptr ? cls : order, entity, nullptr, "//Header\r\n", &marks, result);
        return result;
    }

    QLMConcreteState* first = nullptr;
    QLMConcreteState* second = nullptr;
    QLMTransition* transition = nullptr;
};

TEST_F(OclStateTest, StateVariablesResolveInTheStatesOfTheOwnChart)
{
    constexpr int kState = TranslationContext::StateInvariant;
    constexpr int kGuard = TranslationContext::TransitionPrecondition;
    constexpr int kAction = TranslationContext::TransitionPostcondition;
    // The first and last rows differ only in kind: the same text on the same state translates as a
    // state invariant and is refused as a class invariant.
    struct Row
    {
        const char* text;
        int kind;
        bool onTransition;
        bool triggered; // the transition calls pay(amount:Integer, balance:Real)
        // Makes Item the context class while the entity stays a state of Order.
        bool otherClass;
        bool translated;
    } rows[] = {
        {"level > 0", kState, false, false, false, true},
        {"level > 0", kGuard, true, false, false, true},
        {"level > 0", kAction, true, false, false, false}, // the target has no such variable
        {"level > 0", kState, false, false, true, false},  // Item's context: not its chart
        {"amount > 1", kGuard, true, false, false, false}, // the variable is a String
        {"amount > 1", kGuard, true, true, false, true},   // the trigger's parameter comes first
        {"level > 0", TranslationContext::ClassInvariant, false, false, false, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.text) + " kind " + std::to_string(row.kind));
        // All rows share one transition, so the operation is set or cleared each time; otherwise
        // the trigger of one row would leak into the next.
        transition->SetOperation(row.triggered ? pay : nullptr);
        // The two pointer types have no common type of their own, so one branch is cast to the
        // base and the other converts to it.
        QLMProjectEntity* entity = row.onTransition ? static_cast<QLMProjectEntity*>(transition) : first;
        const OclAnalysisResult result = Run(row.text, row.kind, entity, row.otherClass ? item : nullptr);
        EXPECT_EQ(result.nStatus == OclAnalysisResult::Translated, row.translated) << result.strMessages.GetString();
    }
}

TEST_F(OclStateTest, OclInStateLooksTheStateUpAndGivesAClassWithoutOneItsMachine)
{
    EXPECT_EQ(Run("self.oclInState('State1')", TranslationContext::StateInvariant, first).nStatus,
              OclAnalysisResult::Translated);
    // Generated classes keep no state, so their checks cannot ask for one.
    const OclAnalysisResult inCode = Run("self.oclInState('State1')", TranslationContext::ClassInvariant, order);
    ASSERT_EQ(inCode.nStatus, OclAnalysisResult::CheckFailed);
    EXPECT_EQ(inCode.strMessages, CString("//Header\r\nOCL 56 - oclInState cannot be checked in generated code: its "
                                          "classes keep no state. Use it in state invariants and transition "
                                          "conditions.\r\n"));
    // Item must start without a state machine, or the last check of this test would prove nothing.
    ASSERT_EQ(item->GetTopState(), nullptr);
    // self.first is an Item, so the state is looked up there and not in Order. The lookup fails
    // first, which is why OCL 49 is reported here and not the OCL 56 of the class invariant above.
    const OclAnalysisResult result = Run("self.first.oclInState('Idle')", TranslationContext::ClassInvariant, order);
    ASSERT_EQ(result.nStatus, OclAnalysisResult::CheckFailed);
    EXPECT_EQ(result.strMessages,
              CString("//Header\r\nOCL 49 - State 'Idle' was not found among the states of type 'Item'.\r\n"));
    // The machine stays in the model although the analysis was refused.
    EXPECT_NE(item->GetTopState(), nullptr);
}

// A let stands in invariants, pre- and postconditions, whose code has a block
// for its definitions; in the state chart's constraints it is refused with
// its reason, not accepted and written without that block.
TEST_F(OclStateTest, ALetInAStateConstraintIsRefusedWithItsReason)
{
    const struct
    {
        int kind;
        bool onTransition;
    } rows[] = {
        {TranslationContext::StateInvariant, false},
        {TranslationContext::TransitionPrecondition, true},
        {TranslationContext::TransitionPostcondition, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.kind);
        QLMProjectEntity* entity = row.onTransition ? static_cast<QLMProjectEntity*>(transition) : first;
        const OclAnalysisResult result = Run("let n = 1, n > 0", row.kind, entity);
        ASSERT_EQ(result.nStatus, OclAnalysisResult::CheckFailed);
        // Find gives -1 when the text is absent, so the report may have other text around it, such
        // as the header line.
        EXPECT_NE(result.strMessages.Find("OCL 59 - 'let' cannot be written in generated code: let definitions "
                                          "stand only in invariants, pre- and postconditions."),
                  -1)
            << result.strMessages.GetString();
    }
    // The same text passes in a class invariant, so the refusals above come from the kind of
    // constraint and not from the let itself.
    EXPECT_EQ(Run("let n = 1, n > 0", TranslationContext::ClassInvariant, order).nStatus,
              OclAnalysisResult::Translated);
}

TEST_F(OclStateTest, StateConstraintsMustBeBoolean)
{
    OclConstraintAnalysis analysis;
    struct Row
    {
        int kind;
        QLMProjectEntity* entity;
        const char* text;
        BOOL accepted;
        // The whole error text, empty for an accepted row. The prefix follows the kind, and a
        // state invariant is reported as "Class invariant".
        const char* error;
    } rows[] = {
        {TranslationContext::StateInvariant, first, "level > 0", TRUE, ""},
        {TranslationContext::StateInvariant, first, "level + 1", FALSE, "Class invariant: not a boolean expression"},
        {TranslationContext::TransitionPrecondition, transition, "level", FALSE,
         "Precondition: not a boolean expression"},
        {TranslationContext::TransitionPostcondition, transition, "1 + 1", FALSE,
         "Postcondition: not a boolean expression"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        CString error;
        EXPECT_EQ(analysis.CheckStateConstraint(row.kind, order, row.entity, row.text, error, nullptr), row.accepted);
        EXPECT_EQ(error, CString(row.error));
    }
    CString error;
    EXPECT_FALSE(analysis.CheckStateConstraint(TranslationContext::TransitionPrecondition, order, transition,
                                               "level >", error, nullptr));
    // A text that does not parse also gets the prefix of its kind, followed by a line break.
    // "Precondition: " has 14 characters and the break 2, hence 16; what comes after is not
    // compared.
    EXPECT_EQ(error.Left(16), CString("Precondition: \r\n"));
}

} // namespace
