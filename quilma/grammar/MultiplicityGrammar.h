#pragma once
// The multiplicity grammar on the table-driven engine: role multiplicities
// such as "0..1", "1..n", "2, 4..6" or "2*3" become a MultiplicityRangeList.

#include "framework/core/CString.h"
#include "quilma/grammar/LalrParser.h"
#include "quilma/grammar/MultiplicityRangeList.h"
#include "quilma/grammar/TableLexer.h"

// Tokens of the multiplicity grammar.
enum : int
{
    RANGE_LPAREN = 257,
    RANGE_RPAREN = 258,
    RANGE_UNBOUNDED = 259,
    RANGE_PLUS = 260,
    RANGE_MINUS = 261,
    RANGE_TIMES = 262,
    RANGE_DIVIDE = 263,
    RANGE_COMMA = 264,
    RANGE_NUMBER = 265,
    RANGE_OTHER = 266,
    RANGE_DOTDOT = 267,
};

// The number slot holds this after "n" or "m".
constexpr int MULTIPLICITY_UNBOUNDED_NUMBER = 999999;

int RangeLexerAction(TableLexer* lexer, int nRule);
void RangeParserAction(LalrParser* parser, int nAction);

const TableLexer& RangeLexerTemplate();
const LalrParser& RangeParserTemplate();

// Process-wide slots of the one multiplicity parse that runs at a time: the
// value of the last number scanned, and the list the actions built last (its
// finder owns it). The result slot is emptied before each parse and whenever
// error recovery deletes the list it names.
int GetMultiplicityNumber();
MultiplicityRangeList* GetMultiplicityResult();
void SetMultiplicityResult(MultiplicityRangeList* pList);
void ResetMultiplicitySlots();

// Runs one parse of a multiplicity text. Returns 0 when the text was accepted
// (*ppList then owns the list), 1 otherwise (*ppList null; *pMessage the
// first line of the messages, such as "syntax error").
int ParseMultiplicity(LPCTSTR pszText, MultiplicityRangeList** ppList, CString* pMessage = nullptr);
