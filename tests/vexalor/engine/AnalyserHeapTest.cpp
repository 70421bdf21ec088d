// The analyser's restart for its heap, as the system sees the process after it.
#include "vexalor/engine/AnalyserHeap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the command and answers the first line it prints.
std::string FirstLine(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[512];
    if (std::fgets(buffer, sizeof buffer, pipe)) out = buffer;
    ::pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

} // namespace

// Started again for huge heap pages, the program is listed under its own
// name (ps, top, system monitors), not as "exe"; started through a link, under
// the link's name, as it was before; its environment is the user's again.
TEST(AnalyserHeap, TheProgramStartedAgainKeepsItsName)
{
    const std::string probe = QLM_HEAP_PROBE;
    EXPECT_EQ(FirstLine("env -u GLIBC_TUNABLES '" + probe + "' restart"), "heap_probe|-|1");
    EXPECT_EQ(FirstLine("GLIBC_TUNABLES=glibc.malloc.arena_max=2 '" + probe + "' restart"),
              "heap_probe|glibc.malloc.arena_max=2|1");
    // Started again for its threads' caches alone, its heap asks for no huge pages.
    EXPECT_EQ(FirstLine("env -u GLIBC_TUNABLES '" + probe + "' restart-small"), "heap_probe|-|0");

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("heap-probe-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path link = folder / "vexalor";
    std::filesystem::create_symlink(probe, link);
    EXPECT_EQ(FirstLine("env -u GLIBC_TUNABLES '" + link.string() + "' restart"), "vexalor|-|1");
    std::filesystem::remove_all(folder);
}

// The program is started again with huge heap pages and a larger cache of
// freed blocks for each thread, after the user's own tunables; a size of that
// cache the user chose stands.
TEST(AnalyserHeap, TheHeapIsTunedAfterTheUsersOwnTunables)
{
    const std::string ours = "glibc.malloc.hugetlb=1:glibc.malloc.tcache_count=1024";
    const struct {
        const char* user;
        std::string asked;
    } cases[] = {
        {nullptr, ours},
        {"", ours},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:" + ours},
        {"glibc.malloc.tcache_count=16", "glibc.malloc.tcache_count=16:glibc.malloc.hugetlb=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeapTunablesOver(c.user), c.asked) << (c.user ? c.user : "(none)");
    EXPECT_EQ(HeapTunables(), ours);

    // Without huge pages only the cache is asked for, and nothing when the user sized it.
    EXPECT_EQ(HeapTunablesOver(nullptr, false), "glibc.malloc.tcache_count=1024");
    EXPECT_EQ(HeapTunablesOver("glibc.malloc.arena_max=2", false),
              "glibc.malloc.arena_max=2:glibc.malloc.tcache_count=1024");
    EXPECT_EQ(HeapTunablesOver("glibc.malloc.tcache_count=16", false), "glibc.malloc.tcache_count=16");
}

// Huge pages are not asked for where a balloon hands freed blocks of a huge
// page back to the host: each would cost the host's work again at its next
// fault. Bit 5 of a balloon's features is its reporting of free pages.
TEST(AnalyserHeap, HugePagesAreNotAskedForWhereFreedOnesGoBackToTheHost)
{
    const std::string reporting = "01100101000000000000000000000000100000000000000000000000000000000000000000000";
    const std::string silent = "01100001000000000000000000000000100000000000000000000000000000000000000000000";
    const struct {
        std::vector<std::string> features;
        bool reported;
    } cases[] = {
        {{reporting}, true},           // a virtual machine that gives freed memory back
        {{silent}, false},             // a balloon that reports nothing
        {{silent, reporting}, true},   // one of two balloons reports
        {{}, false},                   // no balloon
        {{"0110"}, false},             // too few bits to say
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportsFreedPages(c.features), c.reported) << c.features.size() << " balloon(s)";
}

// After an analysis the heap keeps what it holds free for the next one, up to
// a quarter of the machine's memory; beyond that, or where the machine's
// memory is not known, it gives it all back.
TEST(AnalyserHeap, FreedMemoryIsKeptUpToAQuarterOfTheMachine)
{
    constexpr size_t MB = size_t(1) << 20;
    const struct {
        size_t freeInHeap, machine;
        bool kept;
    } cases[] = {
        {150 * MB, 24576 * MB, true},    // a dense header's parse on a large machine
        {0, 2048 * MB, true},
        {512 * MB, 2048 * MB, true},     // exactly a quarter
        {512 * MB + 1, 2048 * MB, false},
        {1536 * MB, 4096 * MB, false},   // a huge header on a small machine
        {1 * MB, 0, false},              // the machine's memory unknown
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepsFreedMemory(c.freeInHeap, c.machine), c.kept) << c.freeInHeap << " of " << c.machine;
}
