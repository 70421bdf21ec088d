#pragma once
// The OCL grammar on the table-driven engine: its scanner and parser action
// routines, their templates, and the parse of one constraint text into a
// tree of EAExpression nodes.

#include "framework/core/CString.h"
#include "quilma/grammar/LalrParser.h"
#include "quilma/ocl/OclNesting.h"
#include "quilma/grammar/TableLexer.h"

class EAExpression;

// Token codes of the OCL grammar that carry text or stand for no fixed text.
enum : int
{
    OCL_NAME = 292,
    OCL_STRING = 293,
    OCL_TYPENAME = 294,
    OCL_NUMBER = 295,
    OCL_OTHER = 296,
    OCL_CHAR = 297,
};

// The token of a lexical rule; white space (rule 1) is skipped. While a
// parse runs (OclParseState::Begin), names, type names and strings are
// copied onto their text stacks and numbers into the number slot, each with
// its source position.
int OclLexerAction(TableLexer* lexer, int nRule);
// Builds one node per grammar rule (actions 0 to 73); actions 74 to 94
// delete what error recovery drops (94: the whole tree, emptying the root
// slot).
void OclParserAction(LalrParser* parser, int nAction);

const TableLexer& OclLexerTemplate();
// Its stacks hold at most OclNestingLimit states and do not grow; a syntax
// error names the token met and the line and column where it starts.
const LalrParser& OclParserTemplate();

// Runs one parse of a constraint text. Returns 0 when the text was accepted
// (*ppRoot then owns the tree), 1 otherwise (*ppRoot null, every partial
// node freed; *pMessage the first line of the messages, such as "syntax
// error: unexpected 'b' at line 1, column 3" or "expression too deeply
// nested").
int ParseOcl(LPCTSTR pszText, EAExpression** ppRoot, CString* pMessage = nullptr);
