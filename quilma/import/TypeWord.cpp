/*
 * Sorts a type word into a standard type of the model, a possible class name or nothing usable.
 * ClassifyTypeWord strips the word to the type behind it, refuses words that name no type, tries
 * the import's built-in mapping and then the library typedefs, and accepts what is left as a class
 * only if it is formed like a name. The order matters, because typedefs and keywords are formed
 * like class names too. MapStandardTypeWord follows the same path and changes its argument only
 * for a standard type.
 */
#include "quilma/import/TypeWord.h"

#include "quilma/import/CMapCppToUml.h"
#include "quilma/import/vxlimp.h"

#include <cstring>
#include <string>

namespace
{
bool IsIdentifier(const std::string& s)
{
    if (s.empty() || !IsIdentifierStart(s[0]))
        return false;
    for (char c : s)
    {
        if (!IsIdentifierStart(c) && !(c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

// A text shorter than the prefix compares unequal, so it needs no length test.
bool BeginsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The typedefs of the C and C++ standard libraries, and the compilers' own
// spellings, of the built-in types.
const char* StandardTypedef(const std::string& s)
{
    struct Row
    {
        const char* cpp;
        const char* uml;
    };
    static const Row kRows[] = {
        {"size_t", "Integer"},    {"ssize_t", "Integer"},  {"ptrdiff_t", "Integer"}, {"intptr_t", "Integer"},
        {"uintptr_t", "Integer"}, {"intmax_t", "Integer"}, {"uintmax_t", "Integer"}, {"off_t", "Integer"},
        {"__int8", "Integer"},    {"__int16", "Integer"},  {"__int32", "Integer"},   {"__int64", "Integer"},
        {"__int128", "Integer"},  {"char8_t", "Char"},     {"char16_t", "Char"},     {"char32_t", "Char"},
        {"wint_t", "Char"},       {"float_t", "Real"},     {"double_t", "Real"},     {"_Bool", "Boolean"},
    };
    // Exact matches come first; these names do not fit the pattern taken apart below.
    for (const Row& row : kRows)
    {
        if (s == row.cpp)
            return row.uml;
    }
    // The fixed-width family: [u]int[_least|_fast]{8,16,32,64}_t.
    std::string rest = s;
    // "uint_fast16_t" loses "u", "int" and "_fast" in turn and leaves "16_t". Plain "int" leaves
    // nothing, matches no width and gives null.
    if (BeginsWith(rest, "u"))
        rest.erase(0, 1);
    if (!BeginsWith(rest, "int"))
        return nullptr;
    rest.erase(0, 3);
    if (BeginsWith(rest, "_least"))
        rest.erase(0, 6);
    else if (BeginsWith(rest, "_fast"))
        rest.erase(0, 5);
    for (const char* width : {"8_t", "16_t", "32_t", "64_t"})
    {
        if (rest == width)
            return "Integer";
    }
    return nullptr;
}

// Words that name no type of their own: deduced and computed types, the
// null pointer's type, and the keywords that are no type at all.
bool NamesNoType(const std::string& s)
{
    // Tested by prefix because an operand follows, as in "decltype(x)"; the words below must match
    // whole.
    if (BeginsWith(s, "decltype") || BeginsWith(s, "typeof") || BeginsWith(s, "__typeof"))
        return true;
    static const char* const kWords[] = {
        "auto",     "nullptr_t",  "typename", "template",  "operator",  "const",     "volatile",     "mutable",
        "static",   "extern",     "inline",   "constexpr", "consteval", "constinit", "thread_local", "register",
        "explicit", "friend",     "virtual",  "typedef",   "using",     "namespace", "class",        "struct",
        "union",    "enum",       "sizeof",   "alignof",   "noexcept",  "new",       "delete",       "return",
        "this",     "nullptr",    "true",     "false",     "throw",     "co_await",  "requires",     "concept",
    };
    for (const char* word : kWords)
    {
        if (s == word)
            return true;
    }
    return false;
}

// The type behind an array or pointer spelling: "*", "&" and blanks at the
// ends and every "[...]" at the end go.
std::string TypeBehind(std::string s)
{
    // Each array bound removed may uncover another bound or a pointer, so the stripping repeats:
    // "int*[3][4]" becomes "int*[3]", then "int*", then "int".
    for (bool again = true; again;)
    {
        again = false;
        const size_t first = s.find_first_not_of(" \t*&");
        s = first == std::string::npos ? std::string() : s.substr(first);
        const size_t last = s.find_last_not_of(" \t*&");
        s = last == std::string::npos ? std::string() : s.substr(0, last + 1);
        if (!s.empty() && s.back() == ']')
        {
            // A "]" without its "[" empties the text, which ClassifyTypeWord then reports as
            // Untypable.
            const size_t open = s.rfind('[');
            s = open == std::string::npos ? std::string() : s.substr(0, open);
            again = true;
        }
    }
    return s;
}
} // namespace

TypeWord ClassifyTypeWord(const CString& word)
{
    const CString last = LastNameComponent(word);
    const std::string behind = TypeBehind(std::string(last.GetString(), size_t(last.GetLength())));
    TypeWord result;
    // The result still has its default kind, Untypable, here and at the later return of it.
    if (behind.empty() || NamesNoType(behind))
        return result;
    // The mapping works on a copy, so behind keeps the original spelling for the tests that
    // follow.
    CString mapped(behind.c_str());
    if (MapCppToUml(mapped))
        return {TypeWord::Standard, mapped};
    if (const char* standard = StandardTypedef(behind))
        return {TypeWord::Standard, CString(standard)};
    // A template's name with its arguments stays whole: the resolution of
    // templates takes it apart.
    const size_t open = behind.find('<');
    const std::string name = open == std::string::npos ? behind : behind.substr(0, open);
    // Only the part before "<" has to be an identifier: "List<int>" passes, while "List<int" lacks
    // its closing ">" and is refused.
    if (!IsIdentifier(name) || (open != std::string::npos && behind.back() != '>'))
        return result;
    return {TypeWord::Class, CString(behind.c_str())};
}

bool MapStandardTypeWord(CString& word)
{
    // A class name or an untypable word leaves the caller's text unchanged.
    const TypeWord type = ClassifyTypeWord(word);
    if (type.kind != TypeWord::Standard)
        return false;
    word = type.name;
    return true;
}
