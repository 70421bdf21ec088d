// Places of locations, with the table entries looked up last kept at hand.
#include "outside/frontend/SourcePlaces.h"

#include <clang/AST/ASTContext.h>
#include <clang/Basic/SourceManager.h>
#include <clang/Lex/Lexer.h>

#include <cstring>
#include <limits>

namespace frontend {

using namespace clang;

namespace {

// A location's offset in the source manager's space, without its macro mark.
unsigned OffsetOf(SourceLocation location)
{
    constexpr unsigned MACRO_MARK = 1u << 31;
    return location.getRawEncoding() & ~MACRO_MARK;
}

} // namespace

SourcePlaces::SourcePlaces(const ASTContext& context) : m_context(context), m_sources(context.getSourceManager())
{
}

const SourcePlaces::Entry& SourcePlaces::EntryOf(SourceLocation location)
{
    const unsigned offset = OffsetOf(location);
    for (const Entry& e : m_recent)
        if (e.id.isValid() && offset >= e.begin && offset < e.end)
            return e;
    Entry& e = m_recent[m_replace];
    m_replace = (m_replace + 1) % m_recent.size();
    e.id = m_sources.getFileID(location);
    bool invalid = false;
    const SrcMgr::SLocEntry& entry = m_sources.getSLocEntry(e.id, &invalid);
    if (invalid || e.id.isInvalid()) {
        // Nothing to remember: an empty range that no offset falls in.
        e.begin = e.end = 0;
        return e;
    }
    // The entry's size leaves out the byte between it and the next entry,
    // which a file's end location takes.
    e.begin = entry.getOffset();
    e.end = e.begin + m_sources.getFileIDSize(e.id) + 1;
    return e;
}

SourceLocation SourcePlaces::ExpansionLocation(SourceLocation location)
{
    while (location.isMacroID())
        location = m_sources.getSLocEntry(EntryOf(location).id).getExpansion().getExpansionLocStart();
    return location;
}

bool SourcePlaces::IsMacroArgument(SourceLocation location)
{
    return location.isMacroID() && m_sources.getSLocEntry(EntryOf(location).id).getExpansion().isMacroArgExpansion();
}

SourceLocation SourcePlaces::ExpansionEnd(SourceLocation location, bool* tokenRange)
{
    *tokenRange = true;
    while (location.isMacroID()) {
        const SrcMgr::ExpansionInfo& expansion = m_sources.getSLocEntry(EntryOf(location).id).getExpansion();
        location = expansion.getExpansionLocEnd();
        *tokenRange = expansion.isExpansionTokenRange();
    }
    return location;
}

Place SourcePlaces::Expansion(SourceLocation location, bool withLine)
{
    Place place;
    if (location.isInvalid())
        return place;
    const SourceLocation expansion = ExpansionLocation(location);
    const Entry& at = EntryOf(expansion);
    if (at.id.isInvalid())
        return place;
    bool invalid = false;
    const SrcMgr::SLocEntry& entry = m_sources.getSLocEntry(at.id, &invalid);
    if (invalid || !entry.isFile())
        return place;
    place.file = m_sources.getFileEntryForID(at.id);
    place.offset = OffsetOf(expansion) - at.begin;
    if (withLine)
        place.line = LineOf(at.id, place.offset);
    place.valid = true;
    return place;
}

unsigned SourcePlaces::LineOf(FileID id, unsigned offset)
{
    if (m_lastCursor == nullptr || id != m_lastLines) {
        auto [found, added] = m_lines.try_emplace(unsigned(id.getHashValue()));
        LineCursor& c = found->second;
        if (added) {
            bool invalid = false;
            const llvm::StringRef bytes = m_sources.getBufferData(id, &invalid);
            // A carriage return ends a line too, alone or before a line
            // feed: such a file is left to the source manager's count.
            if (!invalid && bytes.size() < std::numeric_limits<unsigned>::max() &&
                std::memchr(bytes.data(), '\r', bytes.size()) == nullptr) {
                c.bytes = bytes.data();
                c.size = unsigned(bytes.size());
            }
        }
        m_lastLines = id;
        m_lastCursor = &c;
    }
    LineCursor& c = *m_lastCursor;
    if (c.bytes == nullptr || offset > c.size)
        return m_sources.getLineNumber(id, offset);
    if (offset < c.offset) {
        // Back before the last place: the source manager's table answers,
        // and the count goes on from there.
        c.line = m_sources.getLineNumber(id, offset);
        c.offset = offset;
        return c.line;
    }
    for (const char *at = c.bytes + c.offset, *end = c.bytes + offset;
         (at = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)))) != nullptr; ++at)
        ++c.line;
    c.offset = offset;
    return c.line;
}

Extent SourcePlaces::ExtentOf(SourceRange range)
{
    Extent extent;
    if (range.isInvalid())
        return extent;
    // The end is a token's start: it moves past that token, in the file it
    // expands in when a macro (not one's argument) wrote it.
    SourceLocation end = range.getEnd();
    bool tokenRange = true;
    if (end.isValid() && end.isMacroID() && !IsMacroArgument(end))
        end = ExpansionEnd(end, &tokenRange);
    if (tokenRange && end.isValid())
        end = end.getLocWithOffset(
            int(Lexer::MeasureTokenLength(m_sources.getSpellingLoc(end), m_sources, m_context.getLangOpts())));
    extent.begin = Expansion(range.getBegin(), false);
    extent.end = Expansion(end, false);
    return extent;
}

Place SourcePlaces::LastToken(SourceRange range)
{
    if (range.isInvalid())
        return Place();
    SourceLocation end = range.getEnd();
    if (end.isMacroID()) {
        if (IsMacroArgument(end))
            return Place();
        bool tokenRange = true;
        end = ExpansionEnd(end, &tokenRange);
        if (!tokenRange || end.isMacroID())
            return Place();
    }
    return Expansion(end, false);
}

} // namespace frontend
