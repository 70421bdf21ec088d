#pragma once
// Entries of the packed scanner and parser tables that the table generator
// (tools/tablegen) writes for each grammar. Little-endian 16-bit fields, in
// the order the engine reads them.

#include <cstdint>

struct LexerTransition
{
    std::int16_t next;  // next state
    std::int16_t check; // the state this entry belongs to
};

struct LexerStateEntry
{
    std::int16_t defaultState;
    std::int16_t base;       // added to the character code
    std::int16_t matchIndex; // start of the state's match list, 0 for none
};

struct ParserStateEntry
{
    std::int16_t tokenBase;
    std::uint8_t needsLookahead;
    std::uint8_t defaultType; // 0 shift, 1 reduce, 2 error, 3 accept
    std::int16_t defaultValue;
};

struct ParserTokenAction
{
    std::int16_t check; // the state this entry belongs to
    std::uint8_t type;
    std::uint8_t reserved; // always 0
    std::int16_t value;
};

struct ParserNonterminalEntry
{
    std::int16_t gotoBase; // added to the exposed state
    std::int16_t defaultGoto;
};

struct ParserGotoEntry
{
    std::int16_t check; // the nonterminal this entry belongs to
    std::int16_t next;
};

struct ParserRuleEntry
{
    std::int16_t lhs;    // left-hand nonterminal
    std::int16_t length; // symbols on the right-hand side
    std::int16_t action; // action number, -1 for none
};

static_assert(sizeof(LexerTransition) == 4 && sizeof(LexerStateEntry) == 6);
static_assert(sizeof(ParserStateEntry) == 6 && sizeof(ParserTokenAction) == 6);
static_assert(sizeof(ParserNonterminalEntry) == 4 && sizeof(ParserGotoEntry) == 4 && sizeof(ParserRuleEntry) == 6);

// All scanner tables of one grammar.
struct LexerTableSet
{
    const LexerTransition* transitions;
    int transitionCount;
    const std::int16_t* matches;
    const LexerStateEntry* states;
    int stateCount;
    const std::uint8_t* ruleFlags;
    int ruleCount;
    const std::int16_t* ruleTokens; // token code of each rule (index = rule number)
};

// All parser tables of one grammar.
struct ParserTableSet
{
    const ParserStateEntry* states;
    int stateCount;
    const ParserTokenAction* tokenActions;
    int tokenActionCount;
    const ParserNonterminalEntry* nonterminals;
    int nonterminalCount;
    const ParserGotoEntry* gotos;
    int gotoCount;
    const ParserRuleEntry* rules;
    int ruleCount;
    const std::int16_t* discards; // discard action per state, -1 for none
};
