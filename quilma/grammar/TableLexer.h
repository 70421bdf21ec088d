#pragma once
// The table-driven scanner: a DFA walked with longest match over the tables
// of one grammar. A plain record with function-pointer callbacks; it throws
// nothing and keeps no global state.

#include "framework/core/WinTypes.h"
#include "quilma/grammar/GrammarTables.h"

#include <cstdint>
#include <cstdio>

class CFile;
struct TableLexer;

using LexerGetCharFn = int (*)(TableLexer*);
using LexerEchoFn = void (*)(TableLexer*, int);
using LexerUnputFn = void (*)(TableLexer*, int);
using LexerWrapFn = int (*)(TableLexer*);
using LexerInputFn = int (*)(TableLexer*);
using LexerOverflowFn = void (*)(TableLexer*);
using LexerActionFn = int (*)(TableLexer*, int nRule);

struct TableLexer
{
    std::uint8_t more;               // append the next match to this token's text
    std::uint8_t reject;             // rescan for the next shorter match
    std::uint8_t returnToken;        // the action's token is to be returned
    std::uint8_t textGrowthAllowed;
    std::uint8_t unputGrowthAllowed;
    std::uint8_t atBeginningOfLine;
    std::int32_t startCondition;
    std::int32_t rejectLimit;
    CFile* inputStream;
    FILE* outputStream;              // receives echoed characters
    CFile* errorStream;
    std::int32_t textLength;
    std::int32_t lineNumber;
    std::int32_t unputCount;
    char* text;
    char* baseText;
    std::int32_t textSize;
    std::int32_t baseTextSize;
    std::int32_t* stateBuffer;       // DFA state reached after each text character
    std::int32_t* baseStateBuffer;
    std::int32_t* unputBuffer;       // pushed-back characters, used as a stack
    std::int32_t* baseUnputBuffer;
    std::int32_t unputSize;
    std::int32_t baseUnputSize;

    LexerGetCharFn getChar;
    LexerEchoFn echo;
    LexerUnputFn unput;
    LexerWrapFn wrap;
    LexerInputFn input;
    LexerOverflowFn textOverflow;
    LexerOverflowFn unputOverflow;

    LexerActionFn action;

    const LexerTransition* transitions;
    std::int32_t transitionCount;
    const std::int16_t* matches;
    const LexerStateEntry* states;
    const std::uint8_t* ruleFlags;
    std::int32_t stateCount;         // bounds the start condition an action may set

    // Set when a buffer could not grow: the message is written and every
    // further LexerLex returns 0, so the parse fails instead of the process.
    std::uint8_t failed;
};

// A template with the default callbacks and sizes over one grammar's tables.
TableLexer MakeLexerTemplate(const LexerTableSet& tables, LexerActionFn action);

int LexerCreate(TableLexer* lexer, const TableLexer* templ);
void LexerDestroy(TableLexer* lexer);
void LexerCleanup(TableLexer* lexer);
int LexerLex(TableLexer* lexer);
int LexerSetTextSize(TableLexer* lexer, int nSize);
int LexerSetUnputSize(TableLexer* lexer, int nSize);
int ShortListContains(const std::int16_t* list, int nValue);

// Default callbacks.
int LexerGetChar(TableLexer* lexer);
int LexerInput(TableLexer* lexer);
void LexerUnput(TableLexer* lexer, int ch);
void LexerOutput(TableLexer* lexer, int ch);
int LexerWrap(TableLexer* lexer);
void LexerTextOverflow(TableLexer* lexer);
void LexerUnputOverflow(TableLexer* lexer);
