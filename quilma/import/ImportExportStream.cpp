/*
 * Turns the bytes of a file into tokens and keeps track of where each one stands. Peek and GetChar
 * draw characters from the block that Fill loads, and GetChar counts lines, columns and progress.
 * NextToken builds the look-ahead token; Get hands it out and moves on, so a first NextToken has
 * to come before Current means anything. Enter and Leave keep the stack of open forms, which
 * serves the messages and the closing of forms by indentation. Once m_stopped is set, tokens stay
 * empty and AtClose answers true, which lets nested loops unwind.
 */
#include "quilma/import/ImportExportStream.h"

#include "framework/core/CException.h"
#include "framework/core/CFile.h"

#include <algorithm>

// The buffer has to be as large as m_capacity, since Fill reads up to that many bytes into it. The
// file is held by reference and must outlive the stream.
ImportExport::Stream::Stream(CFile& file, std::function<void(int)> progress,
                             std::function<void(const CString&)> failure)
    : m_file(file), m_buffer(std::size_t(0x20000)), m_length((long long)file.GetLength()),
      m_progress(std::move(progress)), m_failure(std::move(failure))
{
    if (m_progress)
        m_progress(0);
}

ImportExport::Stream::~Stream()
{
    if (m_progress)
        m_progress(100);
}

// With '.' and '-' among them, a number such as -1.5 is one token. Bytes above 127 arrive negative
// and match nothing here.
bool ImportExport::Stream::IsWordChar(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '@' ||
           c == '.' || c == '-';
}

bool ImportExport::Stream::IsDelimiter(int c)
{
    return c == '(' || c == ')' || c == ',' || c == '|';
}

void ImportExport::Stream::Fill()
{
    // Reset before the read, so that a read that throws leaves an empty buffer and not the old
    // block to be taken again.
    m_position = 0;
    m_filled = 0;
    try
    {
        m_filled = int(m_file.Read(m_buffer.data(), UINT(m_capacity)));
    }
    catch (const CException&)
    {
        // A failed read ends the read.
        Fail("the file could not be read further");
        m_stopped = true;
        if (m_failure)
            m_failure("Error");
    }
    if (m_filled == 0)
        m_atEnd = true;
}

int ImportExport::Stream::Peek()
{
    if (m_position >= m_filled && !m_atEnd && !m_stopped)
        Fill();
    if (m_position >= m_filled)
        return -1;
    // The sign is kept, so byte 0xFF also gives -1. Callers that must tell it from the end compare
    // m_position with m_filled.
    return int(static_cast<signed char>(m_buffer[std::size_t(m_position)]));
}

int ImportExport::Stream::GetChar()
{
    const int c = Peek();
    if (c == -1 && m_position >= m_filled)
        return -1;
    ++m_position;
    ++m_consumed;
    // Only '\n' starts a new line, so "\r\n" counts once. A tab moves to the next multiple of
    // eight: from column 3 to 8, from 8 to 16.
    if (c == '\n')
    {
        ++m_line;
        m_column = 0;
    }
    else if (c == '\t')
    {
        // Rose indents with tabs of eight columns and spaces between them.
        m_column = (m_column / 8 + 1) * 8;
    }
    else
    {
        ++m_column;
    }
    // An empty file reports nothing in between.
    if (m_length > 0)
    {
        // Multiplied before dividing, in long long: 50 of 200 bytes give 25. A value equal to the
        // last one is not reported again.
        const int percent = int(m_consumed * 100 / m_length);
        if (percent != m_lastPercent)
        {
            m_lastPercent = percent;
            if (m_progress)
                m_progress(percent);
        }
    }
    return c;
}

void ImportExport::Stream::SkipWhitespace()
{
    m_newlineBefore = 0;
    for (int c = Peek(); IsWhitespace(c) && m_position < m_filled; c = Peek())
    {
        if (c == 13 || c == 10)
            m_newlineBefore = 1;
        GetChar();
    }
}

void ImportExport::Stream::Fail(const CString& text)
{
    if (!m_failureText.IsEmpty())
        return;
    // Petal files write text of several lines as bar lines: a quoted text
    // that ran on past its line has most likely lost its closing quote, and
    // every quote after it pairs up wrongly until the reading fails further
    // down. The place to mend is where that text begins.
    if (m_runOnStringLine > 0 && m_runOnStringLine < m_tokenLine)
    {
        m_failureText.Format(
            "line %d: the quoted text that begins here does not end on its line; a closing '\"' "
            "was expected (the reading stopped on line %d)",
            m_runOnStringLine, m_tokenLine);
        return;
    }
    CString line;
    line.Format("line %d: ", m_tokenLine);
    m_failureText = line + text;
}

void ImportExport::Stream::NextToken()
{
    SkipWhitespace();
    m_token = CString();
    if (m_stopped)
        return;
    const int c = Peek();
    m_tokenLine = m_line;
    m_tokenColumn = m_column;
    m_tokenFirst = m_line != m_lastTokenLine;
    if (m_tokenFirst)
        m_lineIndent = m_column;
    m_tokenIndent = m_lineIndent;
    if (m_position >= m_filled)
    {
        m_stopped = true; // the end of the input
        // The form whose ")" is being taken has ended.
        const std::size_t open = m_forms.size() - std::min(m_forms.size(), m_closing);
        // While a form's ")" is being taken, the look-ahead can meet the end with that form still
        // on the stack. With one form open, 1 - 1 gives 0 and nothing is reported; the min keeps
        // the unsigned subtraction from wrapping.
        if (open > 0)
        {
            // Said of the last line that holds something.
            m_tokenLine = m_lastTokenLine > 0 ? m_lastTokenLine : m_tokenLine;
            m_endedInside = true;
            CString text;
            text.Format("the file ends inside the %s opened on line %d; \")\" was expected", m_forms[open - 1].form,
                        m_forms[open - 1].line);
            Fail(text);
        }
        return;
    }
    std::string token;
    if (IsDelimiter(c))
    {
        token += char(GetChar());
    }
    else if (c == '"')
    {
        // Both quotes stay in the token, so an empty quoted text differs from the empty token of a
        // stopped read.
        token += char(GetChar());
        while (Peek() != '"' && m_position < m_filled)
            token += char(GetChar());
        if (m_position >= m_filled)
        {
            Fail("the quoted text that begins here does not end; a closing '\"' was expected");
            m_stopped = true; // a string open at the end of the input
            return;
        }
        token += char(GetChar());
        if (m_line != m_tokenLine && m_runOnStringLine == 0)
            m_runOnStringLine = m_tokenLine;
    }
    else
    {
        while (IsWordChar(Peek()))
            token += char(GetChar());
        // A character that starts no token ends the read.
        if (token.empty())
        {
            CString text;
            if (c > 32 && c < 127)
                text.Format("\"%c\" cannot stand here; a word, a number, a quoted text, \"(\" or \")\" was expected",
                            char(c));
            else
                text.Format("the byte 0x%02X cannot stand here; a word, a number, a quoted text, \"(\" or \")\" was "
                            "expected",
                            unsigned(c & 0xFF));
            Fail(text);
            m_stopped = true;
        }
    }
    m_lastTokenLine = m_line;
    m_token = CString(token.c_str());
    // A quoted parenthesis still carries its quotes here and is not counted.
    if (token == "(")
        ++m_opened;
    else if (token == ")")
        ++m_closed;
}

CString ImportExport::Stream::Get()
{
    CString current = m_token;
    m_takenLine = m_tokenLine;
    m_takenIndent = m_tokenIndent;
    // Set only around NextToken, which reads it if the input ends there.
    m_closing = current == ")" ? 1 : 0;
    NextToken();
    m_closing = 0;
    return current;
}

CString ImportExport::Stream::ReadLine()
{
    // The look-ahead stops right behind the current token, so the rest of the line can be appended
    // raw, blanks included. The Get below drops the old token and loads the one after the line.
    std::string line = m_token.str();
    for (int c = Peek(); c != 13 && c != 10 && m_position < m_filled; c = Peek())
        line += char(GetChar());
    SkipWhitespace();
    Get();
    return CString(line.c_str());
}

bool ImportExport::Stream::Enter(const char* form)
{
    // Counted and pushed even when the answer is false, so every Enter needs its Leave. The form
    // name is kept as a pointer and must outlive the entry.
    if (++m_depth > kMaxDepth)
    {
        CString text;
        text.Format("the forms nest deeper than %d", kMaxDepth);
        Fail(text);
        m_stopped = true;
    }
    m_forms.push_back({form, m_takenLine, m_takenIndent});
    return !m_stopped;
}

void ImportExport::Stream::Leave()
{
    --m_depth;
    if (!m_forms.empty())
        m_forms.pop_back();
}

bool ImportExport::Stream::ClosedByIndent() const
{
    if (!m_recovering || m_stopped || m_forms.empty() || !m_tokenFirst || m_token == ")")
        return false;
    const OpenForm& form = m_forms.back();
    // For a form opened on a line indented by 8, a later line starting at column 8 closes it and
    // one at column 12 is still inside.
    return m_tokenLine != form.line && m_tokenColumn <= form.indent;
}

bool ImportExport::Stream::AtClose()
{
    if (m_stopped || m_token == ")")
        return true;
    if (!ClosedByIndent())
        return false;
    CString text;
    text.Format("\")\" expected before this line, to close the %s opened on line %d", m_forms.back().form,
                m_forms.back().line);
    Fail(text);
    return true;
}

void ImportExport::Stream::FormInsteadOfName()
{
    m_misplacedForm = true;
    Fail("a form begins where the name of an attribute was expected; a \")\" is missing before it");
    if (!m_recovering)
        m_stopped = true;
}

void ImportExport::Stream::TakeClose()
{
    // The token stays current, since it belongs to an outer form; after Leave the same token may
    // close that one too.
    if (ClosedByIndent())
        ++m_closedByIndent;
    else
        Get();
}
