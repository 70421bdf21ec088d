// Declaration texts built from source tokens: each file of the unit is
// tokenised once, and a declaration's tokens are a slice by byte offset.
#pragma once

#include <clang-c/Index.h>

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The text lies in the file's contents as the unit holds them, or, for the
// rare token whose spelling differs from its bytes there, in the TokenText.
struct Token {
    unsigned offset;
    CXTokenKind kind;
    std::string_view text;
};

typedef std::vector<const Token*> TokenList;

class TokenText {
public:
    explicit TokenText(CXTranslationUnit unit) : m_unit(unit) {}

    // The tokens whose start lies in [begin, end) of the file's bytes.
    TokenList Slice(CXFile file, unsigned begin, unsigned end);
    // The tokens of a cursor's extent (expansion positions), and of the
    // `more` bytes after it.
    TokenList Extent(CXCursor cursor, unsigned more = 0);

    // Joins tokens one blank apart, except around "::", before "," ")" "]" ">"
    // ";", after "(" "[" "<" "~", and never after "*" "&" "&&".
    static std::string Join(const TokenList& tokens, size_t from = 0, size_t to = std::string::npos);
    // Joins without any blank, except between two words.
    static std::string JoinTight(const TokenList& tokens, size_t from, size_t to);

    // Lets go of the tokens kept once they are many; the lists handed out
    // before must no longer be in use. Tokens asked for again are lexed again.
    void Trim();

private:
    // The bytes lexed at once, and the tokens kept before Trim lets go of them.
    // A piece's tokens pass through libclang's growing list and a copy of it:
    // kept small, they are copied within the cache and their memory is reused.
    // Few tokens are kept for the same reason: pieces are lexed again cheaply.
    static constexpr unsigned PIECE = 1u << 16;
    static constexpr size_t KEPT = 1u << 18;

    // The tokens that start in [start, next) of a file; the next piece starts
    // right behind the whole token that ends this one.
    struct Piece {
        unsigned start = 0, next = 0;
        bool lexed = false;
        std::vector<Token> tokens;
        std::deque<std::string> spellings;   // the texts that are not the file's bytes
    };
    struct FileText {
        const char* contents = nullptr;
        size_t size = 0;
        std::deque<Piece> pieces;   // from the file's start up to the furthest asked for
        // Where the last slice began: a hint, checked before it is used.
        size_t lastPiece = 0, lastToken = 0;
    };

    FileText& File(CXFile file);
    void Lex(CXFile file, const FileText& text, Piece& piece);

    CXTranslationUnit m_unit;
    std::map<CXFile, FileText> m_files;
    CXFile m_lastFile = nullptr;
    FileText* m_lastText = nullptr;   // m_lastFile's, once asked for (a map's values stay put)
    size_t m_kept = 0;
};

// The byte offset of a location in the file it expands in.
unsigned OffsetOf(CXSourceLocation location, CXFile* file = nullptr);

} // namespace frontend
