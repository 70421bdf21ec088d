// Declaration texts from source tokens.
#include "outside/frontend/TokenText.h"

#include <algorithm>
#include <cctype>

namespace frontend {

unsigned OffsetOf(CXSourceLocation location, CXFile* file)
{
    // Neither line nor column is asked for: libclang works each out anew.
    CXFile f = nullptr;
    unsigned offset = 0;
    clang_getExpansionLocation(location, &f, nullptr, nullptr, &offset);
    if (file != nullptr)
        *file = f;
    return offset;
}

TokenText::FileText& TokenText::File(CXFile file)
{
    // Declarations come file after file: the last one asked for is most often asked for again.
    if (m_lastText != nullptr && file == m_lastFile)
        return *m_lastText;
    auto found = m_files.find(file);
    if (found != m_files.end())
        return found->second;
    FileText& text = m_files[file];
    if (file != nullptr)
        text.contents = clang_getFileContents(m_unit, file, &text.size);
    if (text.contents == nullptr)
        text.size = 0;
    return text;
}

namespace {

// The position and length of a token as libclang's own calls give them.
struct Placed {
    unsigned offset = 0;
    std::string_view spelling;   // valid while `owner` lives
    CXString owner{};
};

Placed PlaceToken(CXTranslationUnit unit, const CXToken& token)
{
    Placed placed;
    placed.owner = clang_getTokenSpelling(unit, token);
    clang_getSpellingLocation(clang_getTokenLocation(unit, token), nullptr, nullptr, nullptr, &placed.offset);
    placed.spelling = clang_getCString(placed.owner);
    return placed;
}

// libclang's tokens carry the raw encoding of their location and their length
// in bytes; within one file, the encodings differ as the offsets do. Read
// from there, a piece of two hundred thousand tokens needs no call per token,
// where the calls cost more than the lexing. The reading is checked against
// libclang's own calls at the piece's first and last token, and a token
// whose bytes hold a backslash or "??" (a line splice, a trigraph) is asked
// for its spelling, so a library that stores them otherwise is only slower.
bool EncodedOffsetsHold(CXTranslationUnit unit, const CXToken* raw, unsigned count, unsigned base,
                        unsigned start, const char* contents, size_t size)
{
    for (unsigned i : {0u, count - 1}) {
        const CXToken& token = raw[i];
        Placed placed = PlaceToken(unit, token);
        const unsigned offset = token.int_data[1] - base + start;
        const bool same = token.int_data[1] >= base && offset == placed.offset &&
                          token.int_data[2] == placed.spelling.size() && offset <= size &&
                          size - offset >= placed.spelling.size() &&
                          std::string_view(contents + offset, placed.spelling.size()) == placed.spelling;
        clang_disposeString(placed.owner);
        if (!same)
            return false;
    }
    return true;
}

bool MaySpellOtherwise(std::string_view bytes)
{
    return bytes.find('\\') != std::string_view::npos || bytes.find("??") != std::string_view::npos;
}

} // namespace

// A piece at a time, and only the pieces in use: the library's tokens of a
// whole large file, or ours, would take a good part of the parse's memory.
void TokenText::Lex(CXFile file, const FileText& text, Piece& piece)
{
    const size_t size = text.size;
    const unsigned end = unsigned(std::min<size_t>(size, size_t(piece.start) + PIECE));
    const CXSourceLocation start = clang_getLocationForOffset(m_unit, file, piece.start);
    CXSourceRange range = clang_getRange(start, clang_getLocationForOffset(m_unit, file, end));
    CXToken* raw = nullptr;
    unsigned count = 0;
    clang_tokenize(m_unit, range, &raw, &count);
    piece.next = unsigned(size);
    piece.tokens.reserve(count);
    const bool encoded =
        count > 0 && EncodedOffsetsHold(m_unit, raw, count, start.int_data, piece.start, text.contents, size);
    unsigned after = 0;   // where the token before ends
    for (unsigned i = 0; i < count; ++i) {
        CXTokenKind kind = clang_getTokenKind(raw[i]);
        if (i + 1 == count && end < size) {
            clang_getSpellingLocation(clang_getRangeEnd(clang_getTokenExtent(m_unit, raw[i])), nullptr, nullptr,
                                      nullptr, &piece.next);
            piece.next = std::max(piece.next, end);
        }
        if (kind == CXToken_Comment)
            continue;
        if (encoded) {
            const unsigned offset = raw[i].int_data[1] - start.int_data + piece.start;
            const unsigned length = raw[i].int_data[2];
            if (offset >= after && offset <= size && size - offset >= length) {
                const std::string_view bytes(text.contents + offset, length);
                if (!MaySpellOtherwise(bytes)) {
                    piece.tokens.push_back(Token{offset, kind, bytes});
                    after = offset + length;
                    continue;
                }
            }
        }
        Placed placed = PlaceToken(m_unit, raw[i]);
        const unsigned offset = placed.offset;
        // The text is kept as a view of the file's bytes: a copy of every
        // token's text would take more memory than the file.
        std::string_view spelled = placed.spelling;
        if (offset > size || size - offset < spelled.size() ||
            std::string_view(text.contents + offset, spelled.size()) != spelled)
            spelled = piece.spellings.emplace_back(spelled);
        else
            spelled = std::string_view(text.contents + offset, spelled.size());
        piece.tokens.push_back(Token{offset, kind, spelled});
        after = offset;
        clang_disposeString(placed.owner);
    }
    if (raw != nullptr)
        clang_disposeTokens(m_unit, raw, count);
    piece.lexed = true;
    m_kept += piece.tokens.size();
}

void TokenText::Trim()
{
    if (m_kept <= KEPT)
        return;
    m_kept = 0;
    for (auto& [file, text] : m_files) {
        for (Piece& piece : text.pieces) {
            // The furthest piece of the file last read is where the next
            // declaration most likely starts: kept, it is not lexed again.
            if (file == m_lastFile && &piece == &text.pieces.back()) {
                m_kept += piece.tokens.size();
                continue;
            }
            std::vector<Token>().swap(piece.tokens);
            piece.spellings.clear();
            piece.lexed = false;
        }
    }
}

namespace {

// The first token at or after `offset` in [from, to), looked for in steps that
// double from `from`: a declaration's tokens lie close to where the one before
// ended, and a search over a whole piece would reach far for them.
size_t FirstAtOrAfter(const std::vector<Token>& tokens, size_t from, size_t to, unsigned offset)
{
    size_t low = from, step = 1;
    while (from + step < to && tokens[from + step].offset < offset) {
        low = from + step;
        step *= 2;
    }
    const size_t high = std::min(to, from + step);
    auto found = std::lower_bound(tokens.begin() + std::ptrdiff_t(low), tokens.begin() + std::ptrdiff_t(high), offset,
                                  [](const Token& t, unsigned o) { return t.offset < o; });
    return size_t(found - tokens.begin());
}

} // namespace

TokenList TokenText::Slice(CXFile file, unsigned begin, unsigned end)
{
    TokenList out;
    FileText& text = File(file);
    m_lastFile = file;
    m_lastText = &text;
    // The pieces' bounds are known only from the start of the file on.
    while (text.pieces.empty() ? text.size > 0
                               : text.pieces.back().next < end && text.pieces.back().next < text.size) {
        Piece& piece = text.pieces.emplace_back();
        piece.start = text.pieces.size() > 1 ? text.pieces[text.pieces.size() - 2].next : 0;
        Lex(file, text, piece);
    }
    // Where the last slice of the file began is most often where this one begins too.
    size_t at = text.lastPiece;
    if (at >= text.pieces.size() || text.pieces[at].start > begin || begin >= text.pieces[at].next)
        at = size_t(std::upper_bound(text.pieces.begin(), text.pieces.end(), begin,
                                     [](unsigned o, const Piece& p) { return o < p.next; }) -
                    text.pieces.begin());
    for (size_t p = at; p < text.pieces.size() && text.pieces[p].start < end; ++p) {
        Piece& piece = text.pieces[p];
        if (!piece.lexed)
            Lex(file, text, piece);
        const std::vector<Token>& tokens = piece.tokens;
        const bool near = p == text.lastPiece && text.lastToken < tokens.size() &&
                          tokens[text.lastToken].offset <= begin;
        const size_t first =
            near ? FirstAtOrAfter(tokens, text.lastToken, tokens.size(), begin)
                 : size_t(std::lower_bound(tokens.begin(), tokens.end(), begin,
                                           [](const Token& t, unsigned o) { return t.offset < o; }) -
                          tokens.begin());
        const size_t last = FirstAtOrAfter(tokens, first, tokens.size(), end);
        if (p == at) {
            text.lastPiece = p;
            text.lastToken = first;
        }
        // Sized once: a declaration's few dozen tokens would otherwise grow the list five times.
        out.reserve(out.size() + (last - first));
        for (size_t i = first; i < last; ++i)
            out.push_back(&tokens[i]);
    }
    return out;
}

TokenList TokenText::Extent(CXCursor cursor, unsigned more)
{
    CXSourceRange range = clang_getCursorExtent(cursor);
    CXFile file = nullptr, endFile = nullptr;
    unsigned begin = OffsetOf(clang_getRangeStart(range), &file);
    unsigned end = OffsetOf(clang_getRangeEnd(range), &endFile);
    if (file == nullptr || file != endFile || end < begin)
        return {};
    // The range ends at the start of its last token: take that token too.
    return Slice(file, begin, end + 1 + std::min(more, ~0u - end - 1));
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
