// Declaration texts built from source tokens: each file of the unit is
// lexed in pieces as they are asked for, and a declaration's tokens are a
// slice by byte offset.
#pragma once

#include <clang/Basic/SourceLocation.h>
#include <llvm/ADT/SmallVector.h>

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace clang {
class FileEntry;
class LangOptions;
class Preprocessor;
class SourceManager;
} // namespace clang

namespace frontend {

class FirstInclusions;

enum class TokenKind : unsigned char { Word, Punctuation, Literal };

// The text lies in the file's contents as the unit holds them, or, for the
// rare token whose spelling differs from its bytes there, in the TokenText.
struct Token {
    unsigned offset;
    unsigned length;   // of its bytes in the file
    TokenKind kind;
    std::string_view text;
};

// A declaration's tokens are most often a few dozen: held in place, their
// lists cost no allocation (the front end makes several for each entity).
typedef llvm::SmallVector<const Token*, 32> TokenList;

class TokenText {
public:
    // Each file's bytes are found through its first inclusion.
    TokenText(clang::SourceManager& sources, clang::Preprocessor& preprocessor, FirstInclusions& inclusions);

    // The tokens whose start lies in [begin, end) of the file's bytes.
    TokenList Slice(const clang::FileEntry* file, unsigned begin, unsigned end);
    // Slice, and in `behind` the token that starts right where the last of
    // them ends (null when a blank lies between, or none follows): found in
    // the same walk.
    TokenList SliceAndBehind(const clang::FileEntry* file, unsigned begin, unsigned end, const Token** behind);

    // Whether a word is a name rather than a keyword of the unit's language.
    bool IsIdentifier(const Token& token);

    // Joins tokens one blank apart, except around "::", before "," ")" "]" ">"
    // ";", after "(" "[" "<" "~", and never after "*" "&" "&&".
    static std::string Join(const TokenList& tokens, size_t from = 0, size_t to = std::string::npos);
    // Join, appending to `out`.
    static void JoinTo(std::string& out, const TokenList& tokens, size_t from = 0, size_t to = std::string::npos);
    // Joins without any blank, except between two words.
    static std::string JoinTight(const TokenList& tokens, size_t from, size_t to);

    // Lets go of the tokens kept once they are many; the lists handed out
    // before must no longer be in use. Tokens asked for again are lexed again.
    void Trim();

private:
    // The bytes lexed at once, and the tokens kept before Trim lets go of them.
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
        clang::FileID id;
        const char* contents = nullptr;
        size_t size = 0;
        std::deque<Piece> pieces;   // from the file's start up to the furthest asked for
        // Where the last slice began: a hint, checked before it is used.
        size_t lastPiece = 0, lastToken = 0;
        // The room a piece's tokens are given: as many as the last piece
        // lexed held, and a little more. A file's pieces hold like numbers,
        // and a list that outgrows its room copies itself.
        size_t tokensPerPiece = PIECE / 6;
    };

    FileText& File(const clang::FileEntry* file);
    // The token that starts right at `offset`, or null.
    const Token* StartingAt(const clang::FileEntry* file, unsigned offset);
    // Calls `each` with the tokens whose start lies in [begin, end), in order.
    // Unless `each` stopped it, returns the first token at or after `end`
    // when it lies in a piece lexed already, else null.
    template <class Each> const Token* ForEach(const clang::FileEntry* file, unsigned begin, unsigned end, Each&& each);
    void Lex(FileText& text, Piece& piece);

    clang::SourceManager& m_sources;
    clang::Preprocessor& m_preprocessor;
    FirstInclusions& m_inclusions;
    std::unordered_map<const clang::FileEntry*, FileText> m_files;
    const clang::FileEntry* m_lastFile = nullptr;
    FileText* m_lastText = nullptr;   // m_lastFile's, once asked for (a map's values stay put)
    size_t m_kept = 0;
};

} // namespace frontend
