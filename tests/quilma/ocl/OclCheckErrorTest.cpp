// Constraints the check refuses: the exact report after the header, and a
// mark per error where the node has a position.

#include "OclModelSupport.h"

namespace
{

// One refused constraint with everything the check is expected to say about it. Rows hold plain
// literals, so the table is constant and a row can be added without touching the test body.
struct ErrorCase
{
    const char* text;
    // Picks the rule set and also the analysed method: the test passes pay for kPre and kPost rows
    // and no method for kInv rows. The same text can therefore be refused under one kind and
    // accepted under another.
    int kind;
    // Compared in full, so the spelling, the spacing and the closing \r\n of each message are part
    // of the expectation. A second finding has to be listed here as well.
    const char* report; // after the header
    // Not the number of messages. The OCL 25 rows expect one message but two marks, while the
    // self.balance() row expects two messages, OCL 12 and OCL 52, with two marks.
    std::size_t marks;
};

constexpr int kInv = TranslationContext::ClassInvariant;
constexpr int kPre = TranslationContext::Precondition;
constexpr int kPost = TranslationContext::Postcondition;

// The kind of a row decides which rule is reached. oclIsNew under kPre stops at OCL 45, so the row
// for OCL 46 uses kPost to get as far as the test of the parameter. The two branches of an if need
// the same type: 1 and 2.5 are refused as Integer and Real, although both are numbers.
const ErrorCase kErrors[] = {
    {"1 and true", kInv, "OCL 1 - Left operand is not of Boolean type: 'Integer'.\r\n", 1},
    {"true and 1", kInv, "OCL 2 - Right operand is not of boolean type: 'Integer'.\r\n", 1},
    {"not 5", kInv, "OCL 3 - Boolean <not> applied to wrong type: 'Integer'.\r\n", 1},
    {"a = 1", kInv, "OCL 4 - Left and right operands are not comparable: 'Boolean' and 'Integer'.\r\n", 1},
    {"0 = self", kInv, "OCL 4 - Left and right operands are not comparable: 'Integer' and 'Order'.\r\n", 1},
    {"self.vague", kInv, "OCL 5 - 'vague' has the <Undefined> type.\r\n", 1},
    {"self.balance()", kInv,
     "OCL 12 - Cannot use 'balance' ('attribute') as a function.\r\n"
     "OCL 52 - No member with a matching signature ('balance( )') found in class 'Order'.\r\n",
     2},
    {"#blue", kInv, "OCL 13 - 'blue' is not an enumeration value.\r\n", 1},
    {"self.nothing", kInv,
     "OCL 22 - 'nothing' is not a member of 'Order'. No object with this name was found in the object scenarios.\r\n", 1},
    {"self.first.secret > 0", kInv,
     "OCL 22 - 'secret' is not a 'public' member of 'Item'. No object with this name was found in the object "
     "scenarios.\r\n",
     1},
    {"self.first.cost() > 0", kInv,
     "OCL 22 - 'cost() : Integer const' is not a public member of 'Item'. No object with this name was found in the "
     "object scenarios.\r\n",
     1},
    {"self.tint.x", kInv, "OCL 23 - 'Colour' is not a valid environment for calling a feature.\r\n", 1},
    {"if 1 then a else b endif", kInv,
     "OCL 24 - The condition for the if expression must have the Boolean type. Currently it is: 'Integer'.\r\n", 1},
    {"if a then 1 else 'x' endif", kInv,
     "OCL 25 - then and the else braches must have the same type. Currently these types are 'Integer' and "
     "'String'.\r\n",
     2},
    {"if a then 1 else 2.5 endif", kInv,
     "OCL 25 - then and the else braches must have the same type. Currently these types are 'Integer' and "
     "'Real'.\r\n",
     2},
    {"Set{1..'x'}", kInv, "OCL 26 - The bounds of the interval must be numbers. Curently they are 'Integer and 'String'.\r\n",
     1},
    {"let balance = 1, a", kInv, "OCL 27 - 'balance' already defined (having the type 'Integer').\r\n", 1},
    {"let x = 1, let x = 2, a", kInv, "OCL 27 - 'x' already defined (having the type 'Integer').\r\n", 1},
    {"let x : Order = 2.5, a", kInv,
     "OCL 10 - 'x' is defined having the type: 'Order'. The initial value has an incompatible type: 'Real'.\r\n", 1},
    {"Set{1, 'a'}", kInv, "OCL 28 - The elements of the declared collection must all have the same type.\r\n", 1},
    {"balance + a > 0", kInv, "OCL 30 - Right operand is not of numeric type but of type 'Boolean'.\r\n", 1},
    {"a * 2 > 0", kInv, "OCL 29 - Left operand is not of numeric type but of type'Boolean'.\r\n", 1},
    {"balance@pre > 0", kPre, "OCL 31 - Operator <@pre> can be used only in post condition.\r\n", 1},
    {"self.items.price > 0", kInv, "OCL 32 - Incorrect call for 'price'. Please use '->' instead of '.'.\r\n", 1},
    {"self.vagues", kInv, "OCL 5 - 'vagues' has the <Undefined> type.\r\n", 1},
    {"self.balance->abs() > 0", kInv, "OCL 33 - Incorrect call for 'abs'. Please use '.' instead of '->'.\r\n", 1},
    {"let s : Set(Set(Integer)) = 1, a", kInv,
     "OCL 34 - A collection can be instantiated only with basic types. Cannot use 'Set{...}'.\r\n", 1},
    {"let s : Nowhere = 1, a", kInv, "OCL 41 - 'Nowhere' is not a (visible) type from this context: 'Order'.\r\n", 1},
    {"-a", kInv, "OCL 42 - Unary minus applied to a wrong type: 'Boolean'.\r\n", 1},
    {"self.oclIsNew()", kPre, "OCL 45 - oclIsNew can only be used in postconditions.\r\n", 1},
    {"self.name.oclIsNew()", kPost, "OCL 46 - The parameter of oclIsNew must be a pointer.\r\n", 1},
    {"self.oclInState('idle')", kInv, "OCL 49 - State 'idle' was not found among the states of type 'Order'.\r\n",
     1},
    {"self.oclAsType(Item).price > 0", kInv, "OCL 50 - 'Item' is not a supertype of 'Order'.\r\n", 1},
    {"self.reset()", kPre, "OCL 51 - Non constant methods('reset() : Boolean') are not allowed in invariants.\r\n", 1},
    {"self.total(1)", kInv,
     "OCL 52 - No member with a matching signature ('total( <error>)') found in class 'Order'.\r\n", 1},
    {"self.pay(a, 1)", kInv,
     "OCL 52 - No member with a matching signature ('pay( Boolean, Integer)') found in class 'Order'.\r\n", 1},
    {"Item::price > 0", kInv,
     "OCL 6 - Cannot use the given pathname for 'price' as it has no connection with the actual context: "
     "'Order'.\r\n",
     1},
    {"Nowhere::Order::balance > 0", kInv, "OCL 39 - Invalid path. Module 'Nowhere' does not exists .\r\n", 1},
    {"Shop::Nothing::balance > 0", kInv, "OCL 40 - Invalid path. Type 'Nothing' does not exists .\r\n", 1},
};

class OclCheckErrors : public OclModelTest, public ::testing::WithParamInterface<ErrorCase>
{
};

TEST_P(OclCheckErrors, ReportWithMarks)
{
    const ErrorCase& row = GetParam();
    // A pre- or postcondition belongs to a method, so those rows are analysed with pay. An
    // invariant belongs to the class alone and gets a null method.
    QLMMethod* method = row.kind == kPre || row.kind == kPost ? pay : nullptr;
    const OclAnalysisResult result = Analyse(row.text, row.kind, nullptr, method);
    // Stops the row here if the outcome is anything but a refusal by the check. A text that does
    // not even parse ends with another status, and its parse error is then printed next to the
    // text.
    ASSERT_EQ(result.nStatus, OclAnalysisResult::CheckFailed) << row.text << result.strParseError.GetString();
    EXPECT_EQ(std::string(result.strMessages.GetString()), std::string("//Header\r\n") + row.report) << row.text;
    // Analyse leaves the marks of this run in the fixture's list. The count is compared first
    // because the loop below would pass without testing anything on an empty list.
    EXPECT_EQ(marks.size(), row.marks) << row.text;
    for (const OclMark& mark : marks)
    {
        EXPECT_EQ(mark.nKind, 1);
        // Every text in the table is a single line, so a mark on any other line means the position
        // was lost or miscounted. A row with a line break would need its own expected line.
        EXPECT_EQ(mark.nLine, 1) << row.text;
        // Offsets count from 1, so a 0 here would mean a mark without a real position.
        EXPECT_GE(mark.nOffset, 1) << row.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OclCheckErrors, ::testing::ValuesIn(kErrors));

TEST_F(OclModelTest, WithoutAMarkListErrorsStillReachTheReport)
{
    OclAnalysisResult result;
    // Calls the analysis directly instead of through Analyse, because the fixture's helper
    // collects marks. The report has to be complete without them, and it starts with the header
    // passed in this call, //H, not the fixture's //Header.
    OclAnalysis::Run("not 5", TranslationContext::ClassInvariant, order, order, nullptr, "//H\r\n", nullptr, result);
    EXPECT_EQ(result.strMessages, CString("//H\r\nOCL 3 - Boolean <not> applied to wrong type: 'Integer'.\r\n"));
}

TEST_F(OclModelTest, TheAuxiliaryNumbersRestartForEveryConstraint)
{
    // The constraint a needs no auxiliary variable, so it draws no number itself. The two calls
    // after it get 0 and 1, and the second Analyse puts the counter back, so the next call gives 0
    // where a running counter would give 2.
    Analyse("a");
    EXPECT_EQ(EAFeatureCall::NextAuxNumber(), 0);
    EXPECT_EQ(EAFeatureCall::NextAuxNumber(), 1);
    Analyse("a");
    EXPECT_EQ(EAFeatureCall::NextAuxNumber(), 0);
}

} // namespace

namespace
{

// What a class reaches of another: everything of itself, the public and
// protected members of a base, the public members of any other class.
TEST_F(OclModelTest, MembersAreSearchedAtTheAccessLevelOfTheChain)
{
    QLMSimpleClass* special = OclModel::AddClass(shop, "Special");
    // The derived class comes first and the base second. The first part of the result is the new
    // relation's id, and 0 means that none was made; without it the rows for Special would test an
    // unrelated class.
    ASSERT_NE(kernel->AddInheritance(special->GetId(), order->GetId()).first, 0u);
    OclModel::AddAttribute(order, "level", types.integer, 1);
    // Shared tail of the OCL 22 messages. It begins with a space because it follows the full stop
    // of the first sentence.
    const std::string notFound = " No object with this name was found in the object scenarios.\r\n";
    struct Row
    {
        // The class the constraint is written in. Access is judged from here, so balance is
        // accepted in a constraint of Order itself but refused in one of Special that reaches it
        // through the base Order.
        QLMClass* context;
        const char* text;
        std::string report; // empty when accepted
    } rows[] = {
        {special, "self.oclAsType(Order).level > 0", ""},
        {special, "self.oclAsType(Order).balance > 0",
         "OCL 22 - 'balance' is not a 'public' or 'protected' member of 'Order'." + notFound},
        {order, "self.first.code > 0", "OCL 22 - 'code' is not a 'public' member of 'Item'." + notFound},
        {order, "self.first.price > 0", ""},
        {order, "self.balance > self.level", ""},
    };
    for (const Row& row : rows)
    {
        const OclAnalysisResult result = Analyse(row.text, kInv, row.context);
        // The expected status follows from the report: an empty one means Translated, any other
        // CheckFailed. The header is written in both cases, so an accepted row still expects the
        // messages to be exactly the header line.
        EXPECT_EQ(result.nStatus, row.report.empty() ? OclAnalysisResult::Translated : OclAnalysisResult::CheckFailed)
            << row.text;
        EXPECT_EQ(std::string(result.strMessages.GetString()), "//Header\r\n" + row.report) << row.text;
    }
}

} // namespace
