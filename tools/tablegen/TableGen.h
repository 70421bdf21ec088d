#pragma once
// Build-time generator of the scanner and parser tables of the table-driven
// engine in quilma/grammar: a minimised DFA for the lexical rules and LALR(1)
// tables with yacc-style precedence, both packed into comb form.

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tablegen {

using CharSet = std::bitset<256>;

// ---------------------------------------------------------------- grammar file

struct LexRuleDecl {
    std::string pattern;     // as written, without the start-condition prefix
    std::string token;       // token name or quoted literal; empty when skipped
    std::vector<std::string> conditions; // empty: the initial condition only
    bool bol = false;        // rule anchored at the beginning of a line
    int line = 0;
};

struct TokenDecl {
    int code = 0;
    std::string name;        // identifier, or the literal with its quotes
};

enum class Assoc { Left, Right, Nonassoc };

struct PrecLevel {
    Assoc assoc = Assoc::Left;
    std::vector<std::string> symbols;
};

struct RuleDecl {
    std::string lhs;
    std::vector<std::string> rhs;
    std::string prec;        // symbol named by %prec, or empty
    int line = 0;
};

struct DiscardDecl {
    int action = 0;
    std::vector<std::string> symbols;
};

struct GrammarSource {
    std::vector<std::string> conditions; // exclusive start conditions, value 2 * (index + 1)
    std::vector<LexRuleDecl> lexRules;   // rule number = index + 1
    std::vector<TokenDecl> tokens;
    std::vector<PrecLevel> precedence;   // lowest level first
    std::string start;
    std::vector<RuleDecl> rules;
    std::vector<DiscardDecl> discards;
};

// Reads the text of a grammar file. Returns false with a message naming the line.
bool ReadGrammarSource(const std::string& text, GrammarSource& out, std::string& error);

// ---------------------------------------------------------------- scanner

struct LexerResult {
    // Unpacked DFA: per state, the next state for each byte (0 = dead).
    std::vector<std::array<std::int16_t, 256>> dfa;
    std::vector<int> accept;              // accepted rule per state, 0 for none
    // Packed tables in the engine's layout.
    std::vector<std::array<std::int16_t, 2>> transitions; // next, check
    std::vector<std::array<std::int16_t, 3>> states;      // default, base, match index
    std::vector<std::int16_t> matches;
    std::vector<std::uint8_t> ruleFlags;  // index = rule number (0 unused)
    std::vector<std::int16_t> ruleTokens; // token code per rule, 0 for skipped rules
    std::vector<int> conditionValues;     // start condition values, initial first
    std::vector<std::string> conditionNames;
};

// Compiles a regular expression of the grammar file into a syntax check only;
// used by the reader to report bad patterns early.
bool CheckPattern(const std::string& pattern, std::string& error);

bool BuildLexer(const GrammarSource& g, LexerResult& out, std::string& error);

// ---------------------------------------------------------------- parser

enum ActionType : std::uint8_t { Shift = 0, Reduce = 1, Error = 2, Accept = 3 };

struct ParserAction {
    ActionType type = Error;
    int value = 0;
};

struct ParserResult {
    int terminalCount = 0;
    std::vector<std::string> nonterminals; // accepting symbol last
    struct Rule {
        int lhs = 0;
        std::vector<int> rhs;  // >= 0 terminal index, < 0: -(nonterminal + 1)
        int action = -1;
        std::string text;
    };
    std::vector<Rule> rules;                // accepting rule last
    std::vector<int> terminalCodes;         // token code per terminal index
    std::vector<std::string> terminalNames;
    // Per state, the full action row (token code -> action) and the LR(0) gotos.
    std::vector<std::map<int, ParserAction>> actions;
    std::vector<std::map<int, int>> gotos;  // nonterminal -> state
    std::vector<int> accessingSymbol;       // >= 0 terminal code, < 0 -(nonterminal + 1), state 0: 0
    std::vector<ParserAction> defaults;
    std::vector<bool> needsLookahead;
    int shiftReduceConflicts = 0;
    int reduceReduceConflicts = 0;
    std::vector<std::string> conflictReport;
    // Packed tables in the engine's layout.
    struct StateEntry { std::int16_t tokenBase; std::uint8_t needsLookahead; std::uint8_t type; std::int16_t value; };
    struct TokenEntry { std::int16_t check; std::uint8_t type; std::int16_t value; };
    std::vector<StateEntry> stateTable;
    std::vector<TokenEntry> tokenTable;
    std::vector<std::array<std::int16_t, 2>> nonterminalTable; // goto base, default goto
    std::vector<std::array<std::int16_t, 2>> gotoTable;        // check nonterminal, next state
    std::vector<std::array<std::int16_t, 3>> ruleTable;        // lhs, length, action
    std::vector<std::int16_t> discardTable;
};

bool BuildParser(const GrammarSource& g, ParserResult& out, std::string& error);

// ---------------------------------------------------------------- packing

// First fit of a sparse row (ascending columns) into a comb table: the lowest
// base from firstBase on where no column meets a used entry. The entries are
// marked used, growing the marks as needed.
int FitCombRow(std::vector<char>& used, const std::vector<int>& cols, int firstBase);

// ---------------------------------------------------------------- output

// A C++ header with the tables as constant data, named after prefix.
std::string WriteTablesHeader(const std::string& prefix, const std::string& engineInclude,
                              const std::string& sourceName, const LexerResult* lexer,
                              const ParserResult* parser);

// A readable description of the automaton and its conflicts.
std::string WriteReport(const LexerResult* lexer, const ParserResult* parser);

} // namespace tablegen
