// The parse of one OCL constraint text, as every caller runs it: fresh text
// stacks, the text in a memory file, the OCL scanner and parser records,
// and everything the parse kept freed at its end, whatever the result.

#include "quilma/ocl/OclGrammar.h"

#include "framework/core/CFile.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/OclParseState.h"

#include <cstring>

namespace {

CString FirstLine(CMemFile& messages)
{
    const BYTE* data = messages.GetBufferPtr();
    if (!data)
        return CString();
    size_t n = static_cast<size_t>(messages.GetLength());
    if (n > 1000)
        n = 1000;
    size_t end = 0;
    while (end < n && data[end] != '\n')
        ++end;
    return CString(reinterpret_cast<const char*>(data), static_cast<int>(end));
}

} // namespace

int ParseOcl(LPCTSTR pszText, EAExpression** ppRoot, CString* pMessage)
{
    *ppRoot = nullptr;
    if (pMessage)
        pMessage->Empty();
    OclParseState::SetRoot(nullptr);

    CMemFile text(1024);
    CMemFile messages(1024);
    try {
        const size_t length = pszText ? std::strlen(pszText) : 0;
        text.Write(pszText ? pszText : "", static_cast<UINT>(length));
        text.SeekToBegin();
    } catch (...) {
        if (pMessage)
            *pMessage = "out of memory";
        return 1;
    }
    if (!OclParseState::Begin()) {
        if (pMessage)
            *pMessage = "out of memory";
        return 1;
    }

    LalrParser parser;
    TableLexer lexer;
    const int parserCreated = ParserCreate(&parser, &OclParserTemplate());
    const int lexerCreated = LexerCreate(&lexer, &OclLexerTemplate());
    int result = 1;
    if (parserCreated && lexerCreated) {
        parser.lexer = &lexer;
        lexer.inputStream = &text;
        lexer.errorStream = &messages;
        lexer.outputStream = nullptr;
        parser.errorStream = &messages;
        result = ParserParse(&parser);
    } else {
        try {
            messages.Write("out of memory\n", 14);
        } catch (...) {
        }
    }

    if (result == 0)
        *ppRoot = OclParseState::GetRoot();
    else
        delete OclParseState::GetRoot(); // recovery frees what it drops and empties the slot
    OclParseState::SetRoot(nullptr);

    if (pMessage) {
        try {
            *pMessage = FirstLine(messages);
        } catch (...) {
        }
    }
    if (parserCreated)
        ParserDestroy(&parser);
    if (lexerCreated)
        LexerDestroy(&lexer);
    OclParseState::End();
    return result;
}
