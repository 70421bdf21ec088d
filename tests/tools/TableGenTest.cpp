// The table generator: the packed tables say what the automata say, the DFA
// is minimal with its start states kept apart, LALR(1) look-aheads and yacc's
// precedence resolve what they should, and bad grammar files are refused.

#include "tools/tablegen/TableGen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include "tests/TestPaths.h"

using namespace tablegen;

namespace {

// A file that cannot be opened gives an empty string and no failure here; it shows up later, when
// the grammar is read or built.
std::string ReadSource(const std::string& relative)
{
    std::ifstream in(QlmSourceDir() + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A refused grammar fails the test but does not stop it, as the fatal ASSERT macros cannot be used
// in a function that returns a value. The caller then goes on with whatever was read.
GrammarSource Read(const std::string& text)
{
    GrammarSource g;
    std::string error;
    EXPECT_TRUE(ReadGrammarSource(text, g, error)) << error;
    return g;
}

// The next state as the engine finds it in the packed tables.
int PackedNext(const LexerResult& l, int state, int ch)
{
    // State 0 is the dead state and ends the search. The limit on steps turns a cycle of fallback
    // states into a wrong answer, which a test can report, instead of a hang.
    for (int steps = 0; state != 0 && steps < 1000; ++steps) {
        // Rows of different states overlap in one array, so an entry belongs to this state only if
        // its second value names it. With state 3, base 10 and byte 97, entry 107 counts only if
        // its owner is 3.
        long index = l.states[static_cast<size_t>(state)][1] + ch;
        if (index >= 0 && index < static_cast<long>(l.transitions.size()) &&
            l.transitions[static_cast<size_t>(index)][1] == state)
            return l.transitions[static_cast<size_t>(index)][0];
        // No entry of its own for this byte: the search goes on in the fallback state, whose row
        // supplies the transitions the two share.
        state = l.states[static_cast<size_t>(state)][0];
    }
    return 0;
}

// The action as the driver finds it in the packed tables.
ParserAction PackedAction(const ParserResult& p, int state, int code)
{
    const auto& e = p.stateTable[static_cast<size_t>(state)];
    long index = e.tokenBase + code;
    // The flag is tested first, because a state that needs no look-ahead acts by its default
    // whatever the token. Otherwise the entry at base plus token code counts only if its check
    // value is this state.
    if (e.needsLookahead && index >= 0 && index < static_cast<long>(p.tokenTable.size()) &&
        p.tokenTable[static_cast<size_t>(index)].check == state)
        return {static_cast<ActionType>(p.tokenTable[static_cast<size_t>(index)].type),
                p.tokenTable[static_cast<size_t>(index)].value};
    return {static_cast<ActionType>(e.type), e.value};
}

// Laid out the other way round from the actions: each nonterminal has the row and the state is the
// column, so the check value is the nonterminal. Where no entry matches, the nonterminal's default
// state is the answer.
int PackedGoto(const ParserResult& p, int nt, int state)
{
    long index = p.nonterminalTable[static_cast<size_t>(nt)][0] + state;
    if (index >= 0 && index < static_cast<long>(p.gotoTable.size()) &&
        p.gotoTable[static_cast<size_t>(index)][0] == nt)
        return p.gotoTable[static_cast<size_t>(index)][1];
    return p.nonterminalTable[static_cast<size_t>(nt)][1];
}

// Compares each packed answer with the unpacked automaton. An ASSERT that fails here leaves only
// this function, so the calling test still runs on.
void ExpectPackingFaithful(const LexerResult& l, const ParserResult& p)
{
    // Starts at 1, since state 0 is the dead state and has no transitions to look up.
    for (size_t s = 1; s < l.dfa.size(); ++s) {
        // A state with both fallback and base at zero must be one without transitions, so a
        // scanner can stop there without trying a byte.
        const bool any = l.states[s][0] != 0 || l.states[s][1] != 0;
        bool hasTransition = false;
        for (int c = 0; c < 256; ++c) {
            ASSERT_EQ(PackedNext(l, static_cast<int>(s), c), l.dfa[s][static_cast<size_t>(c)])
                << "state " << s << " byte " << c;
            hasTransition |= l.dfa[s][static_cast<size_t>(c)] != 0;
        }
        EXPECT_EQ(any, hasTransition) << "state " << s;
        // Index 0 means that the state accepts nothing; any other index leads to the accepted
        // rule's number in matches.
        const int index = l.states[s][2];
        EXPECT_EQ(index == 0 ? 0 : l.matches[static_cast<size_t>(index)], l.accept[s]);
    }
    for (size_t s = 0; s < p.actions.size(); ++s) {
        for (int code : p.terminalCodes) {
            auto it = p.actions[s].find(code);
            // A token without an entry in the row takes the state's default action, and the packed
            // lookup must come to the same result.
            ParserAction expected = it != p.actions[s].end() ? it->second : p.defaults[s];
            ParserAction packed = PackedAction(p, static_cast<int>(s), code);
            ASSERT_EQ(packed.type, expected.type) << "state " << s << " token " << code;
            ASSERT_EQ(packed.value, expected.value) << "state " << s << " token " << code;
        }
        // Only gotos that the automaton has are compared. For other pairs the packed table may
        // return the nonterminal's default, which a correct parse does not ask for.
        for (const auto& kv : p.gotos[s])
            ASSERT_EQ(PackedGoto(p, kv.first, static_cast<int>(s)), kv.second);
    }
}

TEST(TableGen, PackedTablesOfBothGrammarsSayWhatTheAutomataSay)
{
    for (const char* file : {"quilma/ocl/Ocl.grammar", "quilma/grammar/Multiplicity.grammar"}) {
        SCOPED_TRACE(file);
        GrammarSource g = Read(ReadSource(file));
        LexerResult l;
        ParserResult p;
        std::string error;
        ASSERT_TRUE(BuildLexer(g, l, error)) << error;
        ASSERT_TRUE(BuildParser(g, p, error)) << error;
        EXPECT_EQ(p.shiftReduceConflicts, 0);
        EXPECT_EQ(p.reduceReduceConflicts, 0);
        ExpectPackingFaithful(l, p);
        const std::string header = WriteTablesHeader("X", "quilma/grammar/GrammarTables.h", file, &l, &p);
        EXPECT_NE(header.find("inline constexpr ParserTableSet XParserTableSet"), std::string::npos);
        EXPECT_NE(header.find("inline constexpr LexerTableSet XLexerTableSet"), std::string::npos);
    }
}

TEST(TableGen, DfaIsMinimalAndKeepsBothStartStates)
{
    // After "a" and after "c" the scanner is in one state.
    GrammarSource g = Read("%lexer\n\"ab\"|\"cb\" T\n%tokens\n257 T\n");
    LexerResult l;
    std::string error;
    ASSERT_TRUE(BuildLexer(g, l, error)) << error;
    EXPECT_EQ(l.dfa.size(), 5u); // dead, two start states, one after a/c, one after b
    EXPECT_EQ(l.dfa[1]['a'], l.dfa[1]['c']);
    // No rule here is tied to a line start, so states 1 and 2 behave alike and plain minimisation
    // would merge them. They must stay apart because the scanner picks its start state by number.
    EXPECT_EQ(l.dfa[1]['a'], l.dfa[2]['a']);
    // Rules are numbered from 1, which leaves 0 in accept free to mean no match.
    EXPECT_EQ(l.accept[static_cast<size_t>(l.dfa[l.dfa[1]['a']]['b'])], 1);
}

TEST(TableGen, LineStartRulesAndStartConditions)
{
    GrammarSource g = Read("%condition S\n%lexer\n^x X\n<S>y Y\nz Z\n%tokens\n257 X\n258 Y\n259 Z\n");
    LexerResult l;
    std::string error;
    ASSERT_TRUE(BuildLexer(g, l, error)) << error;
    // Each start condition takes two start states, one for the middle of a line and one for its
    // beginning. Value 0 gives states 1 and 2, and value 2, for S, gives states 3 and 4.
    ASSERT_EQ(l.conditionValues, (std::vector<int>{0, 2}));
    EXPECT_EQ(l.dfa[1]['x'], 0) << "x only at a line start";
    EXPECT_NE(l.dfa[2]['x'], 0);
    EXPECT_NE(l.dfa[1]['z'], 0);
    EXPECT_EQ(l.dfa[1]['y'], 0);
    EXPECT_NE(l.dfa[3]['y'], 0) << "condition S starts in state 3";
    EXPECT_NE(l.dfa[4]['y'], 0);
    // A rule without a condition is not active in S, so the z rule is found from states 1 and 2
    // only.
    EXPECT_EQ(l.dfa[3]['z'], 0);
    // Indexed by rule number, so slot 0, which belongs to no rule, holds 0.
    EXPECT_EQ(l.ruleTokens, (std::vector<std::int16_t>{0, 257, 258, 259}));
}

TEST(TableGen, LongestMatchThenLowestRule)
{
    GrammarSource g = Read("%lexer\n\"if\" IF\n[a-z]+ NAME\n[\\x00-\\xff] OTHER\n%tokens\n257 IF\n258 NAME\n259 OTHER\n");
    LexerResult l;
    std::string error;
    ASSERT_TRUE(BuildLexer(g, l, error)) << error;
    // Follows "iff" byte by byte. "i" matches NAME and OTHER, and the lower rule 2 wins; "if"
    // matches IF and NAME, and rule 1 wins; the second "f" leaves only NAME, rule 2 again.
    int s = l.dfa[1]['i'];
    EXPECT_EQ(l.accept[static_cast<size_t>(s)], 2);
    s = l.dfa[static_cast<size_t>(s)]['f'];
    EXPECT_EQ(l.accept[static_cast<size_t>(s)], 1);
    s = l.dfa[static_cast<size_t>(s)]['f'];
    EXPECT_EQ(l.accept[static_cast<size_t>(s)], 2);
    EXPECT_EQ(l.accept[static_cast<size_t>(l.dfa[1][0xFF])], 3);
}

// Parser rules count from 0: the sum is rule 0, the product rule 1 and NUM rule 2, the values the
// tests expect in reduce actions. The text starts at %tokens so that a test can put precedence
// lines before it.
const char* const kExpression = R"(%tokens
257 "+"
258 "*"
259 NUM
%rules
e : e "+" e
e : e "*" e
e : NUM
)";

TEST(TableGen, PrecedenceResolvesWhatItNames)
{
    GrammarSource g = Read(std::string(kExpression));
    ParserResult p;
    std::string error;
    ASSERT_TRUE(BuildParser(g, p, error)) << error;
    // After "e + e" and after "e * e" the parser could either reduce or shift on both operators,
    // which makes two states with two conflicts each.
    EXPECT_EQ(p.shiftReduceConflicts, 4) << "without precedence yacc shifts and reports";

    // The later line binds tighter, so "*" goes before "+", and %left makes equal operators
    // reduce.
    g = Read(std::string("%left \"+\"\n%left \"*\"\n") + kExpression);
    ASSERT_TRUE(BuildParser(g, p, error)) << error;
    EXPECT_EQ(p.shiftReduceConflicts, 0);
    // In "e + e . * e" the product shifts; in "e * e . + e" the product reduces.
    int plusState = -1, timesState = -1;
    for (size_t s = 0; s < p.actions.size(); ++s) {
        // The states looked for are those after a complete "e + e" or "e * e", which are entered
        // on e; -1 is how accessingSymbol marks that here.
        if (p.accessingSymbol[s] != -1)
            continue;
        ParserAction onTimes = PackedAction(p, static_cast<int>(s), 258);
        ParserAction onPlus = PackedAction(p, static_cast<int>(s), 257);
        // After "e + e" a "*" is shifted because it binds tighter, while another "+" reduces rule
        // 0 because "+" is left associative.
        if (onTimes.type == Shift && onPlus.type == Reduce && onPlus.value == 0)
            plusState = static_cast<int>(s);
        if (onTimes.type == Reduce && onTimes.value == 1 && onPlus.type == Reduce && onPlus.value == 1)
            timesState = static_cast<int>(s);
    }
    EXPECT_NE(plusState, -1);
    EXPECT_NE(timesState, -1);

    g = Read(std::string("%nonassoc \"+\"\n%left \"*\"\n") + kExpression);
    ASSERT_TRUE(BuildParser(g, p, error)) << error;
    bool explicitError = false;
    // The refusal has to stand in the row as an entry of its own. If it were merely left out, the
    // state's default action would be taken for that token.
    for (const auto& row : p.actions)
        for (const auto& kv : row)
            explicitError |= kv.first == 257 && kv.second.type == Error;
    EXPECT_TRUE(explicitError) << "a + b + c is an error with a non-associative +";
}

TEST(TableGen, LalrLookaheadsWhereSlrWouldConflict)
{
    // The classic grammar that is LALR(1) but not SLR(1).
    GrammarSource g = Read(R"(%tokens
257 "="
258 "*"
259 ID
%rules
s : l "=" r
s : r
l : "*" r
l : ID
r : l
)");
    ParserResult p;
    std::string error;
    ASSERT_TRUE(BuildParser(g, p, error)) << error;
    // After a leading l, "=" can be shifted, or l reduced to r. SLR sees a conflict, since "=" may
    // follow an r somewhere, as in "* r = r". LALR looks at this state alone, where only the end
    // of input may follow that r.
    EXPECT_EQ(p.shiftReduceConflicts, 0);
    EXPECT_EQ(p.reduceReduceConflicts, 0);
    // Ten is the number of LR(0) states; a canonical LR(1) automaton would split some of them. The
    // nonterminal and rule counts are each one above what the grammar lists, for the start rule
    // that the generator adds.
    EXPECT_EQ(p.actions.size(), 10u);
    EXPECT_EQ(p.nonterminals.size(), 4u);
    EXPECT_EQ(p.rules.size(), 6u);
}

TEST(TableGen, DefaultReductionsAndLookaheadFlag)
{
    GrammarSource g = Read(std::string(kExpression));
    ParserResult p;
    std::string error;
    ASSERT_TRUE(BuildParser(g, p, error)) << error;
    // The state after NUM reduces without reading further.
    for (size_t s = 0; s < p.actions.size(); ++s) {
        if (p.accessingSymbol[s] == 259) {
            // After NUM only rule 2 can apply, so it becomes the default, the row stays empty and
            // the driver need not read a token first.
            EXPECT_FALSE(p.needsLookahead[s]);
            EXPECT_EQ(p.defaults[s].type, Reduce);
            EXPECT_EQ(p.defaults[s].value, 2);
            EXPECT_TRUE(p.actions[s].empty());
        }
    }
    // At the start only NUM can be shifted, so the token has to be read, and any other one falls
    // to the default, an error.
    EXPECT_TRUE(p.needsLookahead[0]);
    EXPECT_EQ(p.defaults[0].type, Error);
}

TEST(TableGen, RefusesBadGrammarFiles)
{
    const char* const bad[] = {
        "%lexer\n[a-z ONE\n",                       // unterminated class
        "%lexer\n\"x\" T\n",                         // undeclared token (found when building)
        "%tokens\n12 T\n",                           // token code below 257
        "%tokens\n257 T\n%rules\ne : T f\n",         // undefined symbol
        "%tokens\n257 T\n%rules\ne :\n",              // empty rule
        "%bogus\n",                                  // unknown directive
        "e : T\n",                                   // outside a section
        "%tokens\n257 T\n%rules\ne : T %prec Q\n",   // %prec without precedence
        "%tokens\n257 T\n%rules\ne : T\n%discard 0 e\n", // discard number of a rule
        "%lexer\n<Q>x T\n%tokens\n257 T\n",          // undeclared start condition
        "%lexer\n(x T\n",                            // missing parenthesis
        "%lexer\n\"\" T\n",                          // empty literal
    };
    for (const char* text : bad) {
        GrammarSource g;
        std::string error;
        bool ok = ReadGrammarSource(text, g, error);
        // Some of these texts are well formed and fail only when the tables are built. The parser
        // is built only if the lexer succeeded, so a lexer failure is not hidden by a later
        // success.
        if (ok) {
            LexerResult l;
            ParserResult p;
            if (!g.lexRules.empty())
                ok = BuildLexer(g, l, error);
            if (ok && !g.rules.empty())
                ok = BuildParser(g, p, error);
        }
        EXPECT_FALSE(ok) << text;
        // A refusal must also say why, whichever of the three steps made it.
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
