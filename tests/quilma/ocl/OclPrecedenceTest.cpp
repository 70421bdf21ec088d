// The OCL grammar's precedence and grouping, read off the sequence of
// reductions: every reduction builds a bracketed text of its right-hand side,
// so the text of the root shows how the tables grouped the constraint.

#include "EngineHarness.h"

#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

namespace {

std::deque<std::string> g_texts; // owns every text a value points to
std::vector<int> g_reductions;
std::string g_root;

const std::string* Text(const void* slot)
{
    ParserValue v;
    std::memcpy(&v, slot, sizeof v);
    return static_cast<const std::string*>(v.pointer);
}

void SetResult(LalrParser* parser, std::string text)
{
    g_texts.push_back(std::move(text));
    ParserValue v{};
    v.pointer = &g_texts.back();
    std::memcpy(parser->resultValue, &v, sizeof v);
}

// Every token's value is its text.
int TextTokens(LalrParser* parser)
{
    int code = LexerLex(parser->lexer);
    g_texts.emplace_back(parser->lexer->text, static_cast<size_t>(parser->lexer->textLength));
    ParserValue v{};
    v.pointer = &g_texts.back();
    std::memcpy(parser->tokenValue, &v, sizeof v);
    return code;
}

void ShapeAction(LalrParser* parser, int action)
{
    if (action >= 74)
        return; // discard: the texts belong to g_texts
    g_reductions.push_back(action);
    const int length = OclParserRules[action].length;
    auto arg = [&](int k) { return *Text(ParserValueAt(parser, parser->top - length + k)); };
    if (action == 0) {
        g_root = arg(1);
        return;
    }
    if ((action >= 16 && action <= 23) || (action >= 26 && action <= 34)) {
        SetResult(parser, "(" + arg(1) + " " + arg(2) + " " + arg(3) + ")");
    } else if (action == 14) {
        SetResult(parser, "(-" + arg(2) + ")");
    } else if (action == 15) {
        SetResult(parser, "(not " + arg(2) + ")");
    } else if (action == 35) {
        SetResult(parser, "(" + arg(1) + "@pre)");
    } else if (action == 1) {
        SetResult(parser, arg(2)); // no node for the parentheses
    } else if (length > 1) {
        std::string text = "[";
        for (int k = 1; k <= length; ++k)
            text += (k > 1 ? " " : "") + arg(k);
        SetResult(parser, text + "]");
    }
    // length 1: the value of the first symbol passes
}

const LalrParser& ShapeTemplate()
{
    static const LalrParser templ = [] {
        LalrParser t = MakeParserTemplate(OclParserTableSet, ShapeAction);
        t.getToken = TextTokens;
        return t;
    }();
    return templ;
}

struct ShapeCase
{
    const char* text;
    const char* shape;
};

const ShapeCase kShapes[] = {
    // A sum whose right operand is a product; "-" nests to the left.
    {"a + b * c", "(a + (b * c))"},
    {"a - b - c", "((a - b) - c)"},
    {"a * b / c * d", "(((a * b) / c) * d)"},
    // "not" applies to the first operand or factor only.
    {"not a and b", "((not a) and b)"},
    {"not a * b", "((not a) * b)"},
    {"not a = b", "((not a) = b)"},
    {"not a.b", "(not (a . b))"},
    // Unary minus: a whole product, but only the first term of a sum.
    {"- a * b", "(-(a * b))"},
    {"- a + b", "((-a) + b)"},
    {"- a * b + c", "((-(a * b)) + c)"},
    {"a * - b", "(a * (-b))"},
    {"- a = b", "((-a) = b)"},
    {"-(1)", "(-1)"},
    {"(a)", "a"},
    // Comparisons: one level, from the left, below the arithmetic.
    {"a = b = c", "((a = b) = c)"},
    {"a < b <> c", "((a < b) <> c)"},
    {"a + b >= c * d", "((a + b) >= (c * d))"},
    // "and", "or", "xor": one level without priority; "implies" lowest.
    {"a or b and c", "((a or b) and c)"},
    {"a and b or c", "((a and b) or c)"},
    {"a xor b or c", "((a xor b) or c)"},
    {"a < b and c", "((a < b) and c)"},
    {"a implies b implies c", "((a implies b) implies c)"},
    {"a and b implies c or d", "((a and b) implies (c or d))"},
    // ".", "->", "@pre" and "..": one level, from the left.
    {"1..5.f", "((1 .. 5) . f)"},
    {"a.b->c", "((a . b) -> c)"},
    {"a@pre.b", "((a@pre) . b)"},
    {"a.b@pre", "((a . b)@pre)"},
    {"a + b.c", "(a + (b . c))"},
    {"a..b + c", "((a .. b) + c)"},
    // Bracketed forms and the let definitions before the expression.
    {"a.b->select(x | x > 1)", "((a . b) -> [select ( x | (x > 1) )])"},
    {"let x = 1, let y = 2, x > y", "[[let x = 1] , [[let y = 2] , (x > y)]]"},
    // A let definition and a declarator's initial value reach up to their
    // closing "," or "|": no operator ends them early.
    {"let x = a and b, x", "[[let x = (a and b)] , x]"},
    {"let x = a = b, x", "[[let x = (a = b)] , x]"},
    {"let x : Boolean = a implies b, x", "[[let x : Boolean = (a implies b)] , x]"},
    // The let of an object as a precondition states it: the definition, its ",", then the condition.
    {"let a : Appointment = self.appointment, a.done = true and (not self.paid implies x >= self.amount)",
     "[[let a : Appointment = (self . appointment)] , (((a . done) = true) and ((not (self . paid)) implies (x >= "
     "(self . amount))))]"},
    {"c->iterate(e; s : Integer = a < b or d | s)", "(c -> [iterate ( [e ; [s : Integer = ((a < b) or d)]] | s )])"},
    {"if a then b + c else d endif", "[if a then (b + c) else d endif]"},
    {"Set{1, 2, 3}", "[Set { [[1 , 2] , 3] }]"},
    {"Set{}", "[Set { }]"},
    {"Sequence(Integer)", "[Sequence ( Integer )]"},
    {"#red", "[# red]"},
    {"A::B::f", "[[A :: B] :: f]"},
};

class OclReductions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_texts.clear();
        g_reductions.clear();
        g_root.clear();
    }
};

class OclShapes : public OclReductions, public ::testing::WithParamInterface<ShapeCase>
{
};

TEST_P(OclShapes, GroupAsThePrecedenceSays)
{
    const ShapeCase& c = GetParam();
    ParseRun run = RunParse(ShapeTemplate(), OclLexerTemplate(), c.text);
    EXPECT_EQ(run.result, 0) << run.messages;
    EXPECT_EQ(g_root, c.shape);
}

INSTANTIATE_TEST_SUITE_P(Table, OclShapes, ::testing::ValuesIn(kShapes));

TEST_F(OclReductions, ReductionSequenceOfASumWithAProduct)
{
    ParseRun run = RunParse(ShapeTemplate(), OclLexerTemplate(), "a + b * c");
    ASSERT_EQ(run.result, 0);
    // feature, feature_call, primary, expression for each name; the product
    // (18) is reduced before the sum (16) and both pass as expressions.
    const std::vector<int> expected{50, 54, 37, 3, 50, 54, 37, 3, 50, 54, 37, 3, 18, 7, 16, 7, 12, 0};
    EXPECT_EQ(g_reductions, expected);
}

// Discard actions run by error recovery, with the text each one was given.
std::vector<std::pair<int, std::string>> g_discarded;

void RecordingAction(LalrParser* parser, int action)
{
    if (action >= 74) {
        g_discarded.emplace_back(action, *Text(parser->resultValue));
        return;
    }
    ShapeAction(parser, action);
}

TEST_F(OclReductions, RecoveryDiscardsEveryValueOnTheStack)
{
    LalrParser templ = ShapeTemplate();
    templ.action = RecordingAction;
    struct Case
    {
        const char* text;
        std::vector<std::pair<int, std::string>> discarded;
    };
    const Case cases[] = {
        // Default reductions reach the root before the stray name shows.
        {"a b", {{94, "a"}}},
        {"let x = 1, a + c d", {{94, "[[let x = 1] , (a + c)]"}}},
        // An argument list or a declarator list waits for its closing bracket.
        {"a[b c", {{85, "b"}}},
        {"f(x; y z", {{85, "[x ; y]"}}},
        {"(a b", {{74, "a"}}},
        {"a + not", {{74, "a"}}},
    };
    for (const Case& c : cases) {
        g_discarded.clear();
        ParseRun run = RunParse(templ, OclLexerTemplate(), c.text);
        EXPECT_EQ(run.result, 1) << c.text;
        EXPECT_EQ(run.messages, "syntax error\n") << c.text;
        EXPECT_EQ(g_discarded, c.discarded) << c.text;
    }
}

TEST_F(OclReductions, SyntaxErrorsGiveOneMessage)
{
    for (const char* text : {"a ?", "'a''b'", "a +", "and", "let x = 1", "f(x | )"}) {
        ParseRun run = RunParse(ShapeTemplate(), OclLexerTemplate(), text);
        EXPECT_EQ(run.result, 1) << text;
        EXPECT_EQ(run.messages, "syntax error\n") << text;
        EXPECT_EQ(run.errorCount, 1) << text;
    }
}

} // namespace
