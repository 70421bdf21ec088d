// The table-driven engine on the generated tables of both grammars: table
// sizes, the scanner's and driver's edge cases, and failures that must end
// the parse but never the process.

#include "EngineHarness.h"

#include "quilma/grammar/MultiplicityGrammar.h"
#include "quilma/grammar/MultiplicityTables.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclTables.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <set>

namespace {

// Number of discard actions run since the fixture's SetUp, which sets it back to zero. It is a
// global because the parser calls its action as a plain function.
int g_discards = 0;

void CountingRangeAction(LalrParser* parser, int action)
{
    // Action 12 is the one discard action of the multiplicity grammar, as the table test below
    // confirms. The call is counted and then still passed on, because the real action has to
    // release the list.
    if (action == 12)
        ++g_discards;
    RangeParserAction(parser, action);
}

// With no action behind them, OCL parses build no nodes. The OCL cases therefore test acceptance,
// messages and stack growth, and nothing has to be freed afterwards.
void NoOclAction(LalrParser*, int)
{
}

const LalrParser& OclParserTemplate()
{
    static const LalrParser templ = MakeParserTemplate(OclParserTableSet, NoOclAction);
    return templ;
}

// Works on a copy of the range template, so the one that other tests fetch from
// RangeParserTemplate keeps its own action.
const LalrParser& CountingRangeTemplate()
{
    static const LalrParser templ = [] {
        LalrParser t = RangeParserTemplate();
        t.action = CountingRangeAction;
        return t;
    }();
    return templ;
}

// The multiplicity parser leaves its result in slots outside the parser record. They are reset
// before and after each test so that no list carries over from one to the next.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetMultiplicitySlots();
        g_discards = 0;
    }
    void TearDown() override
    {
        // A successful multiplicity parse leaves its list to the finder.
        delete GetMultiplicityResult();
        // The slots still hold the pointer that was just deleted, so they must be cleared before
        // the next test looks at them. After a failed parse the pointer is null and the delete
        // does nothing.
        ResetMultiplicitySlots();
    }
};

// Pins the generated tables to their grammars. Regenerating them from a changed grammar moves rule
// or action numbers, and then this test has to change along with the action functions that switch
// on those numbers.
TEST(GeneratedTables, HaveTheSizesTheGrammarsFix)
{
    EXPECT_EQ(OclLexerStateCount, 111);
    EXPECT_EQ(OclParserStateCount, 137);
    EXPECT_EQ(OclParserNonterminalCount, 26);
    EXPECT_EQ(OclParserRuleCount, 75);
    EXPECT_EQ(MultiplicityLexerStateCount, 16);
    EXPECT_EQ(MultiplicityParserStateCount, 22);
    EXPECT_EQ(MultiplicityParserNonterminalCount, 4);
    EXPECT_EQ(MultiplicityParserRuleCount, 13);

    // Rule numbering and nonterminal numbering as the grammars give them; the
    // accepting rule comes last and has no action.
    EXPECT_EQ(OclParserRules[0].lhs, 0);   // root
    EXPECT_EQ(OclParserRules[12].lhs, 2);  // constraint
    EXPECT_EQ(OclParserRules[73].lhs, 24); // if_expression
    EXPECT_EQ(OclParserRules[73].length, 7);
    EXPECT_EQ(OclParserRules[74].lhs, 25);
    EXPECT_EQ(OclParserRules[74].action, -1);
    // Rules 0 to 73 use their own number as their action, so the first free number for a discard
    // action is 74.
    for (int r = 0; r < 74; ++r)
        EXPECT_EQ(OclParserRules[r].action, r);
    EXPECT_EQ(MultiplicityParserRules[11].lhs, 2); // bound_expression : NUMBER
    EXPECT_EQ(MultiplicityParserRules[12].lhs, 3);
    EXPECT_EQ(MultiplicityParserRules[12].action, -1);

    // The discard tables have one entry for each state, negative where nothing has to be released.
    // Several states may name the same action, so sets are used to count the different ones.
    std::set<int> oclDiscards, rangeDiscards;
    for (int s = 0; s < OclParserStateCount; ++s)
        if (OclParserDiscards[s] >= 0)
            oclDiscards.insert(OclParserDiscards[s]);
    for (int s = 0; s < MultiplicityParserStateCount; ++s)
        if (MultiplicityParserDiscards[s] >= 0)
            rangeDiscards.insert(MultiplicityParserDiscards[s]);
    // 74 to 93 for the node kinds, 94 for the root.
    EXPECT_EQ(oclDiscards.size(), 21u);
    // Smallest 74, largest 94 and 21 different values together leave no gap, as 94 - 74 + 1 is 21.
    EXPECT_EQ(*oclDiscards.begin(), 74);
    EXPECT_EQ(*oclDiscards.rbegin(), 94);
    // The same scheme as above: the last multiplicity rule is number 12 and has no action, so 12
    // is free for the discard.
    EXPECT_EQ(rangeDiscards, std::set<int>{12});

    // Start states of the initial condition: 1, and 2 at a line start.
    EXPECT_TRUE(OclLexerStates[1].base != 0 || OclLexerStates[1].defaultState != 0);
    EXPECT_TRUE(OclLexerStates[2].base != 0 || OclLexerStates[2].defaultState != 0);
    // State 0 has neither a base nor a default, unlike the two start states.
    EXPECT_EQ(OclLexerStates[0].base, 0);
    EXPECT_EQ(OclLexerStates[0].defaultState, 0);
}

// One row serves both halves of the test: the scanner alone, then a whole parse of the same input.
// The flag ocl picks the grammar, and parseResult is 0 for an accepted text and 1 for a failure.
struct EngineCase
{
    const char* what;
    bool ocl;
    std::string input;
    // No value means the tokens are not compared. An empty vector is different: it demands that
    // the scanner finds none, as in the row for the empty text.
    std::optional<std::vector<ScannedToken>> tokens; // scanner output up to the end
    std::string echoed;
    int parseResult;
    std::string messages; // the whole message file after the parse
    // A lower limit, like minStackSize, so 0 passes whatever the size is.
    int minTextSize;
    int minStackSize;
    int discards;         // discard actions run (multiplicity only), -1: not checked
    int lineNumber;       // line counter after the scan, 0: not checked
};

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// 252 characters with its two quotes: more than 100 and more than 200, so the text buffer has to
// double twice and ends at 400.
const std::string kLong = "'" + std::string(250, 'x') + "'";

const EngineCase kEngineCases[] = {
    {"a token longer than 100 characters grows the buffers to 200, then 400, and comes whole", true, kLong,
     std::vector<ScannedToken>{{OCL_STRING, kLong}}, "", 0, "", 400, 0, -1, 0},
    {"input ending inside a string: the quote alone, then the rest scanned again", true, "'abc",
     std::vector<ScannedToken>{{OCL_OTHER, "'"}, {OCL_NAME, "abc"}}, "", 1, "syntax error\n", 0, 0, -1, 0},
    {"a single-quoted string may span a line end", true, "'a\nb' = c",
     std::vector<ScannedToken>{{OCL_STRING, "'a\nb'"}, {273, "="}, {OCL_NAME, "c"}}, "", 0, "", 0, 0, -1, 2},
    {"digits and a final dot: the number, then the dot", true, "12.",
     std::vector<ScannedToken>{{OCL_NUMBER, "12"}, {261, "."}}, "", 1, "syntax error\n", 0, 0, -1, 0},
    {"digits, two dots, digits: number, interval, number", true, "1..5",
     std::vector<ScannedToken>{{OCL_NUMBER, "1"}, {281, ".."}, {OCL_NUMBER, "5"}}, "", 0, "", 0, 0, -1, 0},
    {"keywords win only at equal length", true, "endif iff order",
     std::vector<ScannedToken>{{260, "endif"}, {OCL_NAME, "iff"}, {OCL_NAME, "order"}}, "", 1, "syntax error\n", 0,
     0, -1, 0},
    {"no name starts with an underscore, no comment token, keywords only at equal length", true, "_a // Sets",
     std::vector<ScannedToken>{{OCL_OTHER, "_"}, {OCL_NAME, "a"}, {279, "/"}, {279, "/"}, {OCL_TYPENAME, "Sets"}}, "",
     1, "syntax error\n", 0, 0, -1, 0},
    {"bytes 128 to 255 are ordinary characters, 255 is no end of input", true, "a\x80\xff b",
     std::vector<ScannedToken>{{OCL_NAME, "a"}, {OCL_OTHER, "\x80"}, {OCL_OTHER, "\xff"}, {OCL_NAME, "b"}}, "", 1,
     "syntax error\n", 0, 0, -1, 0},
    {"byte 255 in a multiplicity is OTHER", false, "1\xff",
     std::vector<ScannedToken>{{RANGE_NUMBER, "1"}, {RANGE_OTHER, "\xff"}}, "", 1, "syntax error\n", 0, 0, 1, 0},
    {"the multiplicity scanner echoes a line feed and skips it", false, "1\n..2",
     std::vector<ScannedToken>{{RANGE_NUMBER, "1"}, {RANGE_DOTDOT, ".."}, {RANGE_NUMBER, "2"}}, "\n", 0, "", 0, 0,
     0, 2},
    {"tabs between tokens are skipped", false, "\t1\t..\tn\t",
     std::vector<ScannedToken>{{RANGE_NUMBER, "1"}, {RANGE_DOTDOT, ".."}, {RANGE_UNBOUNDED, "n"}}, "", 0, "", 0, 0,
     0, 0},
    {"one syntax error gives one message, partial lists are discarded", false, "1..2, 3)", std::nullopt, "", 1,
     "syntax error\n", 0, 0, 1, 0},
    {"a first token that is already wrong: one message, no discard action", false, ")",
     std::vector<ScannedToken>{{RANGE_RPAREN, ")"}}, "", 1, "syntax error\n", 0, 0, 0, 0},
    {"an empty text is a syntax error", false, "", std::vector<ScannedToken>{}, "", 1, "syntax error\n", 0, 0, 0,
     0},
    {"nesting deeper than 100 states grows the stacks and the parse goes on", false,
     Repeat("(", 150) + "7" + Repeat(")", 150), std::nullopt, "", 0, "", 0, 200, 0, 0},
    {"deep OCL nesting grows the stacks too", true, Repeat("(", 150) + "a" + Repeat(")", 150), std::nullopt, "", 0,
     "", 0, 200, -1, 0},
    {"a question mark between two names is OTHER and a syntax error", true, "a ? b",
     std::vector<ScannedToken>{{OCL_NAME, "a"}, {OCL_OTHER, "?"}, {OCL_NAME, "b"}}, "", 1, "syntax error\n", 0, 0,
     -1, 0},
    {"a quotient by zero reports itself and a syntax error", false, "4/0", std::nullopt, "", 1,
     "Division by zero\nsyntax error\n", 0, 0, 0, 0},
};

class EngineCases : public EngineTest, public ::testing::WithParamInterface<EngineCase>
{
};

TEST_P(EngineCases, ScanAndParse)
{
    const EngineCase& c = GetParam();
    // Multiplicity cases use the counting template, so that g_discards is filled; OCL cases leave
    // it at zero and skip that check with -1.
    const TableLexer& lexerTemplate = c.ocl ? OclLexerTemplate() : RangeLexerTemplate();
    const LalrParser& parserTemplate = c.ocl ? OclParserTemplate() : CountingRangeTemplate();

    // Scanning runs no parser action, so the counter read further down belongs to the parse alone.
    ScanResult scan = ScanAll(lexerTemplate, c.input);
    if (c.tokens) {
        EXPECT_EQ(scan.tokens, *c.tokens);
    }
    EXPECT_EQ(scan.secondEnd, 0) << "a scanner that returned 0 starts afresh and finds the end again";
    EXPECT_EQ(scan.echoed, c.echoed);
    EXPECT_GE(scan.maxTextSize, c.minTextSize);
    if (c.lineNumber) {
        EXPECT_EQ(scan.lineNumber, c.lineNumber);
    }

    ParseRun run = RunParse(parserTemplate, lexerTemplate, c.input);
    EXPECT_EQ(run.result, c.parseResult);
    EXPECT_EQ(run.messages, c.messages);
    EXPECT_GE(run.maxStackSize, c.minStackSize);
    if (c.discards >= 0) {
        EXPECT_EQ(g_discards, c.discards);
    }
    // A failed multiplicity parse must not leave a result behind. For OCL there is nothing to ask,
    // and an accepted text leaves its list for TearDown to delete.
    if (!c.ocl && c.parseResult != 0) {
        EXPECT_EQ(GetMultiplicityResult(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EngineCases, ::testing::ValuesIn(kEngineCases));

// ------------------------------------------------------------ failures

TEST_F(EngineTest, TextThatCannotGrowFailsTheParseWithItsMessage)
{
    // The lists of "1" and "22" are on the stack when "333333" overflows; the
    // parse fails with the message, the lists are freed, the process goes on.
    TableLexer templ = RangeLexerTemplate();
    // Three characters are enough for 1 and 22 but not for 333333, and with growth switched off
    // the third number cannot be read.
    templ.baseTextSize = 3;
    templ.textGrowthAllowed = 0;
    ParseRun run = RunParse(CountingRangeTemplate(), templ, "1, 22, 333333");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.messages, "lex text buffer overflow\n");
    // The counter shows that the pending list was released through the parser's own discard
    // action.
    EXPECT_EQ(g_discards, 1);
    EXPECT_EQ(GetMultiplicityResult(), nullptr);

    ScanResult scan = ScanAll(templ, "1..1234");
    EXPECT_TRUE(scan.failed);
    // The tokens 1 and .. come through, then 1234 needs four characters. The scanner reports the
    // failure by returning 0 like an ordinary end, so the failed flag is what tells the two apart.
    EXPECT_EQ(scan.tokens.size(), 2u);
    EXPECT_EQ(scan.secondEnd, 0);
    EXPECT_EQ(scan.messages, "lex text buffer overflow\n");
}

TEST_F(EngineTest, UnputThatCannotGrowFailsTheParseWithItsMessage)
{
    TableLexer templ = RangeLexerTemplate();
    // With no room for pushed-back characters and no leave to grow, the first one the scanner has
    // to give back is already too many.
    templ.baseUnputSize = 0;
    templ.unputGrowthAllowed = 0;
    ParseRun run = RunParse(RangeParserTemplate(), templ, "12");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.messages, "lex unput buffer overflow\n");

    // The scanner itself keeps answering the end of input.
    ScanResult scan = ScanAll(templ, "1..2");
    EXPECT_TRUE(scan.failed);
    // The failure does not trap a caller that keeps asking: the next call returns 0 again.
    EXPECT_EQ(scan.secondEnd, 0);
}

TEST_F(EngineTest, StacksThatCannotGrowFailCleanly)
{
    // Two range lists are on the stack when it overflows; both are freed
    // (the sanitizer reports any leak or double free).
    LalrParser templ = RangeParserTemplate();
    // Twenty opening parentheses need at least twenty entries, so a stack of 8 is bound to
    // overflow inside the third part of the list, with the first two parts already read.
    templ.baseStackSize = 8;
    templ.stackGrowthAllowed = 0;
    ParseRun run = RunParse(templ, RangeLexerTemplate(), "1, 2..3, " + Repeat("(", 20) + "4" + Repeat(")", 20));
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.messages, "yacc stack overflow\n");
    EXPECT_EQ(GetMultiplicityResult(), nullptr);

    // Growth allowed: the same text parses.
    run = RunParse(RangeParserTemplate(), RangeLexerTemplate(), "1, 2..3, " + Repeat("(", 20) + "4" + Repeat(")", 20));
    EXPECT_EQ(run.result, 0);
    ASSERT_NE(GetMultiplicityResult(), nullptr);
    // The parentheses group the 4 but leave no trace in the formatted list.
    EXPECT_EQ(GetMultiplicityResult()->Format(), CString("1, 2..3, 4"));
}

TEST_F(EngineTest, StackOfSizeZeroGrowsFromOneHundred)
{
    LalrParser templ = RangeParserTemplate();
    // Doubling zero would never give any room, so a stack of size 0 must take a fixed first size;
    // the run below ends with exactly that size.
    templ.baseStackSize = 0;
    ParseRun run = RunParse(templ, RangeLexerTemplate(), "1..2");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.maxStackSize, 100);
}

// Creation returns 0 for a size that is negative or too large, instead of handing an overflowed
// size to the allocation. The second half checks that records refused in this way can still be
// used without harm.
TEST(EngineCreate, RefusesSizesThatDoNotFit)
{
    TableLexer lexer;
    TableLexer lexerTemplate = RangeLexerTemplate();
    lexerTemplate.baseTextSize = -1;
    EXPECT_EQ(LexerCreate(&lexer, &lexerTemplate), 0);
    lexerTemplate.baseTextSize = INT_MAX / 2;
    EXPECT_EQ(LexerCreate(&lexer, &lexerTemplate), 0);
    // The text size is made valid again, so the next refusal can come from the unput size alone.
    lexerTemplate.baseTextSize = 100;
    lexerTemplate.baseUnputSize = INT_MAX;
    EXPECT_EQ(LexerCreate(&lexer, &lexerTemplate), 0);

    LalrParser parser;
    LalrParser parserTemplate = RangeParserTemplate();
    parserTemplate.baseStackSize = INT_MAX;
    EXPECT_EQ(ParserCreate(&parser, &parserTemplate), 0);
    parserTemplate.baseStackSize = -5;
    EXPECT_EQ(ParserCreate(&parser, &parserTemplate), 0);

    // Records whose creation failed answer the end of input and a failed
    // parse, and can be destroyed.
    lexerTemplate = RangeLexerTemplate();
    lexerTemplate.baseTextSize = -1;
    EXPECT_EQ(LexerCreate(&lexer, &lexerTemplate), 0);
    EXPECT_EQ(LexerLex(&lexer), 0);
    // Here both the parser and its scanner were refused, and the parse has to answer 1 rather than
    // touch stacks that do not exist.
    parser.lexer = &lexer;
    EXPECT_EQ(ParserParse(&parser), 1);
    // A properly created parser with the refused scanner separates the two causes: this time the
    // scanner alone makes the parse fail.
    LalrParser good;
    ASSERT_EQ(ParserCreate(&good, &RangeParserTemplate()), 1);
    good.lexer = &lexer;
    EXPECT_EQ(ParserParse(&good), 1) << "a scanner that was never created fails the parse";
    ParserDestroy(&good);
    ParserDestroy(&parser);
    LexerDestroy(&lexer);
}

TEST(EngineResize, KeepsContentsAndRefusesShrinkingBelowTheFill)
{
    TableLexer lexer;
    ASSERT_EQ(LexerCreate(&lexer, &RangeLexerTemplate()), 1);
    // Length and contents are set by hand to act as a token already read. They are the fill that a
    // smaller buffer would cut off.
    lexer.textLength = 3;
    std::memcpy(lexer.text, "abc", 3);
    EXPECT_EQ(LexerSetTextSize(&lexer, 100), 1);
    EXPECT_EQ(lexer.text, lexer.baseText) << "an unchanged size keeps the buffer";
    // Two is less than the three characters in use, so the request is refused and the buffer stays
    // as it was.
    EXPECT_EQ(LexerSetTextSize(&lexer, 2), 0);
    EXPECT_EQ(LexerSetTextSize(&lexer, 300), 1);
    // At 300 the text has moved out of the base buffer, and the three characters must have been
    // copied along.
    EXPECT_NE(lexer.text, lexer.baseText);
    EXPECT_EQ(std::string(lexer.text, 3), "abc");
    EXPECT_EQ(LexerSetUnputSize(&lexer, 5), 1);
    // A line feed that is given back must not be counted twice: the counter stands at 0 while it
    // is pushed back and at 1 once it is read again.
    LexerUnput(&lexer, '\n');
    EXPECT_EQ(lexer.lineNumber, 0);
    EXPECT_EQ(LexerGetChar(&lexer), '\n');
    EXPECT_EQ(lexer.lineNumber, 1);
    // Cleanup returns the scanner to its state after creation: the base buffer is back in use,
    // both sizes are 100 and the text is empty.
    LexerCleanup(&lexer);
    EXPECT_EQ(lexer.text, lexer.baseText);
    EXPECT_EQ(lexer.textSize, 100);
    EXPECT_EQ(lexer.unputSize, 100);
    EXPECT_EQ(lexer.textLength, 0);
    LexerDestroy(&lexer);

    LalrParser parser;
    ASSERT_EQ(ParserCreate(&parser, &RangeParserTemplate()), 1);
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(ParserPushState(&parser, static_cast<std::int16_t>(i)), 1);
    // Growth happened once: the stack is full at 100 entries, and the next push doubles it. The
    // first and the last entry show that the old contents moved along and the new ones follow.
    EXPECT_EQ(parser.stackSize, 200);
    EXPECT_EQ(parser.stateStack[149], 149);
    EXPECT_EQ(parser.stateStack[0], 0);
    // 150 entries are in use, so shrinking to 100 is refused.
    EXPECT_EQ(ParserSetStackSize(&parser, 100), 0);
    ParserCleanup(&parser);
    // A top of -1 stands for an empty stack, as the first entry has index 0.
    EXPECT_EQ(parser.top, -1);
    EXPECT_EQ(parser.stackSize, 100);
    ParserDestroy(&parser);
}

// Reject: the action asks for the next shorter match of the same input.
int g_rejects = 0;
int RejectingAction(TableLexer* lexer, int rule)
{
    // Rule 10 is the number rule. The length test makes sure a shorter match is left, and the
    // counter limits this to one rejection; without it, 123 would be cut down to a single digit.
    if (rule == 10 && lexer->textLength > 1 && g_rejects < 1) {
        ++g_rejects;
        lexer->reject = 1;
        return 0;
    }
    return RangeLexerAction(lexer, rule);
}

// More: the next match is appended to this one's text.
int MoreAction(TableLexer* lexer, int rule)
{
    // The 0 returned here does not end the scan: with more set, the scanner carries on and keeps
    // the text it has.
    if (rule == 10) {
        lexer->more = 1;
        return 0;
    }
    return RangeLexerAction(lexer, rule);
}

TEST(EngineFlags, RejectAndMore)
{
    // The counter outlives a run, so it is cleared; a value left from an earlier repetition would
    // prevent the rejection.
    g_rejects = 0;
    TableLexer templ = RangeLexerTemplate();
    templ.action = RejectingAction;
    ScanResult scan = ScanAll(templ, "123");
    // "123" is rejected once; the rescan stops one character earlier.
    ASSERT_EQ(scan.tokens.size(), 2u);
    // On the second match the counter is already 1, so 12 is accepted and the 3 becomes a token of
    // its own.
    EXPECT_EQ(scan.tokens[0], (ScannedToken{RANGE_NUMBER, "12"}));
    EXPECT_EQ(scan.tokens[1], (ScannedToken{RANGE_NUMBER, "3"}));

    templ.action = MoreAction;
    scan = ScanAll(templ, "12+");
    ASSERT_EQ(scan.tokens.size(), 1u);
    // The number 12 yields no token itself. The plus sign that follows decides the code, while the
    // text holds both matches.
    EXPECT_EQ(scan.tokens[0], (ScannedToken{RANGE_PLUS, "12+"}));
}

// The scanner reads ahead only while the automaton can go on, so the input's
// read position after a token, less the token's length, is the token's start
// plus the characters pushed back: token positions are computed that way.
TEST(EngineReadAhead, StopsWhereTheAutomatonStops)
{
    struct Case
    {
        const char* input;
        int code;
        const char* text;
        int readAhead; // read position - token length
    };
    // In 12.x the scanner takes the dot as a possible decimal point and gives up at x: four
    // characters read, two in the token, so 2. In 1..5 it stops at the second dot: three read, one
    // kept, again 2. A closing quote or a complete operator such as -> cannot be continued, so
    // nothing beyond it is read. At the end of abc there is nothing left to read.
    const Case cases[] = {
        {"abc", OCL_NAME, "abc", 0},     {"abc d", OCL_NAME, "abc", 1},  {"'s' x", OCL_STRING, "'s'", 0},
        {"\"c\"x", OCL_CHAR, "\"c\"", 0}, {"12.x", OCL_NUMBER, "12", 2}, {"1..5", OCL_NUMBER, "1", 2},
        {"12.5 ", OCL_NUMBER, "12.5", 1}, {"->x", 263, "->", 0},         {"<=x", 291, "<=", 0},
    };
    for (const Case& c : cases) {
        CMemFile in(1024);
        in.Write(c.input, static_cast<UINT>(std::strlen(c.input)));
        in.SeekToBegin();
        TableLexer lexer;
        ASSERT_EQ(LexerCreate(&lexer, &OclLexerTemplate()), 1);
        lexer.inputStream = &in;
        EXPECT_EQ(LexerLex(&lexer), c.code) << c.input;
        EXPECT_EQ(std::string(lexer.text), c.text) << c.input;
        // The file position counts all characters read, including those the scanner has pushed
        // back into its own buffer.
        EXPECT_EQ(static_cast<int>(in.GetPosition()) - lexer.textLength, c.readAhead) << c.input;
        LexerDestroy(&lexer);
    }
}

// An action may set a start condition that has no states in the tables.
int g_farCondition = 0;
// Runs once a rule has matched, so the first token is still found in the initial condition and the
// new one takes effect from the next match.
int FarConditionAction(TableLexer* lexer, int rule)
{
    lexer->startCondition = g_farCondition;
    return RangeLexerAction(lexer, rule);
}

TEST(EngineFlags, StartConditionOutsideTheTablesMatchesNothing)
{
    TableLexer templ = RangeLexerTemplate();
    templ.action = FarConditionAction;
    // Takes both ends of the int range, a negative value and the first index past the state table,
    // so that neither the arithmetic on the condition nor the table lookup may go out of range.
    for (int condition : {INT_MAX, INT_MAX - 1, -1, INT_MIN, MultiplicityLexerStateCount}) {
        SCOPED_TRACE(condition);
        g_farCondition = condition;
        // After "1" nothing matches: the rest is echoed, and the end of input
        // brings the initial condition back.
        ScanResult scan = ScanAll(templ, "1+2");
        // The digit 2 would be a token in the initial condition; here it is echoed with the plus
        // sign, which shows that the condition still holds for it.
        EXPECT_EQ(scan.tokens, (std::vector<ScannedToken>{{RANGE_NUMBER, "1"}}));
        EXPECT_EQ(scan.echoed, "+2");
        EXPECT_EQ(scan.secondEnd, 0);
    }
}

TEST(ShortList, Contains)
{
    // The 0 ends the list and is not an element, so searching for 0 fails. A negative entry such
    // as -7 is an ordinary value and does not stop the search.
    const std::int16_t list[] = {3, -7, 9, 0};
    EXPECT_EQ(ShortListContains(list, -7), 1);
    EXPECT_EQ(ShortListContains(list, 9), 1);
    EXPECT_EQ(ShortListContains(list, 4), 0);
    EXPECT_EQ(ShortListContains(list, 0), 0);
}

} // namespace
