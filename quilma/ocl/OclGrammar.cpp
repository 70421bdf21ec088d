#include "quilma/ocl/OclGrammar.h"

#include "quilma/ocl/OclTables.h"

int OclLexerAction(TableLexer* lexer, int nRule)
{
    if (nRule == 1) // blanks, tabs and line ends
        return 0;
    lexer->returnToken = 1;
    if (nRule < 1 || nRule > OclLexerRuleCount)
        return OCL_OTHER;
    return OclLexerRuleTokens[nRule];
}

const TableLexer& OclLexerTemplate()
{
    static const TableLexer templ = MakeLexerTemplate(OclLexerTableSet, OclLexerAction);
    return templ;
}
