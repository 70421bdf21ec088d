#pragma once
// The OCL grammar's scanner on the table-driven engine. The parser tables
// are in the generated "quilma/ocl/OclTables.h" (OclParserTableSet).

#include "quilma/ocl/LalrParser.h"
#include "quilma/ocl/TableLexer.h"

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

// The token of a lexical rule; white space (rule 1) is skipped.
int OclLexerAction(TableLexer* lexer, int nRule);

const TableLexer& OclLexerTemplate();
