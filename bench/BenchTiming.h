#pragma once
// Timing for the benchmarks' ratios on a machine that other programs share.
// The two sides of a ratio run in turn, round after round, so both see the
// same load, and each side counts the least time of its rounds: other
// programs only ever add time, so the least is the one they disturbed least.
// Processor time leaves out the time the machine gives to others.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace bench
{

// Processor time of this program (all its threads), in seconds.
inline double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Processor time of the children this program has waited for, in seconds.
inline double ChildrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Elapsed time on the steady clock, in seconds.
inline double ElapsedSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Memory the program has had once stays with it: freed blocks are not given
// back to the system, nor large ones mapped afresh. Rounds after the first
// then take fewer page faults, whose cost on a busy machine varies far more
// than the work measured. Where the environment tunes glibc's allocator
// itself (MALLOC_TRIM_THRESHOLD_=0 MALLOC_TOP_PAD_=0 give freed memory back
// at once, so every round faults its pages anew, as on a machine whose
// faults are slow), its tuning is kept: the bounds must hold that way too.
inline bool AllocatorTuned()
{
    for (const char* tuning : {"MALLOC_TRIM_THRESHOLD_", "MALLOC_TOP_PAD_", "MALLOC_MMAP_THRESHOLD_"})
        if (std::getenv(tuning) != nullptr)
            return true;
    return false;
}

inline void KeepFreedMemory()
{
    if (AllocatorTuned())
        return;
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// Where the environment tunes the allocator, freed blocks at the heap's top
// go back at once but those in holes below stay: whether a call's memory
// faults then depends on the holes earlier work left, for each side of a
// ratio on its own. Giving the holes back too before each timed call makes
// every call fault every page it takes, both sides alike.
inline void GiveBackFreeMemoryIfTuned()
{
    if (AllocatorTuned())
        malloc_trim(0);
}

// The processor time work takes.
template <class Work> double ProcessTime(Work&& work)
{
    const double start = ProcessSeconds();
    work();
    return ProcessSeconds() - start;
}

// The elapsed time work takes.
template <class Work> double ElapsedTime(Work&& work)
{
    const double start = ElapsedSeconds();
    work();
    return ElapsedSeconds() - start;
}

// The least time of each side over the rounds.
struct Best
{
    double first = 1e30;
    double second = 1e30;
    double Ratio() const { return first / second; }
};

// first() and second() in turn, rounds times; each answers the time of what
// it measures (so that preparing a round is not counted).
template <class First, class Second> Best Interleaved(int rounds, First&& first, Second&& second)
{
    Best best;
    for (int round = 0; round < rounds; ++round)
    {
        best.first = std::min(best.first, double(first()));
        best.second = std::min(best.second, double(second()));
    }
    return best;
}

// A ratio against a peer, taken once per round from the two sides timed back
// to back: a round the machine slowed counts for both its sides. The bound is
// held by the median over the rounds, the spread printed beside it.
struct PairedRatios
{
    std::vector<double> ratios;
    void Add(double first, double second) { ratios.push_back(second > 0 ? first / second : 1e30); }
    double Median() const
    {
        if (ratios.empty()) return 0;
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        const size_t half = sorted.size() / 2;
        return sorted.size() % 2 != 0 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
    }
    double Least() const { return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end()); }
    double Most() const { return ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end()); }
};

} // namespace bench
