#include "quilma/kernel/GarbageCollector.h"

#include "quilma/kernel/BackgroundFree.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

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

// Blocks whose giving back waits for the end of a DeferredBlockFrees scope.
thread_local std::vector<void*>* t_deferred = nullptr;

void GiveBack(std::vector<void*>& blocks) noexcept
{
    // In address order neighbours merge while their headers are still in the cache.
    std::sort(blocks.begin(), blocks.end());
    for (void* block : blocks)
        ::operator delete(block);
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
    if (t_deferred != nullptr)
    {
        try
        {
            t_deferred->push_back(block);
            return;
        }
        catch (const std::bad_alloc&)
        {
        }
    }
    ::operator delete(block);
}

DeferredBlockFrees::DeferredBlockFrees()
{
    // The outermost scope of a thread collects; inner ones leave it to that.
    if (t_deferred != nullptr)
        return;
    m_blocks = new (std::nothrow) std::vector<void*>;
    if (m_blocks == nullptr)
        return;
    // Room for as many blocks as there are objects: growing the list while a
    // million blocks come would copy it and take fresh memory again and again.
    try
    {
        m_blocks->reserve(GarbageCollector::GetInstance()->GetCount());
    }
    catch (const std::bad_alloc&)
    {
    }
    t_deferred = m_blocks;
}

DeferredBlockFrees::~DeferredBlockFrees()
{
    if (m_blocks == nullptr)
        return;
    t_deferred = nullptr;
    std::vector<void*>* blocks = m_blocks;
    background_free::Run(
        [blocks]
        {
            GiveBack(*blocks);
            delete blocks;
        });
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
