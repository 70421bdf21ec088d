#pragma once
// The platform's byte string. Holds bytes (text is UTF-8); lengths and indices
// count bytes. Case operations touch ASCII letters only.

#include "framework/core/WinTypes.h"

#include <compare>
#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CString
{
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A null pointer gives an empty string. A value below 0x10000 is a string
    // resource id, as with the platform's MAKEINTRESOURCE.
    CString(const char* text);
    CString(const unsigned char* text) : CString(reinterpret_cast<const char*>(text)) {}
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    explicit CString(std::string_view text) : m_str(text) {}
    explicit CString(const std::string& text) : m_str(text) {}
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(const unsigned char* text) { return *this = reinterpret_cast<const char*>(text); }
    CString& operator=(char ch);

    // Size and access.
    int GetLength() const { return int(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // Out-of-range indices are reported as failed checks; GetAt then answers 0
    // and SetAt does nothing.
    char GetAt(int index) const;
    void SetAt(int index, char ch);
    template <std::integral I> char operator[](I index) const { return GetAt(int(index)); }
    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    const std::string& str() const { return m_str; }

    // Direct buffer access: the buffer holds at least minLength bytes plus a
    // terminating 0; ReleaseBuffer(-1) takes the length up to the first 0.
    char* GetBuffer(int minLength);
    char* GetBuffer() { return GetBuffer(0); }
    void ReleaseBuffer(int newLength = -1);
    char* GetBufferSetLength(int newLength);
    void FreeExtra() { m_str.shrink_to_fit(); }

    // Concatenation.
    CString& operator+=(const CString& s)
    {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(const char* text);
    CString& operator+=(char ch)
    {
        m_str += ch;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Comparison: byte order (bytes as unsigned values, as strcmp does).
    int Compare(const char* text) const;
    // Without case: ASCII letters compare as their lower-case forms.
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const { return Compare(text); }
    int CollateNoCase(const char* text) const { return CompareNoCase(text); }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend std::strong_ordering operator<=>(const CString& a, const CString& b)
    {
        return a.Compare(b.m_str.c_str()) <=> 0;
    }
    friend std::strong_ordering operator<=>(const CString& a, const char* b) { return a.Compare(b) <=> 0; }

    // Searching: indices, or -1 when not found. A start beyond the end finds nothing.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    // Extraction (counts are clamped to the string).
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;

    // Changes; each answers the new length or the number of changes.
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);

    CString& TrimLeft();
    CString& TrimLeft(char target);
    CString& TrimLeft(const char* targets);
    CString& TrimRight();
    CString& TrimRight(char target);
    CString& TrimRight(const char* targets);
    CString& Trim()
    {
        TrimRight();
        return TrimLeft();
    }
    CString& Trim(char target)
    {
        TrimRight(target);
        return TrimLeft(target);
    }
    CString& Trim(const char* targets)
    {
        TrimRight(targets);
        return TrimLeft(targets);
    }

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    // printf formatting (%s takes a const char*: pass (LPCTSTR)s or s.GetString()).
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Format(UINT formatId, ...);
    void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    // Loads the text of a string resource; an unknown id empties the string and answers FALSE.
    BOOL LoadString(UINT id);

private:
    std::string m_str;
};

template <> struct std::hash<CString>
{
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
