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
// for like figure, printed.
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

// The benchmark `name` on the header `write` makes in a folder of its own,
// holding at least `expectedClasses` defined classes. Called from main, the
// program's start-up done (the heap, the analyser's classes). Returns the
// program's exit code.
inline int WorkerAgainstClang(const char* name, const char* what, size_t expectedClasses,
                              const std::function<void(std::ostream&)>& write)
{
    const fs::path folder = fs::temp_directory_path() / (std::string("vxl-") + name + "-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string header = (folder / (std::string(name) + ".h")).string();
    {
        std::ofstream out(header);
        write(out);
    }
    const auto bytes = fs::file_size(header);
    std::string macros, directories;
    std::vector<std::string> clangArgs = {"clang++-14", "-fsyntax-only", "-x", "c++", "-std=gnu++17"};
    for (const char* m : kMacros) {
        macros += std::string(m) + "\x01";
        if (std::string(m).rfind("__cplusplus", 0) != 0) clangArgs.push_back(std::string("-D") + m);
    }
    for (const std::string& d : GetCompilerFolders()) {
        directories += d + "\x01";
        clangArgs.push_back("-I" + d);
    }
    clangArgs.push_back(header);

    auto ours = [&] {
        return InChild([&](long* numbers) {
            const long before = ResidentKb();
            double ended = 0;
            {
                VxlProject project;
                if (!AnalyseAlone(project, header, macros, directories)) return 2;
                ended = ProcessSeconds();
                malloc_trim(0);
                numbers[0] = std::max(0L, ResidentKb() - before);
                numbers[1] = long(CountClasses(&project));
            }
            numbers[2] = long((ProcessSeconds() - ended) * 1e6);
            return 0;
        });
    };
    auto clang = [&](bool hugePages) {
        return InChild([&](long*) {
            std::vector<char*> argv;
            for (std::string& a : clangArgs) argv.push_back(a.data());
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
    };

    const bool hugePages = HeapAsksForHugePages();
    Run bestOurs, bestClang, bestClangHuge;
    for (int round = 0; round < RUNS; ++round) {
        const Run a = ours();
        const Run b = clang(false);
        const Run c = hugePages ? clang(true) : b;
        if (!a.ok || !b.ok || !c.ok) {
            std::fprintf(stderr, "%s: %s failed\n", name, a.ok ? "clang++-14" : "the worker");
            fs::remove_all(folder);
            return 1;
        }
        if (round == 0 || a.seconds < bestOurs.seconds) bestOurs = a;
        if (round == 0 || b.seconds < bestClang.seconds) bestClang = b;
        if (round == 0 || c.seconds < bestClangHuge.seconds) bestClangHuge = c;
    }
    fs::remove_all(folder);
    const double ratio = bestOurs.seconds / bestClang.seconds;
    const long allowedKb = bestClang.peakKb + bestOurs.keptKb;
    std::printf("%s: the worker on %s (%.1f MB, %zu classes found, %zu expected) %.3f s / clang++-14 -fsyntax-only "
                "%.3f s = %.2f (%s %.2f; processor time, best of %d); peak %ld MB, clang's %ld MB plus the %ld MB "
                "kept = %ld MB\n",
                name, what, double(bytes) / 1e6, bestOurs.classes, expectedClasses, bestOurs.seconds,
                bestClang.seconds, ratio,
                hugePages ? "bound" : "target, not bound, the heap here getting no huge pages on request:", TIME_BOUND,
                RUNS, bestOurs.peakKb / 1024, bestClang.peakKb / 1024, bestOurs.keptKb / 1024, allowedKb / 1024);
    if (hugePages)
        std::printf("%s: like for like, clang++-14 with its heap tuned as the worker's (%s): %.3f s, "
                    "the worker %.2f times that\n",
                    name, HeapTunables().c_str(), bestClangHuge.seconds, bestOurs.seconds / bestClangHuge.seconds);
    bool missed = false;
    if (hugePages && ratio > TIME_BOUND) {
        std::printf("%s: time bound missed\n", name);
        missed = true;
    }
    if (bestOurs.peakKb > allowedKb) {
        std::printf("%s: memory bound missed\n", name);
        missed = true;
    }
    if (bestOurs.classes < expectedClasses) {
        std::printf("%s: classes missing\n", name);
        missed = true;
    }
    return missed ? 1 : 0;
}

} // namespace frontendbench
