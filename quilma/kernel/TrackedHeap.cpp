#include "quilma/kernel/GarbageCollector.h"

#include <cstdint>
#include <new>

// Blocks handed out by a class-specific new whose object is not built yet.
// A new-expression allocates before it evaluates its arguments, so further
// objects may be allocated (and built) before the first one's constructor
// runs: each constructor claims the block it lies in. Plain storage, so that
// nothing here is destroyed before objects deleted at exit.
namespace
{
struct PendingBlock
{
    std::uintptr_t start;
    std::size_t size;
};
constexpr int kMaxPending = 32;
thread_local PendingBlock t_pending[kMaxPending];

void RemovePending(int index, int& count)
{
    for (int i = index + 1; i < count; ++i)
        t_pending[i - 1] = t_pending[i];
    --count;
}
} // namespace

void* GarbageCollector::AllocateTracked(std::size_t size)
{
    void* block = ::operator new(size);
    // Deeper nesting than this does not happen; the oldest would then stay unowned.
    int& pending = t_trackedPending;
    if (pending == kMaxPending)
        RemovePending(0, pending);
    t_pending[pending++] = PendingBlock{reinterpret_cast<std::uintptr_t>(block), size};
    return block;
}

void GarbageCollector::FreeTracked(void* block) noexcept
{
    // A block given back before its object was built (a throwing argument or
    // constructor) is no longer pending.
    int& pending = t_trackedPending;
    for (int i = pending - 1; i >= 0; --i)
    {
        if (t_pending[i].start == reinterpret_cast<std::uintptr_t>(block))
        {
            RemovePending(i, pending);
            break;
        }
    }
    ::operator delete(block);
}

bool GarbageCollector::ClaimPendingBlock(const void* object)
{
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    int& pending = t_trackedPending;
    for (int i = pending - 1; i >= 0; --i)
    {
        if (address >= t_pending[i].start && address < t_pending[i].start + t_pending[i].size)
        {
            RemovePending(i, pending);
            return true;
        }
    }
    return false;
}
