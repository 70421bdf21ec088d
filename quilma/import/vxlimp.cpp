/*
 * Cuts C++ declaration texts into their pieces (template arguments, parameters, bases, names) by
 * walking over the characters, without a parser. Whether a comma, a blank or a parenthesis counts
 * depends on what encloses it, so several scanners feed each character to a Nesting stack, while
 * others count "<" and ">" in a plain integer. ParameterTexts combines two of them:
 * ParameterListBounds finds the list and SplitTypeList cuts it up. A computed return type such as
 * "decltype(x)" has a parenthesis of its own, so CollapseComputedTypes has to run before the
 * parameter list is looked for. NextBaseClassText alone carries a position from call to call, in
 * the caller's cursor.
 */
#include "quilma/import/vxlimp.h"

#include <cstring>
#include <string>

bool IsIdentifierStart(char c)
{
    // A byte beyond ASCII is part of a letter in UTF-8.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

CString FileNameOf(const CString& path)
{
    // Without a "/" the whole path is the name; a path that ends in "/" gives an empty name.
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

namespace
{
bool IsBlankOrControl(char c)
{
    // The terminator is excluded so that a caller may step over one such character and still stand
    // within the string. The cast keeps UTF-8 bytes, negative where char is signed, from counting
    // as blanks.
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
    // A text too short for the prefix compares unequal, but an offset beyond the text's length
    // throws, so at may be at most text.size().
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}

std::string ToStd(const CString& text)
{
    return std::string(text.GetString(), size_t(text.GetLength()));
}
} // namespace

namespace
{
// The nesting of a type text read from left to right: template lists,
// parentheses (function types, pointers to members, defaults), brackets
// and braces. A ">" closes only a "<" (not "->", not a comparison inside
// parentheses); a closing parenthesis or bracket also ends the template
// lists left open inside it.
class Nesting
{
public:
    // Takes one character; true while it lies inside some list or group
    // (an opening character counts as inside, its closing one too).
    bool Take(char c)
    {
        switch (c)
        {
        case '<':
        case '(':
        case '[':
        case '{':
            m_open.push_back(c);
            return true;
        case '>':
            // Only a "<" on top of the stack is closed. In "(a->b)" the top is "(", so the ">"
            // changes nothing and still counts as inside.
            if (!m_open.empty() && m_open.back() == '<')
            {
                m_open.pop_back();
                return true;
            }
            return !m_open.empty();
        case ')':
            return Close('(');
        case ']':
            return Close('[');
        case '}':
            return Close('{');
        default:
            return !m_open.empty();
        }
    }
    bool AtTop() const { return m_open.empty(); }
    size_t Depth() const { return m_open.size(); }

private:
    bool Close(char opening)
    {
        // Erasing from the innermost matching opener to the end also discards what was left open
        // above it: for "(a<b)" the stack is "(<" at the ")", and both go. An unmatched closer
        // leaves the stack as it is.
        const size_t at = m_open.rfind(opening);
        if (at == std::string::npos)
            return !m_open.empty();
        m_open.erase(at);
        return true;
    }
    // The opening characters not yet closed, outermost first; used as a stack.
    std::string m_open;
};
} // namespace

std::vector<CString> SplitTypeList(const CString& list)
{
    std::vector<CString> out;
    const std::string s = ToStd(list);
    Nesting nesting;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        // The comma is tested before Take, at the depth that holds around it: in "A<B, C>, D" the
        // first comma lies inside "<" and only the second one splits.
        if (s[i] == ',' && nesting.AtTop())
        {
            out.emplace_back(s.substr(start, i - start));
            start = i + 1;
            continue;
        }
        nesting.Take(s[i]);
    }
    // The rest after the last comma is added even when empty, so an empty list gives one empty
    // part and never an empty vector.
    out.emplace_back(s.substr(start));
    return out;
}

bool IsFunctionTypeText(const CString& text)
{
    const std::string s = ToStd(text);
    Nesting nesting;
    for (char c : s)
    {
        if (c == '(' && nesting.AtTop())
            return true;
        nesting.Take(c);
    }
    return false;
}

namespace
{
// Where the symbol of an operator function's name ends, when "operator"
// starts a word at `at` ("operator <<", "operator()", "operator []"): its
// "<", "(" and "[" open no list. `at` itself otherwise, and after the word
// for a named operator ("operator new", "operator bool").
size_t AfterOperatorSymbol(const std::string& s, size_t at)
{
    static const char kWord[] = "operator";
    const size_t length = sizeof kWord - 1;
    // Both neighbours are checked, so "myoperator" and "operators" are ordinary words.
    if (!StartsWith(s, at, kWord) || (at > 0 && IsIdentifierChar(s[at - 1])) ||
        (at + length < s.size() && IsIdentifierChar(s[at + length])))
        return at;
    size_t i = at + length;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // The pair is the operator's symbol here: in "operator()(int)" the scan goes on at the second
    // "(", which opens the parameters.
    if (StartsWith(s, i, "()") || StartsWith(s, i, "[]"))
        return i + 2;
    const size_t symbol = i;
    // strchr also finds the terminator of its own string, so a zero character in the text must be
    // ruled out first.
    while (i < s.size() && s[i] != '\0' && std::strchr("+-*/%^&|~!=<>,", s[i]) != nullptr)
        ++i;
    // Without a symbol the blanks skipped above are given back, and the scan resumes right after
    // the word.
    return i > symbol ? i : at + length;
}
} // namespace

bool ParameterListBounds(const CString& declaration, int& open, int& close)
{
    const std::string s = ToStd(declaration);
    // The list opens at the first "(" outside template lists, after an
    // operator's symbol.
    Nesting nesting;
    size_t at = std::string::npos;
    for (size_t i = 0; i < s.size() && at == std::string::npos; ++i)
    {
        if (nesting.AtTop())
        {
            const size_t after = AfterOperatorSymbol(s, i);
            if (after != i)
            {
                // The loop's own increment then lands on the character after the symbol. For
                // "operator<(A)", after is 9, i becomes 8 and the next pass sees the "(" at 9;
                // without the jump the "<" would open a list and hide that "(".
                i = after - 1;
                continue;
            }
        }
        if (s[i] == '(' && nesting.AtTop())
            at = i;
        else
            nesting.Take(s[i]);
    }
    if (at == std::string::npos)
        return false;
    // It ends at its own ")" (or with the text).
    Nesting inside;
    // An unclosed list ends at the text's length, so the caller's length of close - open - 1 still
    // covers the whole rest.
    size_t end = s.size();
    // A fresh Nesting starts behind the "(", so the list's own ")" is the one met at top level. In
    // "f(void (*)(int), B)" the inner pairs open and close on that stack and the last ")" ends the
    // list.
    for (size_t i = at + 1; i < s.size(); ++i)
    {
        if (s[i] == ')' && inside.AtTop())
        {
            end = i;
            break;
        }
        inside.Take(s[i]);
    }
    // The offsets are written only on success; on false the caller's values stay untouched.
    open = int(at);
    close = int(end);
    return true;
}

std::vector<CString> ParameterTexts(const CString& declaration)
{
    std::vector<CString> out;
    int open = 0;
    int close = 0;
    if (!ParameterListBounds(declaration, open, close))
        return out;
    // An empty list still yields one empty part here, which the test for a type word below leaves
    // out, so "f()" gives no parameters.
    for (const CString& part : SplitTypeList(declaration.Mid(open + 1, close - open - 1)))
    {
        const std::string p = ToStd(part);
        size_t first = 0;
        while (first < p.size() && static_cast<unsigned char>(p[first]) < 33)
            ++first;
        size_t last = p.size();
        while (last > first && static_cast<unsigned char>(p[last - 1]) < 33)
            --last;
        // No type word: an ellipsis, or nothing.
        if (first == last || !(IsIdentifierStart(p[first]) || p[first] == ':'))
            continue;
        out.emplace_back(p.substr(first, last - first));
    }
    return out;
}

CString StripTypePrefix(const CString& text)
{
    // The trailing blank belongs to each prefix, so "constant" does not lose its "const".
    static const char* const kPrefixes[] = {"static ", "const ", "volatile ", "virtual ",
                                            "struct ", "union ",  "class ",    "enum "};
    const std::string s = ToStd(text);
    size_t at = 0;
    // Starts over after every hit, so the words may come in any order and number: "static const
    // struct A *p" moves at to 7, 13 and 20, and the result is "A".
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
    // Blanks inside a template list do not end the type: "const A<B, C> *p" gives "A<B, C>".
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
    // The first list outside parentheses, up to its own ">".
    Nesting nesting;
    bool listed = false;
    for (size_t i = 0; i < s.size() && !listed; ++i)
    {
        // Read before Take, because Take pushes the "<" and the list would then no longer seem to
        // start at the top.
        const bool top = nesting.AtTop();
        nesting.Take(s[i]);
        if (s[i] != '<' || !top)
            continue;
        listed = true;
        // The same nesting goes on, with this "<" at the bottom of its stack. Only the matching
        // ">" can empty it, since a ")" or "]" erases no further down than its own opener.
        for (size_t j = i + 1; j < s.size(); ++j)
        {
            nesting.Take(s[j]);
            if (nesting.AtTop())
                return CString(s.substr(i + 1, j - i - 1));
        }
    }
    // Lists only inside parentheses (a function type's): none of its own.
    if (!listed && s.find('<') != std::string::npos)
        return CString();
    // Unclosed: as far as the last ">".
    const size_t open = s.find('<');
    // "A<B<C>" never closes its first list: open is 1, close is 5, and the text between them is
    // "B<C".
    const size_t close = s.rfind('>');
    if (close == std::string::npos)
        return CString();
    const size_t first = open == std::string::npos ? 0 : open + 1;
    // A ">" that comes before the first "<", as in "a->b<c", would make the length below negative.
    if (close < first)
        return CString();
    return CString(s.substr(first, close - first));
}

bool NextBaseClassText(const char*& cursor, int& length)
{
    static const char* const kWords[] = {"virtual ", "private ", "protected ", "public "};
    length = 0;
    if (cursor == nullptr)
        return false;
    // Each call first runs to the next separator outside template lists. In "class D : public A<B,
    // C>, E" the first call stops at ":" and leaves the cursor on "A", the second runs over "A<B,
    // C>" to its comma and finds "E", and the third meets the end and returns false.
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
            // Both colons are passed at once; otherwise the second would be taken for the ":"
            // before the bases.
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
    // The cursor stays at the start of this base, not behind it, so that the next call still finds
    // the comma that follows.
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
    // The base ends at a blank, so the comma that separates it from the next one is still attached
    // and is cut off here.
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
    // Rows run once, in table order, each on the result of the rows before it, so reordering them
    // changes results. "short signed int" becomes "short int" by the row "signed int", then
    // "short" by a later one.
    for (const auto& row : kRows)
    {
        const size_t n = std::strlen(row[0]);
        // A hit inside a longer word is passed over and the search goes on one character later:
        // "signed long" is found within "unsigned long" but must not match there. The first
        // whole-word hit is the one replaced.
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
    // The first word counts as the type whatever it is, so a leading "const" would make the real
    // type come out as the name.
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
        // The list is skipped to its own ">", so "A<B, C> x" gives "x" and not "B". A list that
        // never closes leaves no name.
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
    // The name; a class before "::" is that of a pointer to a member ("R (C::*pm)(A)").
    for (;;)
    {
        while (i < s.size() && !IsIdentifierChar(s[i]))
        {
            if (s[i] == '=' || s[i] == '[')
                return CString();
            ++i;
        }
        const size_t start = i;
        while (i < s.size() && IsIdentifierChar(s[i]))
            ++i;
        // In "R (C::*pm)(A)" the word "C" is followed by "::", so the next round skips "::*" and
        // returns "pm".
        if (i + 1 < s.size() && s[i] == ':' && s[i + 1] == ':')
            continue;
        return CString(s.substr(start, i - start));
    }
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
    // Comparing i + 1 with the size keeps the look at s[i + 1] inside the text and, unlike size()
    // - 1, does not wrap around for an empty one.
    for (size_t i = 0; i + 1 < s.size(); ++i)
    {
        if (s[i] == '<')
            ++depth;
        else if (s[i] == '>')
            --depth;
        else if (depth == 0 && s[i] == ':' && s[i + 1] == ':')
        {
            // For "::A::B<C::D>" start becomes 2 and then 5; the "::" at depth 1 is ignored, which
            // leaves "B<C::D>".
            start = i + 2;
            ++i;
        }
    }
    return CString(s.substr(start));
}

CString CollapseComputedTypes(const CString& text)
{
    static const char* const kKeywords[] = {"decltype", "__typeof__", "__typeof", "typeof"};
    const std::string s = ToStd(text);
    std::string out;
    size_t i = 0;
    while (i < s.size())
    {
        const char* keyword = nullptr;
        // A keyword must be a whole word, so "mytypeof" is copied unchanged. When one ends the
        // text, the index after it equals the size, where std::string yields a zero character.
        if (i == 0 || !IsIdentifierChar(s[i - 1]))
            for (const char* word : kKeywords)
                if (StartsWith(s, i, word) && !IsIdentifierChar(s[i + std::strlen(word)]))
                {
                    keyword = word;
                    break;
                }
        if (keyword == nullptr)
        {
            out += s[i++];
            continue;
        }
        out += keyword;
        i += std::strlen(keyword);
        size_t open = i;
        while (open < s.size() && s[open] == ' ')
            ++open;
        // Without a group only the keyword has been consumed, and the blanks after it are copied
        // by the next rounds.
        if (open >= s.size() || s[open] != '(')
            continue;
        // Counting finds the group's own ")": "decltype(a(b)) f(int)" becomes "decltype f(int)".
        int depth = 0;
        size_t close = open;
        for (; close < s.size(); ++close)
        {
            if (s[close] == '(')
                ++depth;
            else if (s[close] == ')' && --depth == 0)
                break;
        }
        // An unclosed group runs to the end of the text.
        i = close < s.size() ? close + 1 : s.size();
    }
    return CString(out);
}
