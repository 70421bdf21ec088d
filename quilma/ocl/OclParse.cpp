// The parse of one OCL constraint text, as every caller runs it: fresh text
// stacks, the text in a memory file, the OCL scanner and parser records,
// and everything the parse kept freed at its end, whatever the result (the
// records' base buffers are kept for the next parse on the thread).

#include "quilma/ocl/OclGrammar.h"

#include "framework/core/CFile.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/OclParseState.h"

#include <cstdint>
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

// The scanner and parser records of this thread's parses. Their base
// buffers are made by the first parse and kept; every other field is taken
// afresh from the templates before each parse, so a parse starts as from
// newly created records. A parse begun inside another (never done today)
// makes records of its own.
class EngineRecords
{
public:
    EngineRecords() = default;
    EngineRecords(const EngineRecords&) = delete;
    EngineRecords& operator=(const EngineRecords&) = delete;
    ~EngineRecords()
    {
        if (m_parserMade)
            ParserDestroy(&m_parser);
        if (m_lexerMade)
            LexerDestroy(&m_lexer);
    }

    bool InUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }

    int PrepareParser(const LalrParser& templ)
    {
        if (!m_parserMade)
            return m_parserMade = ParserCreate(&m_parser, &templ) != 0;
        ParserCleanup(&m_parser);
        std::int16_t* states = m_parser.baseStateStack;
        unsigned char* values = m_parser.baseValueStack;
        void* token = m_parser.tokenValue;
        void* result = m_parser.resultValue;
        const std::int32_t baseSize = m_parser.baseStackSize;
        const std::uint32_t valueSize = m_parser.valueSize;
        m_parser = templ;
        if (m_parser.baseStackSize != baseSize || m_parser.valueSize != valueSize)
        {
            // Another grammar's sizes: the kept buffers do not fit.
            m_parser.baseStateStack = states;
            m_parser.baseValueStack = values;
            m_parser.tokenValue = token;
            m_parser.resultValue = result;
            m_parser.stateStack = states;
            m_parser.valueStack = values;
            ParserDestroy(&m_parser);
            return m_parserMade = ParserCreate(&m_parser, &templ) != 0;
        }
        m_parser.baseStateStack = m_parser.stateStack = states;
        m_parser.baseValueStack = m_parser.valueStack = values;
        m_parser.tokenValue = token;
        m_parser.resultValue = result;
        const size_t cell = valueSize == 0 ? 1 : valueSize;
        std::memset(token, 0, cell);
        std::memset(result, 0, cell);
        ParserCleanup(&m_parser);
        return 1;
    }

    int PrepareLexer(const TableLexer& templ)
    {
        if (!m_lexerMade)
            return m_lexerMade = LexerCreate(&m_lexer, &templ) != 0;
        LexerCleanup(&m_lexer);
        char* text = m_lexer.baseText;
        std::int32_t* states = m_lexer.baseStateBuffer;
        std::int32_t* unput = m_lexer.baseUnputBuffer;
        const std::int32_t textSize = m_lexer.baseTextSize;
        const std::int32_t unputSize = m_lexer.baseUnputSize;
        m_lexer = templ;
        m_lexer.baseText = m_lexer.text = text;
        m_lexer.baseStateBuffer = m_lexer.stateBuffer = states;
        m_lexer.baseUnputBuffer = m_lexer.unputBuffer = unput;
        if (m_lexer.baseTextSize != textSize || m_lexer.baseUnputSize != unputSize)
        {
            LexerDestroy(&m_lexer);
            return m_lexerMade = LexerCreate(&m_lexer, &templ) != 0;
        }
        m_lexer.failed = 0;
        LexerCleanup(&m_lexer);
        return 1;
    }

    LalrParser& Parser() { return m_parser; }
    TableLexer& Lexer() { return m_lexer; }

private:
    LalrParser m_parser{};
    TableLexer m_lexer{};
    bool m_parserMade = false;
    bool m_lexerMade = false;
    bool m_inUse = false;
};

} // namespace

int ParseOcl(LPCTSTR pszText, EAExpression** ppRoot, CString* pMessage)
{
    *ppRoot = nullptr;
    if (pMessage)
        pMessage->Empty();
    OclParseState::SetRoot(nullptr);

    // The scanner reads the caller's text where it lies.
    static char empty[1] = "";
    char* source = pszText ? const_cast<char*>(pszText) : empty;
    CMemFile text(reinterpret_cast<BYTE*>(source), static_cast<UINT>(std::strlen(source)));
    CMemFile messages(1024);
    if (!OclParseState::Begin()) {
        if (pMessage)
            *pMessage = "out of memory";
        return 1;
    }

    thread_local EngineRecords kept;
    EngineRecords own;
    EngineRecords& records = kept.InUse() ? own : kept;
    records.SetInUse(true);
    LalrParser& parser = records.Parser();
    TableLexer& lexer = records.Lexer();
    const int parserCreated = records.PrepareParser(OclParserTemplate());
    const int lexerCreated = records.PrepareLexer(OclLexerTemplate());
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
    // What a parse grew beyond the base buffers goes now; the rest is kept.
    if (parserCreated)
        ParserCleanup(&parser);
    if (lexerCreated)
        LexerCleanup(&lexer);
    records.SetInUse(false);
    OclParseState::End();
    return result;
}
