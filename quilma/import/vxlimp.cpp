#include "quilma/import/vxlimp.h"

#include <cstring>
#include <string>

bool IsIdentifierStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

CString FileNameOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

namespace
{
bool IsBlankOrControl(char c)
{
    return c != '\0' && static_cast<unsigned char>(c) < 33;
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || (c >= '0' && c <= '9');
}

// The characters that continue a word for the replacements of a type name.
bool IsWordChar(char c)
{
    return IsIdentifierChar(c) || c == '~';
}

bool StartsWith(const std::string& text, size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

std::string ToStd(const CString& text)
{
    return std::string(text.GetString(), size_t(text.GetLength()));
}
} // namespace

CString StripTypePrefix(const CString& text)
{
    static const char* const kPrefixes[] = {"static ", "const ", "volatile ", "virtual ",
                                            "struct ", "union ",  "class ",    "enum "};
    const std::string s = ToStd(text);
    size_t at = 0;
    for (bool again = true; again;)
    {
        again = false;
        for (const char* prefix : kPrefixes)
        {
            if (StartsWith(s, at, prefix))
            {
                at += std::strlen(prefix);
                again = true;
                break;
            }
        }
    }
    int depth = 0;
    for (size_t i = at; i < s.size(); ++i)
    {
        if (s[i] == '<')
            ++depth;
        else if (s[i] == '>')
            --depth;
        else if (s[i] == ' ' && depth == 0)
            return CString(s.substr(at, i - at));
    }
    return CString();
}

CString GetTemplateArguments(const CString& text)
{
    const std::string s = ToStd(text);
    const size_t open = s.find('<');
    const size_t close = s.rfind('>');
    if (close == std::string::npos)
        return CString();
    const size_t first = open == std::string::npos ? 0 : open + 1;
    if (close < first)
        return CString();
    return CString(s.substr(first, close - first));
}

bool NextParameterText(const char*& cursor, int& length)
{
    length = 0;
    if (cursor == nullptr)
        return false;
    const char* p = cursor;
    do
    {
        int depth = 0;
        while (*p != '\0' && !((*p == '(' || *p == ',') && depth <= 0))
        {
            if (*p == '<')
                ++depth;
            else if (*p == '>')
                --depth;
            ++p;
        }
        if (*p == '\0')
            return false;
        ++p;
        if (IsBlankOrControl(*p))
            ++p;
    } while (!IsIdentifierStart(*p));
    cursor = p;
    int depth = 0;
    const char* end = p;
    while (*end != '\0' && !((*end == ')' || *end == ',') && depth <= 0))
    {
        if (*end == '<')
            ++depth;
        else if (*end == '>')
            --depth;
        ++end;
    }
    length = int(end - p);
    if (length > 0 && static_cast<unsigned char>(p[length - 1]) < 33)
        --length;
    return length > 0;
}

bool NextBaseClassText(const char*& cursor, int& length)
{
    static const char* const kWords[] = {"virtual ", "private ", "protected ", "public "};
    length = 0;
    if (cursor == nullptr)
        return false;
    const char* p = cursor;
    int depth = 0;
    for (;;)
    {
        if (*p == '\0')
            return false;
        if (*p == '<')
            ++depth;
        else if (*p == '>')
            --depth;
        else if (*p == ':' && p[1] == ':')
        {
            p += 2; // a qualifier, no separator
            continue;
        }
        else if ((*p == ':' || *p == ',') && depth <= 0)
            break;
        ++p;
    }
    ++p;
    if (IsBlankOrControl(*p))
        ++p;
    for (bool again = true; again;)
    {
        again = false;
        for (const char* word : kWords)
        {
            const size_t n = std::strlen(word);
            if (std::strncmp(p, word, n) == 0)
            {
                p += n;
                again = true;
                break;
            }
        }
    }
    cursor = p;
    depth = 0;
    const char* end = p;
    while (*end != '\0' && !(static_cast<unsigned char>(*end) < 33 && depth <= 0))
    {
        if (*end == '<')
            ++depth;
        else if (*end == '>')
            --depth;
        ++end;
    }
    length = int(end - p);
    if (length > 0 && p[length - 1] == ',')
        --length;
    return length > 0;
}

void NormalizeTypeName(CString& text)
{
    static const char* const kRows[][2] = {
        {"long signed int", "long"},   {"long int signed", "long"},   {"int signed long", "long"},
        {"int long signed", "long"},   {"signed int long", "long"},   {"signed long int", "long"},
        {"long signed", "long"},       {"signed long", "long"},       {"long unsigned", "unsigned"},
        {"unsigned long", "unsigned"}, {"long unsigned int", "long"}, {"long int unsigned", "long"},
        {"int unsigned long", "long"}, {"int long unsigned", "long"}, {"unsigned int long", "long"},
        {"unsigned long int", "long"}, {"signed int", "int"},         {"int signed", "int"},
        {"unsigned int", "unsigned"},  {"int unsigned", "unsigned"},  {"long int", "long"},
        {"int long", "long"},          {"short signed int", "short"}, {"short int signed", "short"},
        {"int signed short", "short"}, {"int short signed", "short"}, {"signed short int", "short"},
        {"signed int short", "short"}, {"unsigned short", "short"},   {"short unsigned", "short"},
        {"signed short", "short"},     {"short signed", "short"},     {"short int", "short"},
        {"int short", "short"},        {"char unsigned", "char"},     {"unsigned char", "char"},
        {"char signed", "char"},       {"signed char", "char"},       {"const", " "},
        {"class", " "},                {"struct", " "},               {"enum", " "},
        {"union", " "}};
    std::string s = ToStd(text);
    for (const auto& row : kRows)
    {
        const size_t n = std::strlen(row[0]);
        for (size_t at = s.find(row[0]); at != std::string::npos; at = s.find(row[0], at + 1))
        {
            const bool wordBefore = at > 0 && IsWordChar(s[at - 1]);
            const bool wordAfter = at + n < s.size() && IsWordChar(s[at + n]);
            if (!wordBefore && !wordAfter)
            {
                s.replace(at, n, row[1]);
                break;
            }
        }
    }
    text = CString(s);
}

CString ExtractParameterName(const CString& text)
{
    const std::string s = ToStd(text);
    size_t i = 0;
    // The type word, with its qualified parts.
    while (i < s.size() && !IsIdentifierChar(s[i]))
    {
        if (s[i] == '=' || s[i] == '[')
            return CString();
        ++i;
    }
    for (;;)
    {
        while (i < s.size() && IsIdentifierChar(s[i]))
            ++i;
        if (i + 1 < s.size() && s[i] == ':' && s[i + 1] == ':')
        {
            i += 2;
            continue;
        }
        break;
    }
    // Its template list.
    size_t j = i;
    while (j < s.size() && s[j] == ' ')
        ++j;
    if (j < s.size() && s[j] == '<')
    {
        int depth = 0;
        for (; j < s.size(); ++j)
        {
            if (s[j] == '<')
                ++depth;
            else if (s[j] == '>' && --depth == 0)
                break;
        }
        if (j >= s.size())
            return CString();
        i = j + 1;
    }
    // The name.
    while (i < s.size() && !IsIdentifierChar(s[i]))
    {
        if (s[i] == '=' || s[i] == '[')
            return CString();
        ++i;
    }
    const size_t start = i;
    while (i < s.size() && IsIdentifierChar(s[i]))
        ++i;
    return CString(s.substr(start, i - start));
}

CString TrimTypeText(const CString& text)
{
    const std::string s = ToStd(text);
    const char* const kTrim = " \t\r\n*&";
    const size_t first = s.find_first_not_of(kTrim);
    if (first == std::string::npos)
        return CString();
    const size_t last = s.find_last_not_of(kTrim);
    return CString(s.substr(first, last - first + 1));
}

CString LastNameComponent(const CString& text)
{
    const std::string s = ToStd(text);
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i)
    {
        if (s[i] == '<')
            ++depth;
        else if (s[i] == '>')
            --depth;
        else if (depth == 0 && s[i] == ':' && s[i + 1] == ':')
        {
            start = i + 2;
            ++i;
        }
    }
    return CString(s.substr(start));
}
