// The scanner's line-start states, start conditions, trailing context and
// echo, on tables that the generator builds while the test runs.

#include "EngineHarness.h"

#include "tools/tablegen/TableGen.h"

#include <gtest/gtest.h>

namespace {

const char* const kGrammar = R"(%condition S
%lexer
"ab"/"c"    AB
^"x"        BOLX
"x"         X
<S>"y"      Y
[a-c]       LETTER
" "         %skip
%tokens
257 AB
258 BOLX
259 X
260 Y
261 LETTER
)";

// Tables in the engine's layout, kept alive with the set that points at them.
struct BuiltTables
{
    std::vector<LexerTransition> transitions;
    std::vector<LexerStateEntry> states;
    std::vector<std::int16_t> matches;
    std::vector<std::uint8_t> ruleFlags;
    std::vector<std::int16_t> ruleTokens;
    LexerTableSet set{};
};

const BuiltTables& Tables()
{
    static const BuiltTables built = [] {
        BuiltTables b;
        tablegen::GrammarSource g;
        tablegen::LexerResult l;
        std::string error;
        if (!tablegen::ReadGrammarSource(kGrammar, g, error) || !tablegen::BuildLexer(g, l, error))
            ADD_FAILURE() << error;
        for (const auto& t : l.transitions)
            b.transitions.push_back({t[0], t[1]});
        for (const auto& s : l.states)
            b.states.push_back({s[0], s[1], s[2]});
        b.matches = l.matches;
        b.ruleFlags = l.ruleFlags;
        b.ruleTokens = l.ruleTokens;
        b.set = {b.transitions.data(), static_cast<int>(b.transitions.size()), b.matches.data(), b.states.data(),
                 static_cast<int>(b.states.size()), b.ruleFlags.data(), static_cast<int>(b.ruleFlags.size()) - 1,
                 b.ruleTokens.data()};
        return b;
    }();
    return built;
}

// "x" away from a line start switches to condition S, where only "y" matches.
int Action(TableLexer* lexer, int rule)
{
    if (rule == 6)
        return 0;
    if (rule == 3)
        lexer->startCondition = 2;
    lexer->returnToken = 1;
    return Tables().ruleTokens[rule];
}

struct RulesCase
{
    const char* input;
    std::vector<ScannedToken> tokens;
    const char* echoed;
};

const RulesCase kRulesCases[] = {
    // Trailing context: "ab" only before "c", which is scanned again.
    {"abc", {{257, "ab"}, {261, "c"}}, ""},
    {"abd", {{261, "a"}, {261, "b"}}, "d"},
    // The line-start rule wins only at a line start; an unmatched line feed is echoed.
    {"x\nx", {{258, "x"}, {258, "x"}}, "\n"},
    {" x", {{259, "x"}}, ""},
    // After the switch only condition S's rules apply: others are echoed.
    {" xyay", {{259, "x"}, {260, "y"}, {260, "y"}}, "a"},
};

class ScannerRules : public ::testing::TestWithParam<RulesCase>
{
};

TEST_P(ScannerRules, Scan)
{
    const RulesCase& c = GetParam();
    ASSERT_EQ(Tables().ruleFlags[1], 1);
    const TableLexer templ = MakeLexerTemplate(Tables().set, Action);
    ScanResult r = ScanAll(templ, c.input);
    EXPECT_EQ(r.tokens, c.tokens);
    EXPECT_EQ(r.echoed, c.echoed);
    EXPECT_EQ(r.secondEnd, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ScannerRules, ::testing::ValuesIn(kRulesCases));

TEST(ScannerRulesEnd, EndOfInputResetsTheStartCondition)
{
    const TableLexer templ = MakeLexerTemplate(Tables().set, Action);
    CMemFile in(1024);
    in.Write(" x", 2);
    in.SeekToBegin();
    TableLexer lexer;
    ASSERT_EQ(LexerCreate(&lexer, &templ), 1);
    lexer.inputStream = &in;
    EXPECT_EQ(LexerLex(&lexer), 259);
    EXPECT_EQ(lexer.startCondition, 2);
    EXPECT_EQ(LexerLex(&lexer), 0);
    EXPECT_EQ(lexer.startCondition, 0);
    EXPECT_EQ(lexer.atBeginningOfLine, 1);
    LexerDestroy(&lexer);
}

} // namespace
