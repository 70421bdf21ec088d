// The file ID each file of a unit was first read under, as the source
// manager's translateFile answers, found in one pass over its table: that
// lookup reads the table from its start at every call, and a unit of many
// headers holds an entry for every macro expansion besides its files.
#pragma once

#include <clang/Basic/SourceLocation.h>

#include <unordered_map>

namespace clang {
class FileEntry;
class SourceManager;
} // namespace clang

namespace frontend {

class FirstInclusions {
public:
    explicit FirstInclusions(const clang::SourceManager& sources) : m_sources(sources) {}

    // translateFile(file): the main file's ID for the main file, else the
    // first entry read from the file; invalid for a file the unit never read.
    clang::FileID Of(const clang::FileEntry* file);

private:
    void List();

    const clang::SourceManager& m_sources;
    std::unordered_map<const clang::FileEntry*, clang::FileID> m_first;
    bool m_listed = false;
};

} // namespace frontend
