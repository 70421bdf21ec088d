// The analyser's heap: one for all threads, freed memory kept through an analysis.
#include "vexalor/engine/AnalyserHeap.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int LARGEST_HEAP_BLOCK = 32 << 20;
// The C library's own limit for giving back the top of the heap.
constexpr int USUAL_TRIM_LIMIT = 128 << 10;
// Free memory the heap keeps after an analysis: at most this share of the
// machine's memory.
constexpr size_t FREED_MEMORY_KEPT_SHARE = 4;

std::atomic<int> g_keeping{0};
bool g_hugePages = false;

const char* const TUNABLES = "GLIBC_TUNABLES";
const char* const HUGE_PAGES_TUNABLE = "glibc.malloc.hugetlb";
// The setting that asks for huge pages, as the program is started again with it.
const char* const HUGE_PAGES_ASKED = "glibc.malloc.hugetlb=1";
// How many freed blocks of each small size (up to about a kilobyte) a thread
// keeps at hand, where the C library keeps seven. An analysis builds, writes
// and frees its entities by the hundred thousand, then reads them back: each
// block that misses this cache takes the heap's slower paths. On a
// member-dense header this saves about 4% of the analysis thread's own work
// for under 2 MB more at the peak (4096 saved a little more for 30 MB).
const char* const THREAD_CACHE_TUNABLE = "glibc.malloc.tcache_count";
const char* const THREAD_CACHE_BLOCKS = "1024";
// Set for the program started again: the value the tunables had before,
// after a "+" (or "-" when they were not set).
const char* const STARTED_AGAIN = "VEXALOR_HEAP_TUNABLES_WERE";

// The first line of a file of the system's; empty when it cannot be read.
std::string FirstLineOf(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// True when the system gives huge pages to the memory a program asks them
// for, and only then ("always" gives them without asking).
bool HugePagesGivenWhenAsked()
{
    return FirstLineOf("/sys/kernel/mm/transparent_hugepage/enabled").find("[madvise]") != std::string::npos;
}

// The balloon's feature bit that tells free pages are reported to the host.
constexpr size_t BALLOON_REPORTS_FREE_PAGES = 5;

// The tunables as they were, from their value kept under STARTED_AGAIN.
void PutBackTunables(const char* before)
{
    if (before[0] == '+')
        setenv(TUNABLES, before + 1, 1);
    else
        unsetenv(TUNABLES);
    unsetenv(STARTED_AGAIN);
}

// The program's own file, as the system knows it; empty when it is gone
// (replaced since it started) or unknown.
std::string OwnPath()
{
    char path[PATH_MAX + 1];
    const ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    if (n <= 0)
        return std::string();
    std::string own(path, size_t(n));
    if (own.size() > 10 && own.compare(own.size() - 10, 10, " (deleted)") == 0)
        return std::string();
    return own;
}

bool UnderSanitizer()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

void StartWithHugeHeapPages(char** argv)
{
    if (const char* before = std::getenv(STARTED_AGAIN)) {
        // The program started again, under the name it was started by the
        // first time (a link's, when it was started through one).
        const char* tunables = std::getenv(TUNABLES);
        g_hugePages = tunables != nullptr && std::strstr(tunables, HUGE_PAGES_ASKED) != nullptr;
        PutBackTunables(before);
        if (argv != nullptr && argv[0] != nullptr) {
            const char* name = std::strrchr(argv[0], '/');
            prctl(PR_SET_NAME, name != nullptr ? name + 1 : argv[0]);
        }
        return;
    }
    // A sanitizer's allocator replaces the C library's heap.
    if (UnderSanitizer() || argv == nullptr || argv[0] == nullptr || !HugePagesGivenWhenAsked())
        return;
    const char* tunables = std::getenv(TUNABLES);
    // The user's own choice of the setting stands.
    if (tunables != nullptr && std::strstr(tunables, HUGE_PAGES_TUNABLE) != nullptr) {
        g_hugePages = std::strstr(tunables, "glibc.malloc.hugetlb=0") == nullptr;
        return;
    }
    // Where huge pages cost more than they save, the heap stays on small
    // pages; its threads' caches are made larger all the same.
    const bool hugePages = !FreedHugePagesGoBackToTheHost();
    if (!hugePages && HeapTunablesOver(tunables, false) == (tunables != nullptr ? tunables : ""))
        return;
    StartAgainWithHeapTunables(argv, hugePages);
}

void StartAgainWithHeapTunables(char** argv, bool hugePages)
{
    const char* tunables = std::getenv(TUNABLES);
    const std::string before = tunables != nullptr ? std::string("+") + tunables : std::string("-");
    setenv(STARTED_AGAIN, before.c_str(), 1);
    setenv(TUNABLES, HeapTunablesOver(tunables, hugePages).c_str(), 1);
    // Started by its own file's path: the system names a process after the
    // file it started, and "/proc/self/exe" would make it "exe" in every
    // process list.
    const std::string self = OwnPath();
    if (!self.empty())
        execv(self.c_str(), argv);
    execv("/proc/self/exe", argv);
    // Not started again: this program goes on as it is.
    PutBackTunables(before.c_str());
}

std::string HeapTunablesOver(const char* tunables, bool hugePages)
{
    std::string asked = hugePages ? HUGE_PAGES_ASKED : "";
    // The user's own choice of the cache stands.
    if (tunables == nullptr || std::strstr(tunables, THREAD_CACHE_TUNABLE) == nullptr)
        asked += std::string(asked.empty() ? "" : ":") + THREAD_CACHE_TUNABLE + "=" + THREAD_CACHE_BLOCKS;
    if (tunables != nullptr && tunables[0] != '\0')
        asked = asked.empty() ? std::string(tunables) : std::string(tunables) + ":" + asked;
    return asked;
}

std::string HeapTunables()
{
    return HeapTunablesOver(nullptr);
}

bool HeapAsksForHugePages()
{
    return g_hugePages;
}

bool FreedHugePagesGoBackToTheHost()
{
    // The driver's folder lists each balloon device it drives as "virtioN".
    std::vector<std::string> features;
    std::error_code error;
    std::filesystem::directory_iterator device("/sys/bus/virtio/drivers/virtio_balloon", error);
    for (; !error && device != std::filesystem::directory_iterator(); device.increment(error))
        if (device->path().filename().string().rfind("virtio", 0) == 0)
            features.push_back(FirstLineOf((device->path() / "features").string()));
    return ReportsFreedPages(features);
}

bool ReportsFreedPages(const std::vector<std::string>& balloonFeatures)
{
    // Whatever size of block the system reports from (at most two huge
    // pages), a parse frees hundreds of megabytes at once, which join into
    // blocks of that size and go back.
    for (const std::string& bits : balloonFeatures)
        if (bits.size() > BALLOON_REPORTS_FREE_PAGES && bits[BALLOON_REPORTS_FREE_PAGES] == '1')
            return true;
    return false;
}

void ShareOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
    mallopt(M_TRIM_THRESHOLD, USUAL_TRIM_LIMIT);
}

void KeepFreedMemory()
{
    if (g_keeping.fetch_add(1) == 0)
        mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

void GiveBackFreedMemory()
{
    if (g_keeping.fetch_sub(1) == 1)
        mallopt(M_TRIM_THRESHOLD, USUAL_TRIM_LIMIT);
    // The heap's top goes back with the next free at its end, at the usual
    // limit. What is free below it stays for the next analysis unless there
    // is too much of it: handing it back splits the huge pages it shares with
    // the entities kept, and the next parse that reuses it then runs on small
    // pages and faults each one.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const size_t memory = pages > 0 && pageSize > 0 ? size_t(pages) * size_t(pageSize) : 0;
    if (!KeepsFreedMemory(mallinfo2().fordblks, memory))
        malloc_trim(0);
}

bool KeepsFreedMemory(size_t freeInHeap, size_t machineMemory)
{
    return machineMemory != 0 && freeInHeap <= machineMemory / FREED_MEMORY_KEPT_SHARE;
}
