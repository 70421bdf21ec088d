#pragma once
// The lexer of Petal files: one token of look-ahead over a buffer filled from
// the file in blocks, with progress reported as the characters are taken.
//
// The read ends (Stopped) at the end of the input, at a character that starts
// no token, at a failed read of the file, and at forms nested too deep; every
// loop of the parser stops there, so an open form at the end cannot loop.

#include "framework/core/CString.h"
#include "quilma/import/ImportExport.h"

#include <functional>
#include <vector>

class CFile;

class ImportExport::Stream
{
public:
    // progress receives 0 now, each changed percentage, and 100 at the end;
    // failure receives "Error" when the file cannot be read.
    Stream(CFile& file, std::function<void(int)> progress = {},
           std::function<void(const CString&)> failure = {});
    virtual ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The next character (signed), or -1 at the end of the data; takes nothing.
    int Peek();
    int GetChar();
    void Fill();
    bool IsEof() const { return m_stopped || m_consumed >= m_length; }
    void SkipWhitespace();
    void NextToken();
    CString Current() const { return m_token; }
    CString Get();
    CString ReadLine();
    bool NewlineSeen() const { return m_newlineBefore != 0; }

    // Whether the read has ended early (see above).
    bool Stopped() const { return m_stopped; }
    void Stop() { m_stopped = true; }
    // One more nested form; false (and the read stops) beyond the bound.
    bool Enter();
    void Leave() { --m_depth; }

    static bool IsWhitespace(int c) { return c >= 0 && c <= 32; }
    static bool IsWordChar(int c);
    static bool IsDelimiter(int c);

private:
    CFile& m_file;
    CString m_token;
    int m_newlineBefore = 0;
    std::vector<char> m_buffer;
    int m_capacity = 0x20000;
    int m_position = 0;
    int m_filled = 0;
    long long m_length = 0;
    long long m_consumed = 0;
    int m_lastPercent = 0;
    std::function<void(int)> m_progress;
    std::function<void(const CString&)> m_failure;
    bool m_stopped = false;
    bool m_atEnd = false;
    int m_depth = 0;
};
