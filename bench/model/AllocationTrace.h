#pragma once
// The allocations some work makes through operator new, recorded in the
// order it makes them with the frees among them, and made again without the
// work: the same number of blocks of the same sizes, each written once as a
// constructor writes its object, freed where the work freed them. A floor
// for work that builds objects: it pays the allocator and the memory's
// first touch (page faults included) as the work does, and nothing else.
//
// The program that uses it links AllocationTrace.cpp, which replaces the
// global operator new and delete; they record only on the thread inside
// Record() and cost one test of a thread-local flag otherwise.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench
{

class AllocationTrace
{
public:
    // Runs work, recording its allocations and frees (those of this thread).
    template <class Work> void Record(Work&& work)
    {
        Start();
        work();
        Stop();
    }

    // Allocates and frees as the recorded work did. Blocks the work left
    // allocated stay allocated until Release().
    void Replay();
    // Frees the blocks the last replay left allocated.
    void Release();

    // Allocations recorded, blocks the work left allocated, bytes allocated.
    std::size_t Allocations() const { return m_allocations; }
    std::size_t Kept() const { return m_kept; }
    std::size_t Bytes() const { return m_bytes; }

    ~AllocationTrace() { Release(); }

private:
    void Start();
    void Stop();

    // An allocation of size bytes into slot, or (size 0) the free of slot.
    struct Step
    {
        std::uint32_t slot;
        std::uint32_t size;
    };
    std::vector<Step> m_steps;
    std::vector<void*> m_slots;
    std::size_t m_allocations = 0;
    std::size_t m_kept = 0;
    std::size_t m_bytes = 0;
};

} // namespace bench
