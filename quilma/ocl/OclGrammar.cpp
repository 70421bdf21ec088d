#include "quilma/ocl/OclGrammar.h"

#include "framework/core/CFile.h"
#include "quilma/ocl/OclParseState.h"
#include "quilma/ocl/OclTables.h"

#include <cstdlib>
#include <cstring>

namespace {

enum : int
{
    RuleName = 45,
    RuleString = 46,
    RuleChar = 47,
    RuleTypeName = 48,
    RuleNumber = 49,
};

// Writes why the scan stops; every further scan then finds the end, and the
// parser gives up.
void FailScan(TableLexer* lexer, const char* pszMessage)
{
    if (lexer->errorStream) {
        try {
            lexer->errorStream->Write(pszMessage, static_cast<UINT>(std::strlen(pszMessage)));
            lexer->errorStream->Write("\n", 1);
        } catch (...) {
        }
    }
    lexer->failed = 1;
}

// Copies the token's text with its source position: the scanner's line, the
// input's read position less the token's length (characters read ahead and
// pushed back count), and the length.
bool KeepText(TableLexer* lexer, int nRule)
{
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(lexer->textLength) + 1));
    if (!copy) {
        FailScan(lexer, "out of memory");
        return false;
    }
    std::memcpy(copy, lexer->text, static_cast<size_t>(lexer->textLength) + 1);
    const DWORD key = OclParseState::NextKey();
    long long offset = -1;
    if (lexer->inputStream)
        offset = static_cast<long long>(lexer->inputStream->GetPosition()) - lexer->textLength;
    try {
        OclParseState::RecordPosition(key, lexer->lineNumber, static_cast<int>(offset), lexer->textLength);
    } catch (...) {
        std::free(copy);
        FailScan(lexer, "out of memory");
        return false;
    }
    if (nRule == RuleNumber) {
        OclParseState::SetNumber(copy, key);
        return true;
    }
    OclTextStack& stack = nRule == RuleName       ? OclParseState::Names()
                          : nRule == RuleTypeName ? OclParseState::TypeNames()
                                                  : OclParseState::Strings();
    if (!stack.Push(copy, key)) {
        FailScan(lexer, stack.GetCount() >= OclTextStack::Capacity ? kOclTooDeepMessage : "out of memory");
        return false;
    }
    return true;
}

} // namespace

int OclLexerAction(TableLexer* lexer, int nRule)
{
    if (nRule == 1) // blanks, tabs and line ends
        return 0;
    lexer->returnToken = 1;
    if (nRule < 1 || nRule > OclLexerRuleCount)
        return OCL_OTHER;
    if (nRule >= RuleName && nRule <= RuleNumber && OclParseState::IsActive() && !KeepText(lexer, nRule))
        return 0;
    return OclLexerRuleTokens[nRule];
}

const TableLexer& OclLexerTemplate()
{
    static const TableLexer templ = MakeLexerTemplate(OclLexerTableSet, OclLexerAction);
    return templ;
}
