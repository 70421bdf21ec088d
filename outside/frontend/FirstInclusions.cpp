// The first inclusion of each file, from one pass over the source manager's table.
#include "outside/frontend/FirstInclusions.h"

#include <clang/Basic/SourceManager.h>

namespace frontend {

void FirstInclusions::List()
{
    m_listed = true;
    // The main file first, as translateFile looks there first.
    const clang::FileID main = m_sources.getMainFileID();
    if (main.isValid())
        if (const clang::FileEntry* file = m_sources.getFileEntryForID(main))
            m_first.emplace(file, main);
    for (unsigned i = 0, n = m_sources.local_sloc_entry_size(); i < n; ++i) {
        const clang::SrcMgr::SLocEntry& entry = m_sources.getLocalSLocEntry(i);
        if (!entry.isFile())
            continue;
        const clang::FileEntry* file = entry.getFile().getContentCache().OrigEntry;
        // The entry's own start lies in no other entry: its ID is the one
        // the table gives the start of a file's entry.
        if (file != nullptr && m_first.find(file) == m_first.end())
            m_first.emplace(file, m_sources.getFileID(clang::SourceLocation::getFromRawEncoding(entry.getOffset())));
    }
}

clang::FileID FirstInclusions::Of(const clang::FileEntry* file)
{
    if (file == nullptr)
        return clang::FileID();
    if (!m_listed)
        List();
    auto found = m_first.find(file);
    if (found != m_first.end())
        return found->second;
    // A file of a loaded module, or none of the unit's: asked once.
    return m_first.emplace(file, m_sources.translateFile(file)).first->second;
}

} // namespace frontend
