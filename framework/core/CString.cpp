/*
 * Implements CString on top of a std::string, m_str, that the methods read and change directly.
 * Positions and counts are int, searches answer -1 for no match, and the extracting and editing
 * methods clamp their arguments to the text instead of failing. Null text is treated as empty.
 * Formatting passes through FormatToString, which builds the whole result before the string is
 * touched, and resource text comes in through LoadString. Case changes and default trimming work
 * on ASCII characters, whatever the locale.
 */
#include "framework/core/CString.h"

#include "framework/core/Assert.h"
#include "framework/core/StringTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{

// Small integers can travel in a pointer, as with the platform's MAKEINTRESOURCE: a pointer value
// of 101 means string 101. Null is excluded and means no text.
bool IsResourceId(const char* text)
{
    return text != nullptr && reinterpret_cast<std::uintptr_t>(text) < 0x10000;
}

// Bytes outside A to Z come back unchanged, including those of 0x80 and above.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
// The characters the platform trims by default (isspace in the C locale).
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string FormatToString(const char* format, va_list args)
{
    if (format == nullptr)
        return {};
    va_list copy;
    // Formatting uses up a va_list, and the arguments are needed twice: once to measure and once
    // to write.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "invalid format");
        return {};
    }
    std::string out(std::size_t(n), '\0');
    // n leaves out the terminating 0, so the size passed is one more. Formatting 42 with "%d"
    // gives n = 2, and the call writes two digits and then a 0 over the string's own terminator.
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

} // namespace

CString::CString(const char* text)
{
    // If the resource is not found, LoadString leaves the string empty.
    if (IsResourceId(text))
        LoadString(UINT(reinterpret_cast<std::uintptr_t>(text)));
    else if (text != nullptr)
        m_str = text;
}

CString::CString(const char* text, int length)
{
    // Takes exactly length bytes, 0 bytes included, so the caller must supply that many. Resource
    // ids are not recognised here.
    if (text != nullptr && length > 0)
        m_str.assign(text, std::size_t(length));
}

CString::CString(char ch, int repeat)
{
    if (repeat > 0)
        m_str.assign(std::size_t(repeat), ch);
}

// Unlike the constructor, assignment does not look for a resource id: the pointer must be null or
// real text.
CString& CString::operator=(const char* text)
{
    if (text == nullptr)
        m_str.clear();
    else
        m_str = text; // std::string copes with text pointing into itself
    return *this;
}

CString& CString::operator=(char ch)
{
    m_str.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "index within the string");
        return 0;
    }
    return m_str[std::size_t(index)];
}

void CString::SetAt(int index, char ch)
{
    if (index < 0 || index >= GetLength())
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "index within the string");
        return;
    }
    m_str[std::size_t(index)] = ch;
}

char* CString::GetBuffer(int minLength)
{
    // Grows with 0 bytes but does not shrink. The text then counts as at least minLength long
    // until ReleaseBuffer sets the real length, and the pointer may go stale once the string
    // changes size.
    if (minLength > GetLength())
        m_str.resize(std::size_t(minLength));
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first 0 byte: after GetBuffer(260) and writing "abc", the
    // length becomes 3.
    if (newLength < 0)
        newLength = int(strnlen(m_str.c_str(), m_str.size()));
    if (newLength > GetLength())
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "length within the buffer");
        newLength = GetLength();
    }
    m_str.resize(std::size_t(newLength));
}

char* CString::GetBufferSetLength(int newLength)
{
    // Sets the length exactly, cutting or padding with 0 bytes; a negative length counts as 0.
    m_str.resize(std::size_t(std::max(newLength, 0)));
    return m_str.data();
}

CString& CString::operator+=(const char* text)
{
    if (text != nullptr)
        m_str += text;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    // Appending the std::string keeps any 0 bytes in b; the overload taking const char* stops at
    // the first one.
    r.m_str += b.m_str;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    // Built by the constructor, so a null a counts as empty and a resource id is loaded.
    CString r(a);
    r.m_str += b.m_str;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r.m_str += b;
    return r;
}

CString operator+(char a, const CString& b)
{
    CString r(a);
    r.m_str += b.m_str;
    return r;
}

int CString::Compare(const char* text) const
{
    // strcmp promises only a sign, so the result is brought to -1, 0 or 1. Text after a 0 byte is
    // not compared.
    const int c = std::strcmp(m_str.c_str(), text ? text : "");
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* text) const
{
    // Unsigned bytes make characters of 0x80 and above sort after ASCII instead of before it.
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(text ? text : "");
    for (;; ++a, ++b)
    {
        const unsigned char ca = static_cast<unsigned char>(LowerAscii(char(*a)));
        const unsigned char cb = static_cast<unsigned char>(LowerAscii(char(*b)));
        // Also ends the loop when one text is shorter: its 0 differs from the other's character
        // and ranks lower, so "ab" comes before "ABC" with -1.
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t pos = m_str.find(ch, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::Find(const char* sub, int start) const
{
    // start may equal the length, unlike in the search for one character, so an empty sub is found
    // at the end: Find("", 3) on "abc" gives 3.
    if (sub == nullptr || start < 0 || start > GetLength())
        return -1;
    // Like strstr, the search ends at the first 0 byte.
    const std::size_t limit = strnlen(m_str.c_str(), m_str.size());
    const std::size_t pos = std::string_view(m_str.c_str(), limit).find(sub, std::size_t(start));
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::ReverseFind(char ch) const
{
    const std::size_t pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : int(pos);
}

int CString::FindOneOf(const char* set) const
{
    if (set == nullptr || *set == 0)
        return -1;
    const std::size_t pos = m_str.find_first_of(set);
    return pos == std::string::npos ? -1 : int(pos);
}

CString CString::Left(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.c_str(), count);
}

CString CString::Mid(int first) const
{
    // Passes more than can remain; the other overload cuts the count to what follows first.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // first must be clamped before count, since GetLength() - first would otherwise go negative
    // and give clamp an invalid range. Mid(3, 10) on "hello" becomes first 3, count 2 and gives
    // "lo".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_str.c_str() + first, count);
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return CString(m_str.c_str() + (GetLength() - count), count);
}

CString CString::SpanIncluding(const char* set) const
{
    if (set == nullptr || *set == 0)
        return CString();
    // The first character outside the set ends the span: "12ab" with the set "0123456789" gives n
    // = 2 and "12". With none outside, the whole string is returned.
    const std::size_t n = m_str.find_first_not_of(set);
    return Left(n == std::string::npos ? GetLength() : int(n));
}

CString CString::SpanExcluding(const char* set) const
{
    // With nothing to exclude the whole string is the span, whereas SpanIncluding returns an empty
    // one.
    if (set == nullptr || *set == 0)
        return *this;
    const std::size_t n = m_str.find_first_of(set);
    return Left(n == std::string::npos ? GetLength() : int(n));
}

int CString::Insert(int index, char ch)
{
    index = std::clamp(index, 0, GetLength());
    m_str.insert(std::size_t(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* text)
{
    index = std::clamp(index, 0, GetLength());
    // The temporary copy keeps the result right when text points into this string.
    if (text != nullptr)
        m_str.insert(std::size_t(index), std::string(text));
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index moves to 0 without shortening count: Delete(-2, 3) on "abcdef" removes
    // "abc".
    index = std::max(index, 0);
    if (count > 0 && index < GetLength())
        m_str.erase(std::size_t(index), std::size_t(std::min(count, GetLength() - index)));
    return GetLength();
}

int CString::Replace(char oldCh, char newCh)
{
    int n = 0;
    // Replacing a character by itself counts as no replacements, even if it occurs.
    if (oldCh == newCh)
        return 0;
    for (char& c : m_str)
    {
        if (c == oldCh)
        {
            c = newCh;
            ++n;
        }
    }
    return n;
}

int CString::Replace(const char* oldText, const char* newText)
{
    if (oldText == nullptr || *oldText == 0)
        return 0;
    const std::string from(oldText);
    const std::string to(newText ? newText : "");
    std::string out;
    int n = 0;
    std::size_t pos = 0;
    for (;;)
    {
        const std::size_t hit = m_str.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_str, pos, hit - pos);
        out += to;
        // The search goes on after the match in the old text, so inserted text is not searched
        // again and matches do not overlap. Replacing "aa" by "b" in "aaa" gives "ba" and returns
        // 1.
        pos = hit + from.size();
        ++n;
    }
    // Without a match the string is left untouched; otherwise the part after the last match is
    // still to be copied.
    if (n > 0)
    {
        out.append(m_str, pos, std::string::npos);
        m_str = std::move(out);
    }
    return n;
}

int CString::Remove(char ch)
{
    const std::size_t before = m_str.size();
    // remove moves the kept characters forward and erase cuts off the leftover tail; the change in
    // size is the number removed.
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return int(before - m_str.size());
}

CString& CString::TrimLeft()
{
    std::size_t i = 0;
    while (i < m_str.size() && IsSpace(m_str[i]))
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(char target)
{
    std::size_t i = 0;
    while (i < m_str.size() && m_str[i] == target)
        ++i;
    m_str.erase(0, i);
    return *this;
}

CString& CString::TrimLeft(const char* targets)
{
    if (targets == nullptr || *targets == 0)
        return *this;
    const std::size_t i = m_str.find_first_not_of(targets);
    // When the string consists only of target characters, all of it goes.
    m_str.erase(0, i == std::string::npos ? m_str.size() : i);
    return *this;
}

CString& CString::TrimRight()
{
    std::size_t n = m_str.size();
    while (n > 0 && IsSpace(m_str[n - 1]))
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(char target)
{
    std::size_t n = m_str.size();
    while (n > 0 && m_str[n - 1] == target)
        --n;
    m_str.resize(n);
    return *this;
}

CString& CString::TrimRight(const char* targets)
{
    if (targets == nullptr || *targets == 0)
        return *this;
    const std::size_t i = m_str.find_last_not_of(targets);
    // i is the last character to keep, so the new length is i + 1: trimming blanks from "ab  "
    // finds i = 1 and leaves 2 characters.
    m_str.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}

CString& CString::MakeUpper()
{
    for (char& c : m_str)
        c = UpperAscii(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char& c : m_str)
        c = LowerAscii(c);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::Format(UINT formatId, ...)
{
    CString format;
    // If no string has this id, format stays empty and so does the result.
    format.LoadString(formatId);
    va_list args;
    va_start(args, formatId);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    FormatV(format.GetString(), args);
#pragma GCC diagnostic pop
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    // Formatted into a new string first: the arguments may point into this one.
    m_str = FormatToString(format, args);
}

void CString::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppendFormatV(format, args);
    va_end(args);
}

void CString::AppendFormatV(const char* format, va_list args)
{
    // The addition is complete before it is appended, so an argument may point into this string. A
    // format that fails adds nothing.
    m_str += FormatToString(format, args);
}

BOOL CString::LoadString(UINT id)
{
    std::string text;
    // A failed lookup also discards the old text, so callers must not expect it to survive a
    // FALSE.
    if (!AfxLookupStringResource(id, text))
    {
        m_str.clear();
        return FALSE;
    }
    m_str = std::move(text);
    return TRUE;
}
