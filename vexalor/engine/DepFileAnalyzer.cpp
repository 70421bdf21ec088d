/*
 * Turns a dependency file into an ordered list of sources, all of it inside the constructor.
 * ReadEntries parses the text into entries of a source and its headers; the constructor then
 * repeatedly moves the entry with the most remaining headers into m_sources and strikes those
 * headers from the entries left. A separate flag per source name records what has been covered,
 * and a last pass appends the names still unflagged.
 */
#include "vexalor/engine/DepFileAnalyzer.h"

#include "framework/core/CFile.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct DepEntry {
    std::string source;
    std::vector<std::string> headers;   // in file order, duplicates kept
};

// Paths in .dep files use '\'; ours use '/'.
std::string ToSlashes(std::string text)
{
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    return text;
}

bool Skipped(const std::string& line)
{
    return line.empty() || line[0] == '#';
}

std::vector<DepEntry> ReadEntries(LPCTSTR lpszDepFile)
{
    CStdioFile file(lpszDepFile, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
    std::vector<DepEntry> entries;
    bool inEntry = false;
    CString line;
    while (file.ReadString(line)) {
        std::string text(line.GetString(), size_t(line.GetLength()));
        if (Skipped(text))
            continue;
        // A line outside an entry opens one, and its text up to the first space is the source:
        // '.\src\a.cpp : \' gives './src/a.cpp'. A line without a space is taken whole.
        if (!inEntry) {
            DepEntry entry;
            entry.source = ToSlashes(text.substr(0, text.find(' ')));
            entries.push_back(std::move(entry));
            inEntry = true;
            continue;
        }
        size_t first = text.find('"');
        size_t last = text.rfind('"');
        if (first == std::string::npos || first == last) {
            inEntry = false;   // ends the entry; the line itself is dropped
            continue;
        }
        std::string dependency = text.substr(first + 1, last - first - 1);
        if (dependency.find(".h") != std::string::npos)
            entries.back().headers.push_back(ToSlashes(dependency));
    }
    return entries;
}

// The name cut before its last '.', followed by ".h": the header a source goes with.
std::string HeaderOf(const std::string& name)
{
    size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".h";
}

} // namespace

DepFileAnalyzer::DepFileAnalyzer(LPCTSTR lpszDepFile, int /*nUnused*/)
{
    std::vector<DepEntry> entries = ReadEntries(lpszDepFile);

    std::vector<std::string> names;
    for (const DepEntry& entry : entries)
        names.push_back(entry.source);
    std::vector<bool> covered(names.size(), false);
    auto markFirst = [&](auto&& matches) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (matches(names[i])) {
                covered[i] = true;
                return;
            }
        }
    };

    while (!entries.empty()) {
        size_t best = 0;
        // The strict comparison keeps the earlier entry on a tie, so equal counts leave the file's
        // order.
        for (size_t i = 1; i < entries.size(); ++i) {
            if (entries[i].headers.size() > entries[best].headers.size())
                best = i;
        }
        DepEntry chosen = std::move(entries[best]);
        entries.erase(entries.begin() + std::ptrdiff_t(best));
        m_sources.Add(CString(chosen.source.c_str()));
        markFirst([&](const std::string& name) { return name == chosen.source; });

        for (const std::string& header : chosen.headers) {
            // The match includes the folder: './src/a.h' flags './src/a.cpp' but not 'a.cpp'.
            markFirst([&](const std::string& name) { return HeaderOf(name) == header; });
            for (size_t i = 0; i < entries.size();) {
                std::vector<std::string>& headers = entries[i].headers;
                if (headers.empty()) {
                    ++i;   // an entry without headers waits until the others are done
                    continue;
                }
                std::erase(headers, header);
                // An entry emptied here is dropped without being listed. With a.cpp {x.h, y.h} and
                // b.cpp {y.h}, choosing a.cpp empties b.cpp, which then reaches the list only
                // through the final pass, and not at all if b.h was among the headers of a chosen
                // source.
                if (headers.empty())
                    entries.erase(entries.begin() + std::ptrdiff_t(i));
                else
                    ++i;
            }
        }
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (!covered[i])
            m_sources.Add(CString(names[i].c_str()));
    }
}

DepFileAnalyzer::~DepFileAnalyzer() = default;

void DepFileAnalyzer::Read(std::istream& /*in*/) {}

void DepFileAnalyzer::Write(std::ostream& /*out*/) {}
