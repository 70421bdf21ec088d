/*
 * ScanAll drives a scanner alone until it returns 0, while RunParse joins a parser and a scanner
 * and performs one whole parse. Both read the input from one memory file and collect messages in a
 * second; in RunParse parser and scanner share that second file, so their messages appear in the
 * order they were written. Results are copied into plain structs before the records are destroyed.
 * When a record cannot be created, the struct comes back with its initial values.
 */
#pragma once
// Runs the scanner and parser records of either grammar on raw bytes, with
// the streams the callers use (memory files) and the echo captured.

#include "framework/core/CFile.h"
#include "quilma/grammar/LalrParser.h"
#include "quilma/grammar/TableLexer.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

struct ScannedToken
{
    int code;
    std::string text;
    bool operator==(const ScannedToken&) const = default;
};

// GoogleTest finds this function by argument lookup and uses it to show tokens when a comparison
// fails.
inline void PrintTo(const ScannedToken& t, std::ostream* os)
{
    *os << "{" << t.code << ", \"" << t.text << "\"}";
}

inline std::string ReadAll(CMemFile& file)
{
    // A null buffer counts as empty text. Otherwise the file's length decides how much is taken,
    // since the buffer is not treated as a terminated string.
    const BYTE* data = file.GetBufferPtr();
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(file.GetLength()))
                : std::string();
}

// Echo goes to a temporary stdio file, read back as text.
class EchoCapture
{
public:
    EchoCapture() : m_file(std::tmpfile()) {}
    ~EchoCapture()
    {
        if (m_file)
            std::fclose(m_file);
    }
    FILE* get() const { return m_file; }
    std::string Text() const
    {
        // The scanner writes through the same FILE, so its buffered output is flushed before the
        // position returns to the start for reading.
        std::fflush(m_file);
        std::rewind(m_file);
        std::string out;
        // An int, so that byte 255 stays different from EOF.
        int c;
        while ((c = std::fgetc(m_file)) != EOF)
            out += static_cast<char>(c);
        return out;
    }

private:
    FILE* m_file;
};

struct ScanResult
{
    std::vector<ScannedToken> tokens;
    std::string echoed;
    std::string messages;
    int maxTextSize = 0;
    // Starts at -1 so that a scan that never ran cannot pass for one that found the end twice.
    int secondEnd = -1;     // the call after the first 0
    int lineNumber = 0;
    bool failed = false;
};

// maxTokens bounds the loop, so a scanner that never reports the end still lets the test finish.
inline ScanResult ScanAll(const TableLexer& templ, const std::string& input, int maxTokens = 100000)
{
    ScanResult r;
    CMemFile in(1024), messages(1024);
    in.Write(input.data(), static_cast<UINT>(input.size()));
    // Writing leaves the position behind the last byte; without the seek the scanner would find
    // the end at once.
    in.SeekToBegin();
    EchoCapture echo;
    TableLexer lexer;
    if (!LexerCreate(&lexer, &templ))
        return r;
    lexer.inputStream = &in;
    lexer.errorStream = &messages;
    lexer.outputStream = echo.get();
    for (int n = 0; n < maxTokens; ++n) {
        int code = LexerLex(&lexer);
        // Taken after each call, so that a later return to the base size does not hide that the
        // buffer had grown.
        if (lexer.textSize > r.maxTextSize)
            r.maxTextSize = lexer.textSize;
        if (code == 0)
            break;
        // The text is copied with its length now, because the next call reuses the scanner's
        // buffer.
        r.tokens.push_back({code, std::string(lexer.text, static_cast<size_t>(lexer.textLength))});
    }
    r.secondEnd = LexerLex(&lexer);
    r.lineNumber = lexer.lineNumber;
    r.failed = lexer.failed != 0;
    r.echoed = echo.Text();
    r.messages = ReadAll(messages);
    LexerDestroy(&lexer);
    return r;
}

struct ParseRun
{
    // Stays -1 if a record could not be created, which differs from 0 for an accepted text and 1
    // for a failed parse.
    int result = -1;
    std::string messages;
    std::string echoed;
    int maxStackSize = 0;
    int errorCount = 0;
};

// One parse following the callers' order; adjust lets a case change the
// records (sizes, growth flags) after creation.
template <class Adjust>
ParseRun RunParse(const LalrParser& parserTemplate, const TableLexer& lexerTemplate, const std::string& input,
                  Adjust adjust)
{
    ParseRun run;
    CMemFile in(1024), messages(1024);
    in.Write(input.data(), static_cast<UINT>(input.size()));
    in.SeekToBegin();
    EchoCapture echo;
    LalrParser parser;
    TableLexer lexer;
    if (!ParserCreate(&parser, &parserTemplate))
        return run;
    if (!LexerCreate(&lexer, &lexerTemplate)) {
        // The parser already exists when the scanner is refused, so it has to be released on this
        // path too.
        ParserDestroy(&parser);
        return run;
    }
    parser.lexer = &lexer;
    lexer.inputStream = &in;
    lexer.errorStream = &messages;
    lexer.outputStream = echo.get();
    parser.errorStream = &messages;
    // Comes last before the parse, so a case can override the streams as well as the sizes.
    adjust(parser, lexer);
    run.result = ParserParse(&parser);
    // Stack size and error count are read while the parser still exists; destroying it comes
    // afterwards.
    run.maxStackSize = parser.stackSize;
    run.errorCount = parser.errorCount;
    run.messages = ReadAll(messages);
    run.echoed = echo.Text();
    ParserDestroy(&parser);
    LexerDestroy(&lexer);
    return run;
}

inline ParseRun RunParse(const LalrParser& parserTemplate, const TableLexer& lexerTemplate, const std::string& input)
{
    return RunParse(parserTemplate, lexerTemplate, input, [](LalrParser&, TableLexer&) {});
}
