#pragma once
// Growth bounds: how the time of some work grows from a small to a large
// size, held against how a plain walk over the same entities (each touched
// once through the containers the work itself uses) grows between the same
// sizes. The large side no longer fits the processor's caches where the
// small one does; the walk pays that too, so the ratio of the two growths
// is left with what the work itself adds: a scan per entity gives about 10
// for ten times the entities, n log n about 1.3.
//
// Each side counts the least time of its rounds, the sides timed in turn in
// the same rounds. A side shorter than kLeastSideSeconds is repeated until
// it lasts that long, and counts the time per repetition: the timer's and
// the scheduler's noise then stay at a few per cent of what is measured.

#include "bench/BenchTiming.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace bench
{

// The work may grow at most this much faster than its walk.
constexpr double kGrowthBound = 1.3;
// The least time one measured side lasts.
constexpr double kLeastSideSeconds = 0.020;

// One side of a growth figure: the least time per repetition over its rounds.
class Side
{
public:
    // Times work (which may run any number of times over the same state)
    // inside one timed region, repeated until the region lasts at least
    // kLeastSideSeconds; the repetitions found are kept for later rounds.
    template <class Work> void Time(Work&& work)
    {
        for (;;)
        {
            const int repeats = m_repeats;
            const double seconds = ProcessTime(
                [&]
                {
                    for (int i = 0; i < repeats; ++i)
                        work();
                });
            if (seconds >= kLeastSideSeconds)
            {
                Keep(seconds / repeats);
                return;
            }
            m_repeats = NextRepeats(repeats, seconds);
        }
    }

    // For work that must be prepared before each run (what it changes put
    // back): run() prepares, times one run and answers its time; it is
    // called until the runs together last at least kLeastSideSeconds.
    template <class Run> void Accumulate(Run&& run)
    {
        double seconds = 0;
        int runs = 0;
        while (seconds < kLeastSideSeconds)
        {
            seconds += double(run());
            ++runs;
        }
        Keep(seconds / runs);
    }

    // A time per run the caller measured.
    void Keep(double secondsPerRun) { m_best = std::min(m_best, secondsPerRun); }

    double Best() const { return m_best; }

private:
    static int NextRepeats(int repeats, double seconds)
    {
        if (seconds <= 0)
            return repeats * 16;
        const double wanted = double(repeats) * kLeastSideSeconds * 1.2 / seconds;
        return std::max(repeats * 2, int(std::ceil(wanted)));
    }

    double m_best = 1e30;
    int m_repeats = 1;
};

// Keeps a walk's result, so that the optimiser cannot leave the walk out.
inline void Consume(std::size_t value)
{
    static volatile std::size_t sink = 0;
    sink = sink + value;
}

// A measure at the small and at the large size.
struct Sides
{
    Side small;
    Side large;
    double Growth() const { return large.Best() / small.Best(); }
};

// Prints the work's growth (absolute), the walk's and their ratio (relative)
// and answers whether the relative growth is within bound. With sizeRatio
// given, the absolute growth is printed per entity as well.
inline bool CheckGrowth(const char* program, const char* what, const Sides& work, const Sides& walk,
                        double sizeRatio = 0, double bound = kGrowthBound)
{
    const double relative = work.Growth() / walk.Growth();
    const bool met = relative <= bound;
    char perEntity[64] = "";
    if (sizeRatio > 0)
        std::snprintf(perEntity, sizeof perEntity, ", per entity %.2fx", work.Growth() / sizeRatio);
    std::printf("%s: %s: work %.3f ms -> %.3f ms (%.2fx%s), walk %.3f ms -> %.3f ms (%.2fx): "
                "relative growth %.2f (bound %.1f)%s\n",
                program, what, work.small.Best() * 1e3, work.large.Best() * 1e3, work.Growth(), perEntity,
                walk.small.Best() * 1e3, walk.large.Best() * 1e3, walk.Growth(), relative, bound,
                met ? "" : "  MISSED");
    return met;
}

// For work of a fixed amount on a model that grows (steps on a few entities
// beside many others): its growth against the walk's growth per entity over
// the whole model, sizeRatio times as large on the large side. Both are then
// what touching one entity costs in the larger model; printed and answered
// as above.
inline bool CheckGrowthOfFixedWork(const char* program, const char* what, const Sides& work, const Sides& walk,
                                   double sizeRatio)
{
    const double walkPerEntity = walk.Growth() / sizeRatio;
    const double relative = work.Growth() / walkPerEntity;
    const bool met = relative <= kGrowthBound;
    std::printf("%s: %s: work %.4f ms -> %.4f ms (%.2fx), walk %.3f ms -> %.3f ms (%.2fx, per entity %.2fx): "
                "relative growth %.2f (bound %.1f)%s\n",
                program, what, work.small.Best() * 1e3, work.large.Best() * 1e3, work.Growth(),
                walk.small.Best() * 1e3, walk.large.Best() * 1e3, walk.Growth(), walkPerEntity, relative,
                kGrowthBound, met ? "" : "  MISSED");
    return met;
}

} // namespace bench
