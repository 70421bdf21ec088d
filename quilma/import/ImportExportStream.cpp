#include "quilma/import/ImportExportStream.h"

#include "framework/core/CException.h"
#include "framework/core/CFile.h"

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
    m_position = 0;
    m_filled = 0;
    try
    {
        m_filled = int(m_file.Read(m_buffer.data(), UINT(m_capacity)));
    }
    catch (const CException&)
    {
        // A failed read ends the read.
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
    return int(static_cast<signed char>(m_buffer[std::size_t(m_position)]));
}

int ImportExport::Stream::GetChar()
{
    const int c = Peek();
    if (c == -1 && m_position >= m_filled)
        return -1;
    ++m_position;
    ++m_consumed;
    // An empty file reports nothing in between.
    if (m_length > 0)
    {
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

void ImportExport::Stream::NextToken()
{
    SkipWhitespace();
    m_token = CString();
    if (m_stopped)
        return;
    const int c = Peek();
    if (m_position >= m_filled)
    {
        m_stopped = true; // the end of the input
        return;
    }
    std::string token;
    if (IsDelimiter(c))
    {
        token += char(GetChar());
    }
    else if (c == '"')
    {
        token += char(GetChar());
        while (Peek() != '"' && m_position < m_filled)
            token += char(GetChar());
        if (m_position >= m_filled)
        {
            m_stopped = true; // a string open at the end of the input
            return;
        }
        token += char(GetChar());
    }
    else
    {
        while (IsWordChar(Peek()))
            token += char(GetChar());
        // A character that starts no token ends the read.
        if (token.empty())
            m_stopped = true;
    }
    m_token = CString(token.c_str());
}

CString ImportExport::Stream::Get()
{
    CString current = m_token;
    NextToken();
    return current;
}

CString ImportExport::Stream::ReadLine()
{
    std::string line = m_token.str();
    for (int c = Peek(); c != 13 && c != 10 && m_position < m_filled; c = Peek())
        line += char(GetChar());
    SkipWhitespace();
    Get();
    return CString(line.c_str());
}

bool ImportExport::Stream::Enter()
{
    if (++m_depth > kMaxDepth)
        m_stopped = true;
    return !m_stopped;
}
