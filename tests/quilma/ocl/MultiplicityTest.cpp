// Multiplicity texts through the whole parse protocol, and the range list.

#include "EngineHarness.h"

#include "quilma/grammar/MultiplicityGrammar.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// The slots checked here outlive a single parse, so they are reset on both sides of a test: one
// test's leftover list or number must not satisfy the next test's checks.
class MultiplicityTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetMultiplicitySlots(); }
    void TearDown() override { ResetMultiplicitySlots(); }
};

// One row of the table. In rows with result 1 the fields format, upperBound, single and disjoint
// are fillers, since Parse returns before it compares them.
struct MultiplicityCase
{
    const char* text;
    int result;           // 0 accepted, 1 failed
    const char* format;   // Format of the list (accepted texts only)
    // Read from the list after sorting, so "7, 0..1" gives 7. A list left empty by refused ranges
    // gives 1.
    int upperBound;
    // TRUE in the accepted rows exactly where upperBound is 1, so "1, 0..1" is single although it
    // also holds 0..1.
    BOOL single;
    // FALSE as soon as two ranges share a number: 1..5 and 3..8 share 3 to 5, and "3, 3" shares 3.
    // An empty list is disjoint.
    BOOL disjoint;
    const char* message;  // first line of the messages
};

// The list's value for an open end, printed as "n". Arithmetic can reach it too: in
// "0-2147483648-1" the number wraps to -2147483648, 0 minus that wraps to the same value, and 1
// less wraps to 2147483647.
constexpr int N = INT_MAX;

// Division truncates toward zero: "7/2..9/(0-2)*(0-1)" is 3 up to -4 * -1, so 3..4. There is no
// unary minus, hence the (0-1) forms. "0-7/2..1" starts at -3 and "2*3..10/2" is 6..5, so both
// ranges are refused while the parse still returns 0.
const MultiplicityCase kMultiplicityCases[] = {
    {"0..1", 0, "0..1", 0, FALSE, TRUE, ""},
    {"1", 0, "1", 1, TRUE, TRUE, ""},
    {"1..n", 0, "1..n", N, FALSE, TRUE, ""},
    {"1..m", 0, "1..n", N, FALSE, TRUE, ""},
    {"n", 0, "n", N, FALSE, TRUE, ""},
    {"m", 0, "n", N, FALSE, TRUE, ""},
    {"0..n", 0, "0..n", N, FALSE, TRUE, ""},
    {"4..6, 2", 0, "2, 4..6", 6, FALSE, TRUE, ""},
    {"1..5, 3..8", 0, "1..5, 3..8", 8, FALSE, FALSE, ""},
    {"3, 3", 0, "3, 3", 3, FALSE, FALSE, ""},
    {"7, 0..1", 0, "0..1, 7", 7, FALSE, TRUE, ""},
    {"2, 0..1", 0, "0..1, 2", 2, FALSE, TRUE, ""},
    {"5, 1..1", 0, "1, 5", 5, FALSE, TRUE, ""},
    {"1, 0..1", 0, "0..1, 1", 1, TRUE, FALSE, ""},
    // "*" is multiplication; each level groups from the left.
    {"2*3", 0, "6", 6, FALSE, TRUE, ""},
    {"2+3*4", 0, "14", 14, FALSE, TRUE, ""},
    {"(2+3)*4", 0, "20", 20, FALSE, TRUE, ""},
    {"10-3-2", 0, "5", 5, FALSE, TRUE, ""},
    {"100/10/5", 0, "2", 2, FALSE, TRUE, ""},
    {"7/2..9/-(0-2)", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"7/2..9/(0-2)*(0-1)", 0, "3..4", 4, FALSE, TRUE, ""},
    {"0-7/2..1", 0, "", 1, TRUE, TRUE, ""},
    // A refused range leaves its list empty and the parse goes on.
    {"2*3..10/2", 0, "", 1, TRUE, TRUE, ""},
    {"0-1", 0, "", 1, TRUE, TRUE, ""},
    {"5..3, 1", 0, "1", 1, TRUE, TRUE, ""},
    // 32-bit wrap-around, never undefined: the number, sums, products and the
    // smallest value divided by -1.
    {"4294967297", 0, "1", 1, TRUE, TRUE, ""},
    {"65536*65536", 0, "0", 0, FALSE, TRUE, ""},
    {"2147483647+1", 0, "", 1, TRUE, TRUE, ""},
    {"2147483647*2..2147483647", 0, "", 1, TRUE, TRUE, ""},
    {"2147483648/(0-1)", 0, "", 1, TRUE, TRUE, ""},
    {"2147483648/(0-1)*0+5", 0, "5", 5, FALSE, TRUE, ""},
    {"0-2147483648-1", 0, "n", N, FALSE, TRUE, ""},
    {"2147483647", 0, "n", N, FALSE, TRUE, ""},
    // Blanks and tabs between tokens.
    {" 1\t..\t3 ", 0, "1..3", 3, FALSE, TRUE, ""},
    // Refusals.
    {"", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"1..2..3", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"n..5", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"-1", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"1.2", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"1..x", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"*", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"1,", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"(1", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"1..2, 3, (4", 1, "", 0, FALSE, FALSE, "syntax error"},
    {"4/0", 1, "", 0, FALSE, FALSE, "Division by zero"},
    {"1..2, 3/(2-2)", 1, "", 0, FALSE, FALSE, "Division by zero"},
};

class MultiplicityTexts : public MultiplicityTest, public ::testing::WithParamInterface<MultiplicityCase>
{
};

// Runs one row through ParseMultiplicity. A failed parse must leave the caller's pointer null; an
// accepted one hands over a list that the test has to delete.
TEST_P(MultiplicityTexts, Parse)
{
    const MultiplicityCase& c = GetParam();
    MultiplicityRangeList* list = nullptr;
    CString message;
    EXPECT_EQ(ParseMultiplicity(c.text, &list, &message), c.result);
    EXPECT_EQ(message, CString(c.message));
    EXPECT_EQ(GetMultiplicityResult(), nullptr) << "the slot is handed over or emptied";
    if (c.result != 0) {
        EXPECT_EQ(list, nullptr);
        return;
    }
    // Stops the test here on null, because the checks below dereference the list.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Format(), CString(c.format));
    EXPECT_EQ(list->GetUpperBound(), c.upperBound);
    EXPECT_EQ(list->IsSingle(), c.single);
    EXPECT_EQ(list->IsDisjoint(), c.disjoint);
    delete list;
}

INSTANTIATE_TEST_SUITE_P(Table, MultiplicityTexts, ::testing::ValuesIn(kMultiplicityCases));

// "n" and "m" put 999999 in the number slot, although the list holds INT_MAX for them. The 40 in
// between shows that the last 999999 is not left over from the first parse.
TEST_F(MultiplicityTest, NumberSlotHoldsTheLastNumberOr999999)
{
    MultiplicityRangeList* list = nullptr;
    ASSERT_EQ(ParseMultiplicity("n", &list), 0);
    EXPECT_EQ(GetMultiplicityNumber(), 999999);
    delete list;
    ASSERT_EQ(ParseMultiplicity("2..40", &list), 0);
    EXPECT_EQ(GetMultiplicityNumber(), 40);
    delete list;
    ASSERT_EQ(ParseMultiplicity("3..m", &list), 0);
    EXPECT_EQ(GetMultiplicityNumber(), 999999);
    delete list;
}

// Drives the engine directly to see the full output, of which ParseMultiplicity passes on just the
// first line. Two lines are written, yet the error count is 1.
TEST_F(MultiplicityTest, DivisionByZeroWritesBothMessages)
{
    ParseRun run = RunParse(RangeParserTemplate(), RangeLexerTemplate(), "1..8/0");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.messages, "Division by zero\nsyntax error\n");
    EXPECT_EQ(run.errorCount, 1);
    EXPECT_EQ(GetMultiplicityResult(), nullptr);
}

TEST_F(MultiplicityTest, ResultSlotIsEmptiedBeforeEachParseAndAfterADiscard)
{
    // A list left in the slot by someone else is neither returned nor freed
    // by a parse that builds nothing.
    auto* foreign = new MultiplicityRangeList;
    SetMultiplicityResult(foreign);
    // A non-null start value, the variable's own address, so that the null check below proves the
    // parse wrote to it. It must not be dereferenced.
    MultiplicityRangeList* list = reinterpret_cast<MultiplicityRangeList*>(&list);
    EXPECT_EQ(ParseMultiplicity("", &list), 1);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(GetMultiplicityResult(), nullptr);
    // Still owned by the test; had the parse freed it, this would be a double delete.
    delete foreign;

    // On the engine directly: the last list built is discarded by recovery,
    // and the slot no longer names it.
    ParseRun run = RunParse(RangeParserTemplate(), RangeLexerTemplate(), "1..2, 3 )");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(GetMultiplicityResult(), nullptr);

    // A successful parse leaves the final list there.
    run = RunParse(RangeParserTemplate(), RangeLexerTemplate(), "1..2, 3");
    EXPECT_EQ(run.result, 0);
    ASSERT_NE(GetMultiplicityResult(), nullptr);
    EXPECT_EQ(GetMultiplicityResult()->Format(), CString("1..2, 3"));
    // The engine run leaves ownership with the test. Nothing may read the slot between this delete
    // and the reset in TearDown.
    delete GetMultiplicityResult();
}

TEST(MultiplicityRangeListTest, AddRangeKeepsOrderAndRefuses)
{
    MultiplicityRangeList list;
    EXPECT_EQ(list.GetUpperBound(), 1);
    EXPECT_TRUE(list.IsSingle());
    EXPECT_TRUE(list.IsDisjoint());
    EXPECT_EQ(list.Format(), CString(""));

    EXPECT_EQ(list.AddRange(5, 9), 1);
    // Refused in turn for a negative low, a negative high and a high below the low. The count of 3
    // further down confirms that none was stored.
    EXPECT_EQ(list.AddRange(-1, 3), 0);
    EXPECT_EQ(list.AddRange(3, -1), 0);
    EXPECT_EQ(list.AddRange(4, 3), 0);
    EXPECT_EQ(list.AddRange(5, 5), 1); // same low: in front
    EXPECT_EQ(list.AddRange(0, 1), 1);
    EXPECT_EQ(list.Format(), CString("0..1, 5, 5..9"));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_FALSE(list.IsDisjoint());

    MultiplicityRangeList other;
    other.AddRange(20, MULTIPLICITY_UNBOUNDED);
    MultiplicityRangeList bad;
    bad.AddRange(1, 1);
    EXPECT_EQ(list.AddRanges(&other), 1);
    EXPECT_EQ(list.Format(), CString("0..1, 5, 5..9, 20..n"));
    EXPECT_EQ(list.GetUpperBound(), MULTIPLICITY_UNBOUNDED);

    // The last range decides the upper bound, and only exactly 0..1 gives 0.
    MultiplicityRangeList tail;
    tail.AddRange(0, 1);
    EXPECT_EQ(tail.GetUpperBound(), 0);
    EXPECT_FALSE(tail.IsSingle());
    // With an equal low, 0..2 goes in front and 0..1 stays last, so the bound remains 0 even
    // though 0..2 reaches further.
    tail.AddRange(0, 2);
    EXPECT_EQ(tail.Format(), CString("0..2, 0..1"));
    EXPECT_EQ(tail.GetUpperBound(), 0);
}

TEST(MultiplicityRangeListTest, FormatIsLimitedTo255Characters)
{
    MultiplicityRangeList list;
    // Each range prints as 16 characters plus a two-character separator, so 100 of them would need
    // 1798. The limit of 255 falls inside the fifteenth range, after 14 * 18 = 252 characters.
    for (int i = 0; i < 100; ++i)
        list.AddRange(1000000 + i, 2000000 + i);
    const CString text = list.Format();
    EXPECT_EQ(text.GetLength(), 255);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(std::string(text.GetString()).rfind("1000000..2000000, 1000001..2000001", 0), 0u);
}

} // namespace
