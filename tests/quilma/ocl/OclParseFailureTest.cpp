// What a parse leaves behind: a failed parse frees every partial node, text
// and number exactly once (the sanitizers see a leak or a second free) and
// leaves the root slot empty; texts that nest too deep, or are merely
// large, fail clearly or pass in one sweep.

#include "EngineHarness.h"

#include "quilma/kernel/IdTriples.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/EAFeatureCall.h"
#include "quilma/ocl/EANumber.h"
#include "quilma/ocl/EAString.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclParseState.h"
#include "quilma/ocl/OclTextStack.h"
#include "quilma/ocl/OclTreeShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

class OclParseFailure : public ::testing::Test
{
protected:
    void SetUp() override { OclParseState::Reset(); }
    void TearDown() override { OclParseState::Reset(); }
};

struct Outcome
{
    int result = -1;
    std::unique_ptr<EAExpression> root;
    std::string message;
};

Outcome Parse(const std::string& text)
{
    Outcome o;
    EAExpression* root = nullptr;
    CString message;
    o.result = ParseOcl(text.c_str(), &root, &message);
    o.root.reset(root);
    o.message = message.GetString();
    return o;
}

std::string Repeat(const std::string& piece, int n)
{
    std::string text;
    text.reserve(piece.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

std::string Sum(int terms)
{
    return "a" + Repeat(" + a", terms - 1);
}

TEST_F(OclParseFailure, RecoveryFreesPartialTreesAndEmptiesTheRootSlot)
{
    // Each text fails with partial results of a different kind on the
    // stack: a whole constraint (the root slot already set), operands,
    // argument and declarator lists, collection kinds, enumeration names,
    // pending texts and a number nobody consumed.
    struct Failure
    {
        std::string text;
        std::string message;
    };
    const Failure failures[] = {
        {"a b", "syntax error: unexpected 'b' at line 1, column 3"},
        {"let x = 1, a + c d", "syntax error: unexpected 'd' at line 1, column 18"},
        {"a + b c", "syntax error: unexpected 'c' at line 1, column 7"},
        {"f(a, g(b), 'x' 'y'", "syntax error: unexpected ''y'' at line 1, column 16"},
        {"c->iterate(e; s : Integer = 0 | s + e", "syntax error: unexpected end of text at line 1, column 38"},
        {"Set{1, 2} 3", "syntax error: unexpected '3' at line 1, column 11"},
        {"Set{1, 2", "syntax error: unexpected end of text at line 1, column 9"},
        {"Set(", "syntax error: unexpected end of text at line 1, column 5"},
        {"Sequence(Bag(Item)", "syntax error: unexpected end of text at line 1, column 19"},
        {"enum{a, b", "syntax error: unexpected end of text at line 1, column 10"},
        {"enum{a, b} x", "syntax error: unexpected 'x' at line 1, column 12"},
        {"r[q, 2", "syntax error: unexpected end of text at line 1, column 7"},
        {"if a then b else c", "syntax error: unexpected end of text at line 1, column 19"},
        {"let x : Set(T) = Set{} , x ?", "syntax error: unexpected '?' at line 1, column 28"},
        {"A::B::", "syntax error: unexpected end of text at line 1, column 7"},
        {"#a #b", "syntax error: unexpected '#' at line 1, column 4"},
        {"a.b@pre.", "syntax error: unexpected end of text at line 1, column 9"},
        {"1 2", "syntax error: unexpected '2' at line 1, column 3"},
        {"1..", "syntax error: unexpected end of text at line 1, column 4"},
        // Whole characters: an "\xC3\xB6" the scanner met as one byte, and a long token cut between two.
        {"a = \xC3\xB6", "syntax error: unexpected '\xC3\xB6' at line 1, column 5"},
        {"a '" + std::string(38, 'x') + "\xC3\xB6'", "syntax error: unexpected ''" + std::string(38, 'x') +
                                                 "...' at line 1, column 3"},
    };
    for (const Failure& failure : failures) {
        const char* text = failure.text.c_str();
        // The engine alone, so that the root slot is read as the actions left it.
        ASSERT_TRUE(OclParseState::Begin());
        ParseRun run = RunParse(OclParserTemplate(), OclLexerTemplate(), text);
        EXPECT_EQ(run.result, 1) << text;
        EXPECT_EQ(run.messages, std::string(failure.message) + "\n") << text;
        EXPECT_EQ(OclParseState::GetRoot(), nullptr) << text;
        OclParseState::End();

        const Outcome o = Parse(text);
        EXPECT_EQ(o.result, 1) << text;
        EXPECT_EQ(o.root, nullptr) << text;
        EXPECT_EQ(o.message, failure.message) << text;
    }
    // The next parse starts afresh.
    const Outcome o = Parse("a.b->size() > 1");
    ASSERT_EQ(o.result, 0) << o.message;
    EXPECT_STREQ(OclTreeShape(o.root.get()), ">(->(.(a, b), size()), 1)");
}

TEST_F(OclParseFailure, AcceptedTreeBelongsToTheCaller)
{
    ASSERT_TRUE(OclParseState::Begin());
    ParseRun run = RunParse(OclParserTemplate(), OclLexerTemplate(), "x = 1");
    ASSERT_EQ(run.result, 0);
    std::unique_ptr<EAExpression> root(OclParseState::GetRoot());
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(OclTreeShape(root.get()), "=(x, 1)");
    OclParseState::End();
    OclParseState::SetRoot(nullptr);
}

TEST_F(OclParseFailure, PositionsLiveForOneParse)
{
    // Keys are serial numbers of one parse: the map is empty after it, and
    // the next parse numbers its texts from 1 again.
    const Outcome first = Parse("alpha + beta");
    ASSERT_EQ(first.result, 0);
    int line, offset, length;
    IdTriples::Get(1, line, offset, length);
    EXPECT_EQ(offset, -1);
    const Outcome second = Parse("  gamma");
    ASSERT_EQ(second.result, 0);
    EXPECT_STREQ(OclTreeShape(second.root.get(), TRUE), "gamma@1:2:5");
}

TEST_F(OclParseFailure, EveryParseStartsAsTheFirst)
{
    // The scanner and parser records are kept from one parse to the next:
    // nothing a parse leaves (a full stack, a grown token buffer, an error,
    // a look-ahead, an unfinished text) reaches the next one.
    const std::string reference = "let n : Integer = self.next.size() * 2,\n  (if open then n - 1 else 'abc'.size() endif) >= "
                                  "2.5 and self.peers->forAll(p | p.balance >= n)";
    const Outcome first = Parse(reference);
    ASSERT_EQ(first.result, 0);
    const std::string shape = OclTreeShape(first.root.get(), TRUE).GetString();
    const std::string before[] = {
        Repeat("(", 300) + "a" + Repeat(")", 300),
        "'" + std::string(1 << 20, 'x') + "'",
        std::string(100000, 'n'),
        "a ? b",
        "'unclosed",
        "a +",
        "",
        reference,
    };
    for (const std::string& text : before) {
        Parse(text);
        const Outcome again = Parse(reference);
        EXPECT_EQ(again.result, 0) << text.substr(0, 20);
        EXPECT_EQ(OclTreeShape(again.root.get(), TRUE).GetString(), shape) << text.substr(0, 20);
    }
}

TEST_F(OclParseFailure, AuxiliaryNumbersCountFromZeroAfterAReset)
{
    EAFeatureCall::ResetAuxNumber();
    EXPECT_EQ(EAFeatureCall::NextAuxNumber(), 0);
    EXPECT_EQ(EAFeatureCall::NextAuxNumber(), 1);
    EAFeatureCall::ResetAuxNumber();
    EXPECT_EQ(EAFeatureCall::NextAuxNumber(), 0);
    EAFeatureCall::ResetAuxNumber();
}

TEST_F(OclParseFailure, TextStacksHoldTheirSentinelAndStopAtTheLimit)
{
    OclTextStack stack;
    EXPECT_FALSE(stack.IsActive());
    EXPECT_FALSE(stack.Push(strdup("lost"), 1)); // freed, not kept
    ASSERT_TRUE(stack.Reset("CAR_CONTROL_NAME"));
    EXPECT_EQ(stack.GetCount(), 1);
    EXPECT_STREQ(stack.Top().text, "CAR_CONTROL_NAME");
    for (int i = 2; i <= OclTextStack::Capacity; ++i)
        ASSERT_TRUE(stack.Push(strdup(std::to_string(i).c_str()), static_cast<DWORD>(i))) << i;
    EXPECT_EQ(stack.GetCount(), OclNestingLimit);
    EXPECT_FALSE(stack.Push(strdup("one too many"), 999));
    EXPECT_STREQ(stack.Pop().text, "256");
    EXPECT_EQ(stack.Top().key, 255u);
    while (stack.GetCount() > 1)
        stack.Pop();
    EXPECT_STREQ(stack.Pop().text, "CAR_CONTROL_NAME"); // the sentinel stays
    EXPECT_EQ(stack.GetCount(), 1);
    // A reset frees everything pushed before, popped or not.
    ASSERT_TRUE(stack.Reset("CAR_CONTROL_STR"));
    EXPECT_STREQ(stack.Top().text, "CAR_CONTROL_STR");
}

TEST_F(OclParseFailure, ScannerStopsWhenATextStackIsFull)
{
    // Scanned alone, nothing pops: the 256th text of a stack (the sentinel
    // is the first) stops the scan with the message.
    for (const char* word : {"a ", "T ", "'s' ", "\"c\" "}) {
        ASSERT_TRUE(OclParseState::Begin());
        ScanResult scan = ScanAll(OclLexerTemplate(), Repeat(word, 300));
        EXPECT_EQ(scan.tokens.size(), static_cast<size_t>(OclNestingLimit - 1)) << word;
        EXPECT_TRUE(scan.failed) << word;
        EXPECT_EQ(scan.messages, "expression too deeply nested\n") << word;
        OclParseState::End();
    }
    // Numbers go to their one slot, each freeing the one before.
    ASSERT_TRUE(OclParseState::Begin());
    ScanResult numbers = ScanAll(OclLexerTemplate(), Repeat("12 ", 300));
    EXPECT_EQ(numbers.tokens.size(), 300u);
    EXPECT_FALSE(numbers.failed);
    OclParseState::End();
}

TEST_F(OclParseFailure, NestingStopsAtTheLimit)
{
    // A sum of n terms nests n deep; parentheses, "not" and "-" nest on the
    // parser's stack.
    EXPECT_EQ(Parse(Sum(OclNestingLimit)).result, 0);
    Outcome deeper = Parse(Sum(OclNestingLimit + 1));
    EXPECT_EQ(deeper.result, 1);
    EXPECT_EQ(deeper.message, "expression too deeply nested");
    EXPECT_EQ(Parse(Repeat("(", 200) + "a" + Repeat(")", 200)).result, 0);
    EXPECT_EQ(Parse(Repeat("(", 300) + "a" + Repeat(")", 300)).message, "expression too deeply nested");
    EXPECT_EQ(Parse(Repeat("a.", 300) + "a").message, "expression too deeply nested");
    EXPECT_EQ(Parse(Repeat("A::", 300) + "A").message, "expression too deeply nested");
}

TEST_F(OclParseFailure, HostileTextsFailClearlyOrPass)
{
    struct Case
    {
        std::string name;
        std::string text;
    };
    std::string calls = Repeat("f(", 10000) + "x" + Repeat(")", 10000);
    std::string lets;
    for (int i = 0; i < 10000; ++i)
        lets += "let v" + std::to_string(i) + " = " + std::to_string(i) + ", ";
    lets += "v0 > 0";
    const Case deep[] = {
        {"100,000 (", Repeat("(", 100000)},
        {"100,000 not", Repeat("not ", 100000) + "a"},
        {"100,000 -", Repeat("-", 100000) + "1"},
        {"sum of 100,000 terms", Sum(100000)},
        {"calls nested 10,000 deep", calls},
        {"10,000 lets", lets},
        {"navigation 100,000 long", Repeat("a.", 100000) + "a"},
        {"100,000 @pre", "a" + Repeat("@pre", 100000)},
    };
    for (const Case& c : deep) {
        const Outcome o = Parse(c.text);
        EXPECT_EQ(o.result, 1) << c.name;
        EXPECT_EQ(o.root, nullptr) << c.name;
        EXPECT_EQ(o.message, "expression too deeply nested") << c.name;
    }

    // Wide but shallow texts pass whole.
    const Outcome items = Parse("Set{" + Repeat("1, ", 99999) + "1}");
    EXPECT_EQ(items.result, 0);
    const Outcome names = Parse("enum{" + Repeat("a, ", 99999) + "a}");
    EXPECT_EQ(names.result, 0);

    // A 1 MB string and a 100,000-digit number are kept as they stand.
    const std::string content(1 << 20, 's');
    Outcome string = Parse("'" + content + "'");
    ASSERT_EQ(string.result, 0);
    ASSERT_NE(dynamic_cast<EAString*>(string.root.get()), nullptr);
    EXPECT_EQ(string.root->GetText().GetLength(), (1 << 20) + 2);
    EXPECT_EQ(std::string(string.root->GetText().GetString()), "'" + content + "'");

    const std::string digits = "9" + std::string(99999, '0');
    Outcome number = Parse(digits);
    ASSERT_EQ(number.result, 0);
    ASSERT_NE(dynamic_cast<EANumber*>(number.root.get()), nullptr);
    EXPECT_EQ(std::string(number.root->GetText().GetString()), digits);
    EXPECT_EQ(number.root->GetLength(), 100000);

    // An unclosed quote before a megabyte of text is one stray character.
    EXPECT_EQ(Parse("'" + content).message, "syntax error: unexpected ''' at line 1, column 1");
}

} // namespace
