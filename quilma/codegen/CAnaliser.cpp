/*
 * Splits lines into words and edits text files held in memory as bytes. An edit first brings its
 * positions into the file's range, then takes the file's first line end, changes a copy of the
 * bytes and assigns it back. The word splitter fills one shared list, so each Tokenize call
 * replaces the words of the one before. The first error recorded is kept for the user's message.
 */
#include "quilma/codegen/CAnaliser.h"

#include <algorithm>
#include <string>

namespace
{
// Appends the file's line end when the bytes from position on are a line
// without one: every line written back by an edit ends in a line end.
void EndTail(CString& file, int position, const CString& lineEnd)
{
    const std::string& bytes = file.str();
    // With the edit point at the end of the file there is no tail and nothing is added; the same
    // test keeps back() off an empty string.
    if (position < int(bytes.size()) && bytes.back() != '\n')
        file += lineEnd;
}

CString WithLineEnds(const CString& text, const CString& lineEnd)
{
    // Text with "\r\n" is passed through as it is here; line ends are not reduced to "\n".
    if (lineEnd == "\n")
        return text;
    std::string out;
    const std::string& in = text.str();
    out.reserve(in.size() + in.size() / 16);
    for (std::size_t i = 0; i < in.size(); ++i)
    {
        // A "\n" that already follows a "\r" is copied as it is, or "\r\n" would grow to "\r\r\n".
        if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r'))
            out += lineEnd.str();
        else
            out += in[i];
    }
    return CString(out);
}

int Clamp(const CString& file, int position)
{
    // The length itself is allowed: it is the position for appending.
    return std::clamp(position, 0, file.GetLength());
}
} // namespace

CAnaliser::CAnaliser(const CString& folder, const CString& fileName)
    : m_separators(DefaultSeparators), m_fileName(fileName), m_folder(folder)
{
}

CAnaliser::~CAnaliser() = default;

// Walks the line once, collecting a word until a separator ends it. With the default set,
// DEFPUSHBUTTON "&OK, go",IDOK gives three words: DEFPUSHBUTTON, then OK, go without its quotes
// and "&", then IDOK.
void CAnaliser::Tokenize(const CString& line)
{
    m_words.RemoveAll();
    const std::string& separators = m_separators.str();
    std::string word;
    bool inQuotes = false;
    for (const char c : line.str())
    {
        if (separators.find(c) == std::string::npos)
        {
            if (c != '&')
                word += c;
            continue;
        }
        if (c == '"')
        {
            inQuotes = !inQuotes;
            // An opening quote ends the word before it, as a closing one ends the quoted word.
            if (inQuotes && !word.empty())
            {
                m_words.Add(CString(word));
                word.clear();
            }
        }
        if (inQuotes)
        {
            if (c != '"' && c != '&')
                word += c;
        }
        else if (c == '"' || !word.empty())
        {
            // A closing quote adds its word even when empty, so "" keeps its place in the list,
            // while a run of other separators adds nothing.
            m_words.Add(CString(word));
            word.clear();
        }
    }
    // The last word has no separator after it; text after an unclosed quote is also added here.
    if (!word.empty())
        m_words.Add(CString(word));
}

void CAnaliser::TokenizeWith(const CString& line, const CString& separators)
{
    m_separators = separators;
    Tokenize(line);
    // Goes back to the default set, not to whatever set was in force before the call.
    m_separators = DefaultSeparators;
}

CString CAnaliser::GetWord(int index) const
{
    if (index < 0 || index >= m_words.GetSize())
        return CString();
    return m_words.GetAt(index);
}

BOOL CAnaliser::IsIdentifierChar(char ch)
{
    // "~" counts, so a destructor's name is read as one word.
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
           ch == '~';
}

CString CAnaliser::LineEndOf(const CString& file)
{
    const std::string& bytes = file.str();
    const std::size_t end = bytes.find('\n');
    if (end != std::string::npos && end > 0 && bytes[end - 1] == '\r')
        return CString("\r\n");
    return CString("\n");
}

// In "ab\r\ncd", position 0 finds "\n" at 3, sets next to 4 and returns "ab"; position 4 sets next
// to 6, the length. Next is past position until the end is reached, so loops that step by it
// finish.
CString CAnaliser::ReadLine(const CString& file, int position, int& next)
{
    const std::string& bytes = file.str();
    const std::size_t start = std::size_t(Clamp(file, position));
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos)
    {
        next = int(bytes.size());
        end = bytes.size();
    }
    else
        next = int(end + 1);
    std::size_t length = end - start;
    // A "\r" is dropped just before a "\n"; one that ends the file stays part of the line.
    if (end < bytes.size() && length > 0 && bytes[end - 1] == '\r')
        --length;
    return CString(std::string_view(bytes).substr(start, length));
}

void CAnaliser::InsertText(CString& file, int position, const CString& text)
{
    position = Clamp(file, position);
    const CString lineEnd = LineEndOf(file);
    const CString inserted = WithLineEnds(text, lineEnd);
    std::string bytes = file.str();
    bytes.insert(std::size_t(position), inserted.str());
    file = CString(bytes);
    // Uses the length of the converted text, which is longer than the given text when "\n" became
    // "\r\n".
    EndTail(file, position + inserted.GetLength(), lineEnd);
}

void CAnaliser::RemoveLine(CString& file, int position)
{
    position = Clamp(file, position);
    int next = 0;
    ReadLine(file, position, next);
    // Read before the erase, since the line taken out may hold the file's first or sole line end.
    // From a position inside a line, just the rest of that line goes.
    const CString lineEnd = LineEndOf(file);
    std::string bytes = file.str();
    bytes.erase(std::size_t(position), std::size_t(next - position));
    file = CString(bytes);
    EndTail(file, position, lineEnd);
}

void CAnaliser::CutRange(CString& file, int start, int end)
{
    start = Clamp(file, start);
    end = Clamp(file, end);
    // A range given backwards cuts nothing (it would copy the tail twice).
    if (end < start)
        return;
    const CString lineEnd = LineEndOf(file);
    std::string bytes = file.str();
    bytes.erase(std::size_t(start), std::size_t(end - start));
    file = CString(bytes);
    EndTail(file, start, lineEnd);
}

void CAnaliser::Splice(CString& file, int start, int end, const CString& text)
{
    start = Clamp(file, start);
    // A range given backwards becomes an empty one at start, so the text is still inserted, unlike
    // in CutRange, which does nothing.
    end = std::max(start, Clamp(file, end));
    std::string bytes = file.str();
    bytes.replace(std::size_t(start), std::size_t(end - start), WithLineEnds(text, LineEndOf(file)).str());
    file = CString(bytes);
}

int CAnaliser::FindLine(const CString& file, const CString& text, int from, BOOL lineStart)
{
    // An empty file or a start outside the text counts as not found.
    if (from < 0 || from >= file.GetLength())
        return 0;
    int position = from;
    while (position < file.GetLength())
    {
        int next = 0;
        CString line = ReadLine(file, position, next);
        line.Trim();
        if (line == text)
            return lineStart ? next - line.GetLength() : next;
        position = next;
    }
    return 0;
}

void CAnaliser::SetError(int line, const CString& expected)
{
    if (m_errorLine > 0)
        return;
    // Zero means no error, so the stored line is at least 1.
    m_errorLine = std::max(line, 1);
    m_errorExpected = expected;
}

CString CAnaliser::DescribeError() const
{
    if (m_errorLine == 0)
        return CString();
    return m_fileName + ", line " + CString(std::to_string(m_errorLine)) + ": expected " + m_errorExpected + ".";
}

std::vector<CString> SplitWords(const CString& line, const CString& separators)
{
    // The braces make this an object; with parentheses it would declare a function. A splitter of
    // its own also leaves the words of the calling analyser alone.
    CAnaliser splitter{CString(), CString()};
    splitter.TokenizeWith(line, separators);
    const CStringArray& found = splitter.GetWords();
    return std::vector<CString>(found.GetData(), found.GetData() + found.GetSize());
}
