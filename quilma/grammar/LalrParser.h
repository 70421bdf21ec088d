#pragma once
// The LALR(1) parser driver over the packed tables of one grammar. A plain
// record with function-pointer callbacks; it throws nothing and keeps no
// global state.

#include "framework/core/WinTypes.h"
#include "quilma/grammar/GrammarTables.h"
#include "quilma/grammar/TableLexer.h"

#include <cstdint>

class CFile;
struct LalrParser;

using ParserStackOverflowFn = void (*)(LalrParser*);
using ParserErrorFn = void (*)(LalrParser*, const char* pszMessage);
using ParserSyntaxErrorFn = void (*)(LalrParser*);
using ParserDiscardFn = void (*)(LalrParser*);
using ParserGetTokenFn = int (*)(LalrParser*);
using ParserActionFn = void (*)(LalrParser*, int nAction);

// Action types of the tables, and the error token.
enum ParserActionType : int
{
    ActionShift = 0,
    ActionReduce = 1,
    ActionError = 2,
    ActionAccept = 3,
};
constexpr int ParserErrorToken = 256;

// One semantic value: a pointer or an integer.
union ParserValue
{
    void* pointer;
    std::int32_t number;
};

struct LalrParser
{
    std::uint8_t lookaheadPresent;
    std::uint8_t stackGrowthAllowed;
    std::uint8_t actionError;      // set by an action: treat this step as a syntax error
    std::int32_t top;              // index of the top state, -1 when empty
    std::int32_t lookahead;
    std::int32_t recoveryCountdown;
    // The abort point: nonzero once the parse is abandoned; ParserParse then
    // returns this value - 1.
    std::int32_t abortValue;
    std::int32_t errorCount;
    CFile* errorStream;
    std::int16_t* stateStack;
    std::int16_t* baseStateStack;
    std::int32_t stackSize;
    std::int32_t baseStackSize;
    std::uint32_t valueSize;       // bytes of one value
    void* resultValue;             // "$$"
    void* tokenValue;
    unsigned char* valueStack;
    unsigned char* baseValueStack;

    ParserStackOverflowFn stackOverflow;
    ParserErrorFn error;
    ParserSyntaxErrorFn syntaxError;
    ParserDiscardFn discard;
    ParserGetTokenFn getToken;

    ParserActionFn action;

    const ParserStateEntry* states;
    const ParserTokenAction* tokenActions;
    std::int32_t tokenActionCount;
    const ParserNonterminalEntry* nonterminals;
    const ParserGotoEntry* gotos;
    std::int32_t gotoCount;
    const ParserRuleEntry* rules;
    const std::int16_t* discards;

    TableLexer* lexer;             // read by the default get-token callback
};

// A template with the default callbacks and sizes over one grammar's tables.
LalrParser MakeParserTemplate(const ParserTableSet& tables, ParserActionFn action);

int ParserCreate(LalrParser* parser, const LalrParser* templ);
void ParserDestroy(LalrParser* parser);
void ParserCleanup(LalrParser* parser);
int ParserParse(LalrParser* parser);
// Returns 0 when the stacks could not grow and the parse was abandoned.
int ParserPushState(LalrParser* parser, std::int16_t state);
int ParserSetStackSize(LalrParser* parser, int nSize);

// The value slot of stack entry nIndex (0 = bottom).
inline void* ParserValueAt(LalrParser* parser, int nIndex)
{
    return parser->valueStack + static_cast<size_t>(nIndex) * parser->valueSize;
}

// Default callbacks.
int ParserGetToken(LalrParser* parser);
void ParserSyntaxError(LalrParser* parser);
void ParserError(LalrParser* parser, const char* pszMessage);
void ParserStackOverflow(LalrParser* parser);
void ParserDiscard(LalrParser* parser);
