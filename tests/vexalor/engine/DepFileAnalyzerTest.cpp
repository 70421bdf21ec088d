// Source order computed from ".dep" fixtures (CRLF and LF line ends).
#include "vexalor/engine/DepFileAnalyzer.h"

#include "framework/core/CException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "tests/TestPaths.h"

namespace {

std::string Fixture(const char* name)
{
    return QlmTestDataDir() + "/" + name;
}

// Returns the analyzer's order as plain strings, copied out before the local analyzer is
// destroyed. The second parameter is handed on to the constructor only so that a test can vary it.
std::vector<std::string> Sources(const char* name, int unused = 0)
{
    DepFileAnalyzer analyzer(Fixture(name).c_str(), unused);
    std::vector<std::string> out;
    for (int i = 0; i < analyzer.GetSources().GetSize(); ++i)
        out.emplace_back(analyzer.GetSources()[i].GetString());
    return out;
}

using List = std::vector<std::string>;

// Each row compares the complete list, so a lost, extra or misplaced source fails it; the reason
// is printed with the failure.
TEST(DepFileAnalyzer, SourceOrders)
{
    struct Row {
        const char* file;
        List expected;
        const char* why;
    } rows[] = {
        {"simple-crlf.dep", {"big.cpp", "small.cpp"}, "5 headers before 3"},
        {"tie.dep", {"first.cpp", "second.cpp"}, "equal counts: file order"},
        {"covered.dep", {"b.cpp", "c.cpp", "e.cpp", "d.cpp"},
         "a.cpp is covered by b.cpp and its emptied entry dropped; d.cpp has no headers and comes last"},
        {"uncovered.dep", {"w.cpp", "x.cpp", "y.cpp"},
         "duplicates count; y.cpp, dropped but not covered, is appended"},
        {"adjacent.dep", {"three.cpp", "one.cpp"}, "a source line right after another is lost"},
        {"resources.dep", {"lib.cpp", "app.cpp"}, "resource files do not count, .hpp does"},
        {"vc6-crlf.dep", {"./Demo.cpp", "./Demo.rc"}, "Visual C++ file, CRLF"},
        {"vc6-lf.dep", {"./Demo.cpp", "./Demo.rc"}, "the same file with LF"},
        {"unterminated.dep", {"solo.cpp"}, "the file's end ends the entry"},
        {"empty.dep", {}, "nothing"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Sources(row.file), row.expected) << row.file << ": " << row.why;
}

TEST(DepFileAnalyzer, SecondArgumentChangesNothing)
{
    // This fixture has a covered source, a dropped entry and a source without headers, so a change
    // in any of those steps would show.
    EXPECT_EQ(Sources("covered.dep", 0), Sources("covered.dep", 1));
}

TEST(DepFileAnalyzer, MissingFileRaisesFileException)
{
    // No method is called on the temporary, so the constructor itself must read the file and
    // throw. The fixture's string lives until the full expression ends, which keeps the pointer
    // valid meanwhile.
    EXPECT_THROW(DepFileAnalyzer(Fixture("missing.dep").c_str(), 0), CFileException);
}

} // namespace
