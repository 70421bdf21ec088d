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

const std::deque<Token>& TokenText::FileTokens(CXFile file)
{
    auto found = m_files.find(file);
    if (found != m_files.end())
        return found->second;
    std::deque<Token>& tokens = m_files[file];
    size_t size = 0;
    const char* contents = file == nullptr ? nullptr : clang_getFileContents(m_unit, file, &size);
    if (contents == nullptr)
        return tokens;
    // A piece at a time: the library's tokens of a whole large file would
    // take as much memory again as the tokens kept. A piece ends after a
    // whole token, and the next one starts right behind it.
    unsigned start = 0;
    while (start < size) {
        const unsigned end = unsigned(std::min<size_t>(size, size_t(start) + PIECE));
        CXSourceRange range = clang_getRange(clang_getLocationForOffset(m_unit, file, start),
                                             clang_getLocationForOffset(m_unit, file, end));
        CXToken* raw = nullptr;
        unsigned count = 0;
        clang_tokenize(m_unit, range, &raw, &count);
        unsigned next = unsigned(size);
        for (unsigned i = 0; i < count; ++i) {
            CXTokenKind kind = clang_getTokenKind(raw[i]);
            if (i + 1 == count && end < size) {
                clang_getSpellingLocation(clang_getRangeEnd(clang_getTokenExtent(m_unit, raw[i])), nullptr, nullptr,
                                          nullptr, &next);
                next = std::max(next, end);
            }
            if (kind == CXToken_Comment)
                continue;
            CXString spelling = clang_getTokenSpelling(m_unit, raw[i]);
            unsigned offset = 0;
            clang_getSpellingLocation(clang_getTokenLocation(m_unit, raw[i]), nullptr, nullptr, nullptr, &offset);
            // The text is kept as a view of the file's bytes: a copy of every
            // token's text would take more memory than the file.
            std::string_view text = clang_getCString(spelling);
            if (offset > size || size - offset < text.size() ||
                std::string_view(contents + offset, text.size()) != text)
                text = m_spellings.emplace_back(text);
            else
                text = std::string_view(contents + offset, text.size());
            tokens.push_back(Token{offset, kind, text});
            clang_disposeString(spelling);
        }
        if (raw != nullptr)
            clang_disposeTokens(m_unit, raw, count);
        start = next;
    }
    return tokens;
}

TokenList TokenText::Slice(CXFile file, unsigned begin, unsigned end)
{
    TokenList out;
    const std::deque<Token>& tokens = FileTokens(file);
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

bool IsWord(std::string_view t)
{
    return !t.empty() && (std::isalnum(static_cast<unsigned char>(t.back())) || t.back() == '_');
}

bool NoBlankBetween(std::string_view a, std::string_view b)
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
