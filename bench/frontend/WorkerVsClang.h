#pragma once
// What the generated-header benchmarks share: the worker's analysis of one
// header against `clang++-14 -fsyntax-only` of the same header, each side in
// a process of its own, back to back in each of seven rounds (their order
// alternating), a ratio taken per round and the median of the rounds held
// to the bound, their spread printed beside it.
// Two ratios, each at most 1.2 (the goal, printed, 1.0): the worker as the
// program runs, its heap asking for huge pages where the system gives them
// on request, and the worker with huge pages refused (the program started
// afresh with GLIBC_TUNABLES=glibc.malloc.hugetlb=0, the system's setting as
// it is), each against clang as it runs by default. The share of the
// worker's anonymous memory that came on huge pages is printed with each.
// The worker's time is its process's processor time from its start to its
// end without what the benchmark does itself once the analysis has ended
// (counting the classes, measuring what is kept, letting go of the project)
// and, started afresh, before it began (the system compiler asked for its
// include folders among it, as the program asks once when it starts). The
// process's peak memory is at most clang's peak plus what the analysis keeps
// (the module's entities); the classes found as generated. A shape run at
// two sizes is also bound in how the worker's time grows against clang's
// (WorkerAgainstClangAtTwoSizes).
#include "bench/BenchTiming.h"
#include "bench/GrowthBound.h"
#include "bench/HugePageShare.h"
#include "bench/frontend/WorkerHost.h"
#include "vexalor/engine/VxlVcProject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
constexpr double TIME_GOAL = 1.0;
constexpr int ROUNDS = 7;
// Set in the worker started afresh: the pipe's end to write its figures to
// and the header to analyse, as "fd:path".
const char* const WORKER_JOB = "VXL_BENCH_WORKER_JOB";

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
    bench::HugePageShare huge;   // the worker's, as its analysis ended
    bool ok = false;
};

// What a worker writes to the pipe: what the analysis keeps, the classes
// found, the microseconds of the child's own work that do not count, its
// anonymous memory and the huge part of it as the analysis ended.
constexpr int FIGURES = 5;

// Runs `work` in a child process; its processor time and peak come from the
// system, the figures from what it writes to the pipe whose end `work` gets.
template <class Work> Run InChild(Work&& work)
{
    int fds[2];
    Run run;
    if (pipe(fds) != 0) return run;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long numbers[FIGURES] = {0, 0, 0, 0, 0};
        const int status = work(numbers, fds[1]);
        if (write(fds[1], numbers, sizeof numbers) != sizeof numbers) _exit(3);
        _exit(status);
    }
    close(fds[1]);
    long numbers[FIGURES] = {0, 0, 0, 0, 0};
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
    run.huge.anonymousKb = numbers[3];
    run.huge.hugeKb = numbers[4];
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

// The macros and include folders the worker is given, as the program joins them.
inline std::string WorkerMacros()
{
    std::string macros;
    for (const char* m : kMacros) macros += std::string(m) + "\x01";
    return macros;
}

inline std::string WorkerDirectories()
{
    std::string directories;
    for (const std::string& d : GetCompilerFolders()) directories += d + "\x01";
    return directories;
}

// The worker's analysis of `path` in this process, its figures in `numbers`;
// the program's exit code.
inline int AnalyseForFigures(const std::string& path, long* numbers)
{
    // The include folders as the program's directory list holds them before
    // any analysis: the system compiler is asked for its own once, when the
    // list is set up, never by an analysis. A worker started afresh asks here,
    // and what the compiler's processes took does not count either (the
    // system counts a child's waited-for children in its time).
    const std::string macros = WorkerMacros(), directories = WorkerDirectories();
    const double started = ProcessSeconds() + bench::ChildrenSeconds();
    const long before = ResidentKb();
    double ended = 0;
    {
        VxlProject project;
        if (!AnalyseAlone(project, path, macros, directories)) return 2;
        ended = ProcessSeconds();
        const bench::HugePageShare huge = bench::ReadHugePageShare();
        numbers[3] = huge.anonymousKb;
        numbers[4] = huge.hugeKb;
        malloc_trim(0);
        numbers[0] = std::max(0L, ResidentKb() - before);
        numbers[1] = long(CountClasses(&project));
    }
    numbers[2] = long((started + ProcessSeconds() - ended) * 1e6);
    return 0;
}

inline char** g_programArguments = nullptr;

// Starts the benchmark as the program starts (StartAsTheAnalyser). Started
// afresh as a worker (WORKER_JOB), it analyses the header, writes its
// figures to the pipe and ends here.
inline void StartWorkerBench(char** argv)
{
    StartAsTheAnalyser(argv);
    g_programArguments = argv;
    const char* job = std::getenv(WORKER_JOB);
    if (job == nullptr) return;
    char* rest = nullptr;
    const int fd = int(std::strtol(job, &rest, 10));
    if (rest == nullptr || *rest != ':') _exit(4);
    long numbers[FIGURES] = {0, 0, 0, 0, 0};
    const int status = AnalyseForFigures(rest + 1, numbers);
    if (write(fd, numbers, sizeof numbers) != sizeof numbers) _exit(3);
    _exit(status);
}

// One header `write` makes, in a folder of its own, with clang's arguments;
// the header goes with it.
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
        for (const char* m : kMacros)
            if (std::string(m).rfind("__cplusplus", 0) != 0) m_clangArgs.push_back(std::string("-D") + m);
        for (const std::string& d : GetCompilerFolders()) m_clangArgs.push_back("-I" + d);
        m_clangArgs.push_back(m_path);
    }
    ~Header() { fs::remove_all(m_folder); }
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;

    uintmax_t Bytes() const { return fs::file_size(m_path); }

    // The worker's analysis of the header in a child process: forked from
    // this one as the program runs, or started afresh with huge pages refused.
    Run Ours(bool refused) const
    {
        return InChild([&](long* numbers, int fd) {
            if (!refused) return AnalyseForFigures(m_path, numbers);
            const char* tunables = std::getenv("GLIBC_TUNABLES");
            const std::string refusal = "glibc.malloc.hugetlb=0";
            setenv("GLIBC_TUNABLES", tunables != nullptr && tunables[0] != '\0'
                                         ? (std::string(tunables) + ":" + refusal).c_str() : refusal.c_str(), 1);
            setenv(WORKER_JOB, (std::to_string(fd) + ":" + m_path).c_str(), 1);
            execv("/proc/self/exe", g_programArguments);
            return 127;
        });
    }

    // clang's syntax check of the header, its heap as it runs by default.
    Run Clang() const
    {
        return InChild([&](long*, int) {
            std::vector<std::string> args = m_clangArgs;
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // The child's own child: its figures reach this process's parent through wait4 of it.
            const pid_t pid = fork();
            if (pid == 0) {
                execvp(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        });
    }

private:
    fs::path m_folder;
    std::string m_path;
    std::vector<std::string> m_clangArgs;
};

// One side's runs over the rounds.
struct Side
{
    std::vector<Run> runs;
    double MedianSeconds() const
    {
        std::vector<double> s;
        for (const Run& r : runs) s.push_back(r.seconds);
        std::sort(s.begin(), s.end());
        return s.empty() ? 0 : s.size() % 2 ? s[s.size() / 2] : (s[s.size() / 2 - 1] + s[s.size() / 2]) / 2;
    }
    long PeakKb() const
    {
        long peak = 0;
        for (const Run& r : runs) peak = std::max(peak, r.peakKb);
        return peak;
    }
    // The least huge share of the rounds, and the greatest.
    double LeastHugeShare() const
    {
        double least = 1;
        for (const Run& r : runs) least = std::min(least, r.huge.Share());
        return least;
    }
    double MostHugeShare() const
    {
        double most = 0;
        for (const Run& r : runs) most = std::max(most, r.huge.Share());
        return most;
    }
};

// The worker (as it runs and with huge pages refused) and clang on one
// header over the rounds, with the ratios each round gave.
struct Sides
{
    uintmax_t bytes = 0;
    Side ours, refused, clang;
    bench::PairedRatios asRuns, hugeRefused;
};

// One round, the sides back to back, their order alternating with the
// round; false (and which failed, on the error stream) when one failed.
inline bool Round(const char* name, const Header& header, int round, Sides& sides)
{
    Run ours, refused, clang;
    if (round % 2 == 0) {
        ours = header.Ours(false);
        clang = header.Clang();
        refused = header.Ours(true);
    } else {
        refused = header.Ours(true);
        clang = header.Clang();
        ours = header.Ours(false);
    }
    if (!ours.ok || !refused.ok || !clang.ok) {
        std::fprintf(stderr, "%s: %s failed\n", name,
                     !clang.ok ? "clang++-14" : !ours.ok ? "the worker" : "the worker with huge pages refused");
        return false;
    }
    sides.ours.runs.push_back(ours);
    sides.refused.runs.push_back(refused);
    sides.clang.runs.push_back(clang);
    sides.asRuns.Add(ours.seconds, clang.seconds);
    sides.hugeRefused.Add(refused.seconds, clang.seconds);
    sides.bytes = header.Bytes();
    return true;
}

// Prints the figures of one header and answers whether they are within the
// bounds: both ratios, the memory and the classes found.
inline bool Report(const char* name, const char* what, size_t expectedClasses, const Sides& sides)
{
    const Run& first = sides.ours.runs.front();
    std::printf("%s: the worker on %s (%.1f MB, %zu classes found, %zu expected); %s; clang++-14 -fsyntax-only "
                "%.3f s (median of %d rounds, processor time)\n",
                name, what, double(sides.bytes) / 1e6, first.classes, expectedClasses,
                bench::DescribeHugePageSetting().c_str(), sides.clang.MedianSeconds(), ROUNDS);
    bool met = true;
    auto ratio = [&](const char* how, const Side& side, const bench::PairedRatios& r) {
        const bool within = r.Median() <= TIME_BOUND;
        std::printf("%s:   the worker %s: %.3f s, %.2f times clang (median of the paired rounds, spread %.2f to "
                    "%.2f; bound %.1f, goal %.1f%s); huge pages %.0f to %.0f %% of its anonymous memory "
                    "(last round %s)%s\n",
                    name, how, side.MedianSeconds(), r.Median(), r.Least(), r.Most(), TIME_BOUND, TIME_GOAL,
                    r.Median() <= TIME_GOAL ? ", met" : ", not met", side.LeastHugeShare() * 100,
                    side.MostHugeShare() * 100, bench::DescribeHugePageShare(side.runs.back().huge).c_str(),
                    within ? "" : "  MISSED");
        met = met && within;
    };
    ratio("as the program runs", sides.ours, sides.asRuns);
    ratio("with huge pages refused", sides.refused, sides.hugeRefused);
    const long clangPeak = sides.clang.PeakKb();
    for (const Side* side : {&sides.ours, &sides.refused}) {
        const long peak = side->PeakKb();
        long kept = 0;
        for (const Run& r : side->runs) kept = std::max(kept, r.keptKb);
        const bool within = peak <= clangPeak + kept;
        std::printf("%s:   peak %ld MB%s, clang's %ld MB plus the %ld MB kept = %ld MB%s\n", name, peak / 1024,
                    side == &sides.ours ? "" : " (huge pages refused)", clangPeak / 1024, kept / 1024,
                    (clangPeak + kept) / 1024, within ? "" : "  memory bound missed");
        met = met && within;
        for (const Run& r : side->runs)
            if (r.classes < expectedClasses) {
                std::printf("%s: classes missing\n", name);
                return false;
            }
    }
    return met;
}

// The benchmark `name` on the header `write` makes in a folder of its own,
// holding at least `expectedClasses` defined classes. Called from main, the
// program's start-up done (StartWorkerBench). Returns the program's exit code.
inline int WorkerAgainstClang(const char* name, const char* what, size_t expectedClasses,
                              const std::function<void(std::ostream&)>& write)
{
    const Header header(name, write);
    Sides sides;
    for (int round = 0; round < ROUNDS; ++round)
        if (!Round(name, header, round, sides)) return 1;
    return Report(name, what, expectedClasses, sides) ? 0 : 1;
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
// most kGrowthBound times as fast as clang's from the small to the large
// (their median times). The growth is held with huge pages refused, the
// worker's as clang's as it runs by default: a growth bound catches work
// that is not linear, not the memory hierarchy, and huge pages spare the
// small size's parse more of its misses of the address translation than the
// large one's. The growth as the program runs is printed beside it.
inline int WorkerAgainstClangAtTwoSizes(const char* name, const Size& small, const Size& large)
{
    const Header smallHeader((std::string(name) + "-small").c_str(), small.write);
    const Header largeHeader((std::string(name) + "-large").c_str(), large.write);
    Sides smallSides, largeSides;
    for (int round = 0; round < ROUNDS; ++round)
        if (!Round(name, smallHeader, round, smallSides) || !Round(name, largeHeader, round, largeSides))
            return 1;
    bool met = Report(name, small.what.c_str(), small.expectedClasses, smallSides);
    met = Report(name, large.what.c_str(), large.expectedClasses, largeSides) && met;
    auto growth = [](const Side& a, const Side& b) { return b.MedianSeconds() / a.MedianSeconds(); };
    const double ours = growth(smallSides.ours, largeSides.ours);
    const double refused = growth(smallSides.refused, largeSides.refused);
    const double clang = growth(smallSides.clang, largeSides.clang);
    const double relative = refused / clang;
    const bool grew = relative <= bench::kGrowthBound;
    std::printf("%s: from %.1f MB to %.1f MB the worker's time grows %.2fx with huge pages refused, clang's "
                "%.2fx: relative growth %.2f (bound %.1f)%s; as the program runs the worker's grows %.2fx "
                "(%.2f against clang)\n",
                name, double(smallSides.bytes) / 1e6, double(largeSides.bytes) / 1e6, refused, clang, relative,
                bench::kGrowthBound, grew ? "" : "  MISSED", ours, ours / clang);
    return met && grew ? 0 : 1;
}

} // namespace frontendbench
