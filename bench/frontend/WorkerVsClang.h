#pragma once
// What the generated-header benchmarks share: the worker's analysis of one
// header against `clang++-14 -fsyntax-only` of the same header, each side in
// a process of its own, in turn, the least of five rounds counting.
// Bounds: the worker's processor time at most 1.2 times clang's (as clang
// runs by default), its process's from its start to its end without what the
// benchmark does itself once the analysis has ended (counting the classes,
// measuring what is kept, letting go of the project); the process's peak
// memory at most clang's peak plus what the analysis keeps (the module's
// entities); the classes found as generated. The worker starts as the
// program does, its heap asking for huge pages where the system gives them
// on request; where it does not, the time is printed against the 1.2 and not
// bound. Clang is also timed with its heap asking for huge pages, the like
// for like figure, printed. A shape run at two sizes is also bound in how
// the worker's time grows against clang's (WorkerAgainstClangAtTwoSizes).
#include "bench/GrowthBound.h"
#include "bench/frontend/WorkerHost.h"
#include "vexalor/engine/VxlVcProject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace frontendbench
{

namespace fs = std::filesystem;

constexpr double TIME_BOUND = 1.2;
constexpr int RUNS = 5;

// Resident memory of this process now, in kilobytes.
inline long ResidentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Processor time of this process so far, all threads.
inline double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Run
{
    double seconds = 0;   // processor time
    long peakKb = 0;      // the process's peak resident memory
    long keptKb = 0;      // what the analysis keeps, from the worker's side
    size_t classes = 0;
    bool ok = false;
};

// Runs `work` in a child process; its processor time and peak come from the
// system, what it writes to the pipe from the child: what the analysis keeps,
// the classes found and the microseconds of the child's own checking, which
// do not count.
template <class Work> Run InChild(Work&& work)
{
    int fds[2];
    Run run;
    if (pipe(fds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long numbers[3] = {0, 0, 0};
        const int status = work(numbers);
        if (write(fds[1], numbers, sizeof numbers) != sizeof numbers) _exit(3);
        _exit(status);
    }
    close(fds[1]);
    long numbers[3] = {0, 0, 0};
    const bool read_ok = read(fds[0], numbers, sizeof numbers) == sizeof numbers;
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return run;
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    run.seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime) - double(numbers[2]) * 1e-6;
    run.peakKb = usage.ru_maxrss;
    run.keptKb = numbers[0];
    run.classes = size_t(numbers[1]);
    run.ok = read_ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

inline size_t CountClasses(const VxlNode* top)
{
    size_t classes = 0;
    for (VxlNode* n = top->GetNextInTree(top); n != nullptr; n = top->GetNextInTree(n))
        classes += n->GetKind() == VXL_K_CLASS && n->IsScope() ? 1 : 0;
    return classes;
}

// The worker and clang on one header: the best round of each side.
struct Sides
{
    uintmax_t bytes = 0;
    Run ours, clang, clangHuge;
    double Ratio() const { return ours.seconds / clang.seconds; }
};

// One header `write` makes, in a folder of its own, with the worker's and
// clang's arguments; the header goes with it.
class Header
{
public:
    Header(const char* name, const std::function<void(std::ostream&)>& write)
        : m_folder(fs::temp_directory_path() / (std::string("vxl-") + name + "-" + std::to_string(getpid())))
    {
        fs::create_directories(m_folder);
        m_path = (m_folder / (std::string(name) + ".h")).string();
        {
            std::ofstream out(m_path);
            write(out);
        }
        m_clangArgs = {"clang++-14", "-fsyntax-only", "-x", "c++", "-std=gnu++17"};
        for (const char* m : kMacros) {
            m_macros += std::string(m) + "\x01";
            if (std::string(m).rfind("__cplusplus", 0) != 0) m_clangArgs.push_back(std::string("-D") + m);
        }
        for (const std::string& d : GetCompilerFolders()) {
            m_directories += d + "\x01";
            m_clangArgs.push_back("-I" + d);
        }
        m_clangArgs.push_back(m_path);
    }
    ~Header() { fs::remove_all(m_folder); }
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;

    uintmax_t Bytes() const { return fs::file_size(m_path); }

    // The worker's analysis of the header in a child process.
    Run Ours() const
    {
        return InChild([&](long* numbers) {
            const long before = ResidentKb();
            double ended = 0;
            {
                VxlProject project;
                if (!AnalyseAlone(project, m_path, m_macros, m_directories)) return 2;
                ended = ProcessSeconds();
                malloc_trim(0);
                numbers[0] = std::max(0L, ResidentKb() - before);
                numbers[1] = long(CountClasses(&project));
            }
            numbers[2] = long((ProcessSeconds() - ended) * 1e6);
            return 0;
        });
    }

    // clang's syntax check of the header, its heap as it runs by default or
    // tuned as the worker's.
    Run Clang(bool hugePages) const
    {
        return InChild([&](long*) {
            std::vector<std::string> args = m_clangArgs;
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // The child's own child: its figures reach this process's parent through wait4 of it.
            const pid_t pid = fork();
            if (pid == 0) {
                if (hugePages) setenv("GLIBC_TUNABLES", HeapTunables().c_str(), 1);
                execvp(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        });
    }

    // One round of the sides in turn, kept where it is their best; false
    // (and which failed, on the error stream) when one failed.
    bool Round(const char* name, bool hugePages, bool first, Sides& best) const
    {
        const Run a = Ours();
        const Run b = Clang(false);
        const Run c = hugePages ? Clang(true) : b;
        if (!a.ok || !b.ok || !c.ok) {
            std::fprintf(stderr, "%s: %s failed\n", name, a.ok ? "clang++-14" : "the worker");
            return false;
        }
        if (first || a.seconds < best.ours.seconds) best.ours = a;
        if (first || b.seconds < best.clang.seconds) best.clang = b;
        if (first || c.seconds < best.clangHuge.seconds) best.clangHuge = c;
        best.bytes = Bytes();
        return true;
    }

private:
    fs::path m_folder;
    std::string m_path, m_macros, m_directories;
    std::vector<std::string> m_clangArgs;
};

// Prints the figures of one header and answers whether they are within the
// bounds: the time (where the heap gets huge pages on request), the memory
// and the classes found.
inline bool Report(const char* name, const char* what, size_t expectedClasses, const Sides& best)
{
    const bool hugePages = HeapAsksForHugePages();
    const double ratio = best.Ratio();
    const long allowedKb = best.clang.peakKb + best.ours.keptKb;
    std::printf("%s: the worker on %s (%.1f MB, %zu classes found, %zu expected) %.3f s / clang++-14 -fsyntax-only "
                "%.3f s = %.2f (%s %.2f; processor time, best of %d); peak %ld MB, clang's %ld MB plus the %ld MB "
                "kept = %ld MB\n",
                name, what, double(best.bytes) / 1e6, best.ours.classes, expectedClasses, best.ours.seconds,
                best.clang.seconds, ratio,
                hugePages ? "bound" : "target, not bound, the heap here getting no huge pages on request:", TIME_BOUND,
                RUNS, best.ours.peakKb / 1024, best.clang.peakKb / 1024, best.ours.keptKb / 1024, allowedKb / 1024);
    if (hugePages)
        std::printf("%s: like for like, clang++-14 with its heap tuned as the worker's (%s): %.3f s, "
                    "the worker %.2f times that\n",
                    name, HeapTunables().c_str(), best.clangHuge.seconds, best.ours.seconds / best.clangHuge.seconds);
    bool met = true;
    if (hugePages && ratio > TIME_BOUND) {
        std::printf("%s: time bound missed\n", name);
        met = false;
    }
    if (best.ours.peakKb > allowedKb) {
        std::printf("%s: memory bound missed\n", name);
        met = false;
    }
    if (best.ours.classes < expectedClasses) {
        std::printf("%s: classes missing\n", name);
        met = false;
    }
    return met;
}

// The benchmark `name` on the header `write` makes in a folder of its own,
// holding at least `expectedClasses` defined classes. Called from main, the
// program's start-up done (the heap, the analyser's classes). Returns the
// program's exit code.
inline int WorkerAgainstClang(const char* name, const char* what, size_t expectedClasses,
                              const std::function<void(std::ostream&)>& write)
{
    const Header header(name, write);
    const bool hugePages = HeapAsksForHugePages();
    Sides best;
    for (int round = 0; round < RUNS; ++round)
        if (!header.Round(name, hugePages, round == 0, best)) return 1;
    return Report(name, what, expectedClasses, best) ? 0 : 1;
}

// One size of a header for WorkerAgainstClangAtTwoSizes.
struct Size
{
    std::string what;
    size_t expectedClasses = 0;
    std::function<void(std::ostream&)> write;
};

// The benchmark at a small and a large size of one shape, the sizes' rounds
// in turn: each within the bounds above, and the worker's time growing at
// most kGrowthBound times as fast as clang's from the small to the large.
// The growth is held against clang with its heap tuned as the worker's
// where the heap gets huge pages on request: a growth bound catches work
// that is not linear, not the memory hierarchy, and huge pages spare the
// small size's parse more of its misses of the address translation than
// the large one's. The growth against clang as it runs by default is
// printed beside it.
inline int WorkerAgainstClangAtTwoSizes(const char* name, const Size& small, const Size& large)
{
    const Header smallHeader((std::string(name) + "-small").c_str(), small.write);
    const Header largeHeader((std::string(name) + "-large").c_str(), large.write);
    const bool hugePages = HeapAsksForHugePages();
    Sides bestSmall, bestLarge;
    for (int round = 0; round < RUNS; ++round)
        if (!smallHeader.Round(name, hugePages, round == 0, bestSmall) ||
            !largeHeader.Round(name, hugePages, round == 0, bestLarge))
            return 1;
    bool met = Report(name, small.what.c_str(), small.expectedClasses, bestSmall);
    met = Report(name, large.what.c_str(), large.expectedClasses, bestLarge) && met;
    const double ours = bestLarge.ours.seconds / bestSmall.ours.seconds;
    const double clang = bestLarge.clang.seconds / bestSmall.clang.seconds;
    const double clangHuge = bestLarge.clangHuge.seconds / bestSmall.clangHuge.seconds;
    const double relative = ours / (hugePages ? clangHuge : clang);
    const bool grew = relative <= bench::kGrowthBound;
    std::printf("%s: from %.1f MB to %.1f MB the worker's time grows %.2fx, clang's %.2fx (%.2f against it), "
                "clang's with its heap tuned as the worker's %.2fx: relative growth %.2f (bound %.1f)%s\n",
                name, double(bestSmall.bytes) / 1e6, double(bestLarge.bytes) / 1e6, ours, clang, ours / clang,
                clangHuge, relative, bench::kGrowthBound, grew ? "" : "  MISSED");
    return met && grew ? 0 : 1;
}

} // namespace frontendbench
