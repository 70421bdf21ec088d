// Declaration texts from source tokens.
#include "outside/frontend/TokenText.h"

#include "outside/frontend/FirstInclusions.h"

#include <clang/Basic/IdentifierTable.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Lex/Lexer.h>
#include <clang/Lex/Preprocessor.h>

#include <algorithm>
#include <cctype>

namespace frontend {

TokenText::TokenText(clang::SourceManager& sources, clang::Preprocessor& preprocessor,
                     FirstInclusions& inclusions)
    : m_sources(sources), m_preprocessor(preprocessor), m_inclusions(inclusions)
{
}

TokenText::FileText& TokenText::File(const clang::FileEntry* file)
{
    // Declarations come file after file: the last one asked for is most often asked for again.
    if (m_lastText != nullptr && file == m_lastFile)
        return *m_lastText;
    auto found = m_files.find(file);
    if (found != m_files.end())
        return found->second;
    FileText& text = m_files[file];
    if (file != nullptr) {
        // The file's first inclusion holds its bytes, as every other does.
        text.id = m_inclusions.Of(file);
        if (text.id.isValid()) {
            if (llvm::Optional<llvm::MemoryBufferRef> buffer = m_sources.getBufferOrNone(text.id)) {
                text.contents = buffer->getBufferStart();
                text.size = buffer->getBufferSize();
            }
        }
    }
    if (text.contents == nullptr)
        text.size = 0;
    return text;
}

namespace {

// What a character can be in a plain token, by its byte.
enum : unsigned char { BLANK = 1, WORD_START = 2, WORD = 4, ALONE = 8, DIGIT = 16 };

struct CharClasses {
    unsigned char of[256] = {};
};

constexpr CharClasses MakeClasses(bool dollars)
{
    CharClasses t;
    for (const char c : {' ', '\t', '\n', '\r', '\f', '\v'})
        t.of[static_cast<unsigned char>(c)] = BLANK;
    for (int c = 0; c < 256; ++c)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (dollars && c == '$'))
            t.of[c] = WORD_START | WORD;
    for (int c = '0'; c <= '9'; ++c)
        t.of[c] = WORD | DIGIT;
    for (const char c : {'(', ')', ',', ';', '{', '}', '[', ']', '~'})
        t.of[static_cast<unsigned char>(c)] = ALONE;
    return t;
}

constexpr CharClasses WITH_DOLLARS = MakeClasses(true);
constexpr CharClasses WITHOUT_DOLLARS = MakeClasses(false);

// Whether a word or a number could go on past its plain characters, or
// prefixes a literal: a line splice, a universal character name, a letter
// beyond ASCII, a quote, a digit separator, a number's point or exponent.
bool MayGoOn(char next)
{
    return next == '\\' || next == '\'' || next == '"' || next == '?' || next == '.' || next == '$' ||
           (next & 0x80) != 0;
}

// The end of the plain token at `at`, and its kind: a word of ASCII letters,
// digits and underscores, a number of decimal digits alone, a punctuator no
// other character can join, or one of "=", "*", "&", ":", "<", ">" when
// the character after it joins it to no longer one (and "::" where the
// language has it). `at` for any other token; clang's lexer reads those.
size_t PlainTokenEnd(const char* bytes, size_t at, size_t size, const CharClasses& classes, bool colonColon,
                     TokenKind* kind)
{
    const unsigned char c = static_cast<unsigned char>(bytes[at]);
    const unsigned char cls = classes.of[c];
    const char next = at + 1 < size ? bytes[at + 1] : '\0';
    if (cls & (WORD_START | DIGIT)) {
        size_t end = at + 1;
        while (end < size && (classes.of[static_cast<unsigned char>(bytes[end])] & WORD))
            ++end;
        if (end < size && MayGoOn(bytes[end]))
            return at;
        if (cls & DIGIT) {
            // A suffix or a base's letters make it a number clang reads.
            for (size_t i = at; i < end; ++i)
                if (!(classes.of[static_cast<unsigned char>(bytes[i])] & DIGIT))
                    return at;
            *kind = TokenKind::Literal;
            return end;
        }
        *kind = TokenKind::Word;
        return end;
    }
    *kind = TokenKind::Punctuation;
    if (cls & ALONE)
        return at + 1;
    switch (c) {
    case '=': return next == '=' ? at : at + 1;
    case '*': return next == '=' ? at : at + 1;
    case '&': return next == '&' || next == '=' ? at : at + 1;
    case ':':
        if (next == ':')
            return colonColon ? at + 2 : at;
        return next == '>' ? at : at + 1;
    case '<': return next == '<' || next == '=' || next == ':' || next == '%' || next == '#' ? at : at + 1;
    case '>': return next == '>' || next == '=' ? at : at + 1;
    default: return at;
    }
}

} // namespace

// A piece at a time, and only the pieces in use: the tokens of a whole large
// file would take a good part of the parse's memory. The lexer runs raw, as
// over a file of its own: names are not looked up, nor macros expanded.
// Words and the simplest punctuators, most of a declaration's tokens, are
// read here; clang's lexer reads every other token where it starts.
void TokenText::Lex(FileText& text, Piece& piece)
{
    const size_t size = text.size;
    const char* const bytes = text.contents;
    const unsigned end = unsigned(std::min<size_t>(size, size_t(piece.start) + PIECE));
    const clang::SourceLocation fileStart = m_sources.getLocForStartOfFile(text.id);
    const clang::LangOptions& language = m_preprocessor.getLangOpts();
    const CharClasses& classes = language.DollarIdents ? WITH_DOLLARS : WITHOUT_DOLLARS;
    const bool colonColon = language.CPlusPlus || language.DoubleSquareBracketAttributes;
    clang::Lexer lexer(fileStart, language, bytes, bytes + piece.start, bytes + size);
    piece.next = unsigned(size);
    piece.tokens.reserve(text.tokensPerPiece);
    clang::Token token;
    size_t at = piece.start;
    while (true) {
        size_t start = at;
        while (start < size && (classes.of[static_cast<unsigned char>(bytes[start])] & BLANK))
            ++start;
        unsigned offset = unsigned(start), length = 0;
        TokenKind kind = TokenKind::Punctuation;
        std::string_view spelled;
        const size_t plainEnd = start < size ? PlainTokenEnd(bytes, start, size, classes, colonColon, &kind) : start;
        if (plainEnd > start) {
            length = unsigned(plainEnd - start);
            spelled = std::string_view(bytes + start, length);
        } else {
            kind = TokenKind::Punctuation;
            // Behind where this loop stands: brought up to it (it only moves on).
            lexer.skipOver(unsigned(start - lexer.getCurrentBufferOffset()));
            lexer.LexFromRawLexer(token);
            if (token.is(clang::tok::eof))
                break;
            // Within one file, locations count its bytes.
            offset = token.getLocation().getRawEncoding() - fileStart.getRawEncoding();
            length = token.getLength();
            if (token.is(clang::tok::raw_identifier))
                kind = TokenKind::Word;
            else if (token.isLiteral())
                kind = TokenKind::Literal;
            spelled = std::string_view(bytes + offset, length);
            if (token.needsCleaning()) {
                // A line splice or a trigraph inside: the text as the compiler reads it.
                spelled = piece.spellings.emplace_back(clang::Lexer::getSpelling(token, m_sources, language));
            }
        }
        piece.tokens.push_back(Token{offset, length, kind, spelled});
        at = size_t(offset) + length;
        if (offset + length >= end) {
            piece.next = std::max(unsigned(offset + length), end);
            break;
        }
    }
    piece.lexed = true;
    m_kept += piece.tokens.size();
    text.tokensPerPiece = std::max<size_t>(PIECE / 6, piece.tokens.size() + piece.tokens.size() / 8);
}

bool TokenText::IsIdentifier(const Token& token)
{
    if (token.kind != TokenKind::Word)
        return false;
    const clang::IdentifierInfo& info = m_preprocessor.getIdentifierTable().get(llvm::StringRef(token.text.data(),
                                                                                                token.text.size()));
    return info.getTokenID() == clang::tok::identifier;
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

template <class Each>
const Token* TokenText::ForEach(const clang::FileEntry* file, unsigned begin, unsigned end, Each&& each)
{
    FileText& text = File(file);
    m_lastFile = file;
    m_lastText = &text;
    // The pieces' bounds are known only from the start of the file on.
    while (text.pieces.empty() ? text.size > 0
                               : text.pieces.back().next < end && text.pieces.back().next < text.size) {
        Piece& piece = text.pieces.emplace_back();
        piece.start = text.pieces.size() > 1 ? text.pieces[text.pieces.size() - 2].next : 0;
        Lex(text, piece);
    }
    // Where the last slice of the file began is most often where this one begins too.
    size_t at = text.lastPiece;
    if (at >= text.pieces.size() || text.pieces[at].start > begin || begin >= text.pieces[at].next)
        at = size_t(std::upper_bound(text.pieces.begin(), text.pieces.end(), begin,
                                     [](unsigned o, const Piece& p) { return o < p.next; }) -
                    text.pieces.begin());
    size_t p = at;
    for (; p < text.pieces.size() && text.pieces[p].start < end; ++p) {
        Piece& piece = text.pieces[p];
        if (!piece.lexed)
            Lex(text, piece);
        const std::vector<Token>& tokens = piece.tokens;
        const bool near = p == text.lastPiece && text.lastToken < tokens.size() &&
                          tokens[text.lastToken].offset <= begin;
        const size_t first =
            near ? FirstAtOrAfter(tokens, text.lastToken, tokens.size(), begin)
                 : size_t(std::lower_bound(tokens.begin(), tokens.end(), begin,
                                           [](const Token& t, unsigned o) { return t.offset < o; }) -
                          tokens.begin());
        if (p == at) {
            text.lastPiece = p;
            text.lastToken = first;
        }
        // A slice is read whole: its end is found on the way.
        size_t i = first;
        for (; i < tokens.size() && tokens[i].offset < end; ++i)
            if (!each(tokens[i]))
                return nullptr;
        if (i < tokens.size())
            return &tokens[i];
    }
    // The range ended with a piece: the next token opens the piece after it,
    // when that one is lexed already.
    if (p < text.pieces.size() && text.pieces[p].lexed && !text.pieces[p].tokens.empty())
        return &text.pieces[p].tokens.front();
    return nullptr;
}

TokenList TokenText::Slice(const clang::FileEntry* file, unsigned begin, unsigned end)
{
    TokenList out;
    ForEach(file, begin, end, [&out](const Token& token) {
        out.push_back(&token);
        return true;
    });
    return out;
}

TokenList TokenText::SliceAndBehind(const clang::FileEntry* file, unsigned begin, unsigned end, const Token** behind)
{
    TokenList out;
    const Token* next = ForEach(file, begin, end, [&out](const Token& token) {
        out.push_back(&token);
        return true;
    });
    *behind = nullptr;
    if (out.empty())
        return out;
    const unsigned lastEnd = out.back()->offset + out.back()->length;
    if (next != nullptr)
        *behind = next->offset == lastEnd ? next : nullptr;
    else   // not lexed yet, or the file ends
        *behind = StartingAt(file, lastEnd);
    return out;
}

const Token* TokenText::StartingAt(const clang::FileEntry* file, unsigned offset)
{
    const Token* found = nullptr;
    ForEach(file, offset, offset + 1, [&found](const Token& token) {
        found = &token;
        return false;
    });
    return found;
}

namespace {

bool IsWord(std::string_view t)
{
    return !t.empty() && (std::isalnum(static_cast<unsigned char>(t.back())) || t.back() == '_');
}

bool NoBlankBetween(std::string_view a, std::string_view b)
{
    // Every token the rules name has one or two characters: two longer
    // tokens, most often two names, take a blank at once.
    if (a.size() > 2 && b.size() > 2)
        return false;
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
    JoinTo(out, tokens, from, to);
    return out;
}

void TokenText::JoinTo(std::string& out, const TokenList& tokens, size_t from, size_t to)
{
    to = std::min(to, tokens.size());
    for (size_t i = from; i < to; ++i) {
        if (i > from && !NoBlankBetween(tokens[i - 1]->text, tokens[i]->text))
            out += ' ';
        out += tokens[i]->text;
    }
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
