// Declaration texts from source tokens.
#include "outside/frontend/TokenText.h"

#include <algorithm>
#include <cctype>

namespace frontend {

unsigned OffsetOf(CXSourceLocation location, CXFile* file)
{
    CXFile f = nullptr;
    unsigned line = 0, column = 0, offset = 0;
    clang_getExpansionLocation(location, &f, &line, &column, &offset);
    if (file != nullptr)
        *file = f;
    return offset;
}

const std::vector<Token>& TokenText::FileTokens(CXFile file)
{
    auto found = m_files.find(file);
    if (found != m_files.end())
        return found->second;
    std::vector<Token>& tokens = m_files[file];
    size_t size = 0;
    if (file == nullptr || clang_getFileContents(m_unit, file, &size) == nullptr)
        return tokens;
    CXSourceRange range = clang_getRange(clang_getLocationForOffset(m_unit, file, 0),
                                         clang_getLocationForOffset(m_unit, file, unsigned(size)));
    CXToken* raw = nullptr;
    unsigned count = 0;
    clang_tokenize(m_unit, range, &raw, &count);
    tokens.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        CXTokenKind kind = clang_getTokenKind(raw[i]);
        if (kind == CXToken_Comment)
            continue;
        CXString spelling = clang_getTokenSpelling(m_unit, raw[i]);
        unsigned offset = 0;
        clang_getSpellingLocation(clang_getTokenLocation(m_unit, raw[i]), nullptr, nullptr, nullptr, &offset);
        tokens.push_back(Token{offset, kind, clang_getCString(spelling)});
        clang_disposeString(spelling);
    }
    if (raw != nullptr)
        clang_disposeTokens(m_unit, raw, count);
    return tokens;
}

TokenList TokenText::Slice(CXFile file, unsigned begin, unsigned end)
{
    TokenList out;
    const std::vector<Token>& tokens = FileTokens(file);
    auto first = std::lower_bound(tokens.begin(), tokens.end(), begin,
                                  [](const Token& t, unsigned o) { return t.offset < o; });
    for (auto it = first; it != tokens.end() && it->offset < end; ++it)
        out.push_back(&*it);
    return out;
}

TokenList TokenText::Extent(CXCursor cursor)
{
    CXSourceRange range = clang_getCursorExtent(cursor);
    CXFile file = nullptr, endFile = nullptr;
    unsigned begin = OffsetOf(clang_getRangeStart(range), &file);
    unsigned end = OffsetOf(clang_getRangeEnd(range), &endFile);
    if (file == nullptr || file != endFile || end < begin)
        return {};
    // The range ends at the start of its last token: take that token too.
    return Slice(file, begin, end + 1);
}

namespace {

bool IsWord(const std::string& t)
{
    return !t.empty() && (std::isalnum(static_cast<unsigned char>(t.back())) || t.back() == '_');
}

bool NoBlankBetween(const std::string& a, const std::string& b)
{
    if (a == "::" || b == "::")
        return true;
    if (b == "," || b == ")" || b == "]" || b == ">" || b == ">>" || b == ";")
        return true;
    if (a == "(" || a == "[" || a == "<" || a == "~")
        return true;
    if (a == "*" || a == "&" || a == "&&")
        return true;
    // Template arguments and array bounds stay against the name before them.
    if ((b == "<" || b == "[") && IsWord(a) && a != "operator")
        return true;
    return false;
}

} // namespace

std::string TokenText::Join(const TokenList& tokens, size_t from, size_t to)
{
    std::string out;
    to = std::min(to, tokens.size());
    for (size_t i = from; i < to; ++i) {
        if (i > from && !NoBlankBetween(tokens[i - 1]->text, tokens[i]->text))
            out += ' ';
        out += tokens[i]->text;
    }
    return out;
}

std::string TokenText::JoinTight(const TokenList& tokens, size_t from, size_t to)
{
    std::string out;
    to = std::min(to, tokens.size());
    for (size_t i = from; i < to; ++i) {
        if (i > from && IsWord(tokens[i - 1]->text) && IsWord(tokens[i]->text))
            out += ' ';
        out += tokens[i]->text;
    }
    return out;
}

} // namespace frontend
