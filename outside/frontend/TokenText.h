// Declaration texts built from source tokens: each file of the unit is
// tokenised once, and a declaration's tokens are a slice by byte offset.
#pragma once

#include <clang-c/Index.h>

#include <map>
#include <string>
#include <vector>

namespace frontend {

struct Token {
    unsigned offset;
    CXTokenKind kind;
    std::string text;
};

typedef std::vector<const Token*> TokenList;

class TokenText {
public:
    explicit TokenText(CXTranslationUnit unit) : m_unit(unit) {}

    // The tokens whose start lies in [begin, end) of the file's bytes.
    TokenList Slice(CXFile file, unsigned begin, unsigned end);
    // The tokens of a cursor's extent (expansion positions).
    TokenList Extent(CXCursor cursor);

    // Joins tokens one blank apart, except around "::", before "," ")" "]" ">"
    // ";", after "(" "[" "<" "~", and never after "*" "&" "&&".
    static std::string Join(const TokenList& tokens, size_t from = 0, size_t to = std::string::npos);
    // Joins without any blank, except between two words.
    static std::string JoinTight(const TokenList& tokens, size_t from, size_t to);

private:
    const std::vector<Token>& FileTokens(CXFile file);

    CXTranslationUnit m_unit;
    std::map<CXFile, std::vector<Token>> m_files;
};

// The byte offset of a location in the file it expands in.
unsigned OffsetOf(CXSourceLocation location, CXFile* file = nullptr);

} // namespace frontend
