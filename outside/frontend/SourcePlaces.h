// Where a declaration's locations lie in the files they expand in.
#pragma once

#include <clang/Basic/SourceLocation.h>

#include <array>
#include <unordered_map>

namespace clang {
class ASTContext;
class FileEntry;
class SourceManager;
} // namespace clang

namespace frontend {

// A place in the file it expands in: the file (null for none, as for the
// compiler's own predefined text), its line and byte offset.
struct Place {
    const clang::FileEntry* file = nullptr;
    unsigned line = 0;
    unsigned offset = 0;
    bool valid = false;
};

// The declaration's extent: its first token's place and the place just
// past its last token, both in the files they expand in.
struct Extent {
    Place begin, end;
};

// Answers as the source manager's own lookups would, but remembers the few
// entries of its table (a file, a macro's expansion) looked up last. The
// source manager remembers only one: a member a macro declares sends it
// from the macro's entries to the file's and back for every location,
// each time a search of the whole table.
class SourcePlaces {
public:
    explicit SourcePlaces(const clang::ASTContext& context);

    Place Expansion(clang::SourceLocation location, bool withLine);
    Extent ExtentOf(clang::SourceRange range);
    // Where the token a range ends with starts, when that token is one of the
    // file's own (ExtentOf's end lies just past it); invalid otherwise, as for
    // an end inside a macro's argument.
    Place LastToken(clang::SourceRange range);

private:
    struct Entry {
        unsigned begin = 0, end = 0;   // the entry's offsets, end excluded
        clang::FileID id;
    };
    const Entry& EntryOf(clang::SourceLocation location);
    clang::SourceLocation ExpansionLocation(clang::SourceLocation location);
    bool IsMacroArgument(clang::SourceLocation location);
    // The end of the location's expansion range, resolved to a file, and
    // whether that end is a token's start (rather than a character's).
    clang::SourceLocation ExpansionEnd(clang::SourceLocation location, bool* tokenRange);
    // The line of an offset in a file, as the source manager counts it.
    unsigned LineOf(clang::FileID id, unsigned offset);

    // Declarations are met in the order of their files' lines: the lines of
    // a file that ends them with line feeds alone are counted on from the
    // last place asked for, without the table of every line's start that
    // the source manager would build for the whole file.
    struct LineCursor {
        const char* bytes = nullptr;   // null: the source manager counts
        unsigned size = 0, offset = 0, line = 1;
    };

    const clang::ASTContext& m_context;
    const clang::SourceManager& m_sources;
    std::array<Entry, 8> m_recent;
    unsigned m_replace = 0;
    std::unordered_map<unsigned, LineCursor> m_lines;   // by the file's id
    clang::FileID m_lastLines;
    LineCursor* m_lastCursor = nullptr;   // m_lastLines's (a map's values stay put)
};

} // namespace frontend
