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
thread_local int t_pendingCount = 0;

void RemovePending(int index)
{
    for (int i = index + 1; i < t_pendingCount; ++i)
        t_pending[i - 1] = t_pending[i];
    --t_pendingCount;
}
} // namespace

void* GarbageCollector::AllocateTracked(std::size_t size)
{
    void* block = ::operator new(size);
    // Deeper nesting than this does not happen; the oldest would then stay unowned.
    if (t_pendingCount == kMaxPending)
        RemovePending(0);
    t_pending[t_pendingCount++] = PendingBlock{reinterpret_cast<std::uintptr_t>(block), size};
    return block;
}

void GarbageCollector::FreeTracked(void* block) noexcept
{
    // A block given back before its object was built (a throwing argument or
    // constructor) is no longer pending.
    for (int i = t_pendingCount - 1; i >= 0; --i)
    {
        if (t_pending[i].start == reinterpret_cast<std::uintptr_t>(block))
        {
            RemovePending(i);
            break;
        }
    }
    ::operator delete(block);
}

bool GarbageCollector::ClaimTracked(const void* object)
{
    const auto address = reinterpret_cast<std::uintptr_t>(object);
    for (int i = t_pendingCount - 1; i >= 0; --i)
    {
        if (address >= t_pending[i].start && address < t_pending[i].start + t_pending[i].size)
        {
            RemovePending(i);
            return true;
        }
    }
    return false;
}
