// The analyser's heap: one for all threads, freed memory kept through an analysis.
#include "vexalor/engine/AnalyserHeap.h"

#include <atomic>
#include <climits>
#include <malloc.h>

namespace {

constexpr int LARGEST_HEAP_BLOCK = 32 << 20;
// The C library's own limit for giving back the top of the heap.
constexpr int USUAL_TRIM_LIMIT = 128 << 10;

std::atomic<int> g_keeping{0};

} // namespace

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
    malloc_trim(0);
}
