/*
 * Routes the global operators new and delete through malloc, aligned_alloc and free, and appends a
 * note for each block to a per-thread array while that thread records. Stop() then turns the noted
 * addresses into steps on numbered slots, because a replay gets other addresses than the work did.
 * Replay() carries out those steps on m_slots, and Release() empties that table. Flag and array
 * are thread-local, so Start(), the work and Stop() have to run on one thread.
 */
#include "bench/model/AllocationTrace.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

namespace
{

// What the replaced operators note while a thread records: a block and its
// size, or a freed block with size 0. Kept in memory of malloc's own, so
// that noting does not call the operators again.
struct Note
{
    void* block;
    std::size_t size;
};

thread_local bool t_recording = false;
thread_local Note* t_notes = nullptr;
thread_local std::size_t t_count = 0;
thread_local std::size_t t_capacity = 0;

void Remember(void* block, std::size_t size)
{
    if (t_count == t_capacity)
    {
        // Room for 65536 notes at first, then doubled; realloc on the initial null pointer acts as
        // malloc.
        const std::size_t capacity = t_capacity == 0 ? std::size_t(1) << 16 : t_capacity * 2;
        auto* grown = static_cast<Note*>(std::realloc(t_notes, capacity * sizeof(Note)));
        // Free() is noexcept and calls this too, so a failure here could not be thrown to the
        // caller.
        if (grown == nullptr)
            std::abort();
        t_notes = grown;
        t_capacity = capacity;
    }
    t_notes[t_count++] = Note{block, size};
}

void* Allocate(std::size_t size)
{
    // malloc(0) may return null, which would be taken for exhausted memory below.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    if (t_recording)
        Remember(block, size != 0 ? size : 1);
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment)
{
    const auto align = std::size_t(alignment);
    // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 =
    // 128, and 0 bytes become 64.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    void* block = std::aligned_alloc(align, rounded);
    if (block == nullptr)
        throw std::bad_alloc();
    if (t_recording)
        Remember(block, rounded);
    return block;
}

void Free(void* block) noexcept
{
    if (block == nullptr)
        return;
    if (t_recording)
        Remember(block, 0);
    std::free(block);
}

} // namespace

namespace bench
{

void AllocationTrace::Start()
{
    // Comes before the flag is set, so that freeing an earlier replay's blocks is not noted.
    Release();
    t_count = 0;
    t_recording = true;
}

void AllocationTrace::Stop()
{
    // Has to come first: the containers below allocate through the replaced operators, and a note
    // added now could move t_notes while the loop reads it.
    t_recording = false;
    m_steps.clear();
    m_slots.clear();
    m_allocations = 0;
    m_bytes = 0;
    // Each live block of the work has a slot; a freed block's slot serves
    // the next allocation, so the slots stay as few as the blocks live at once.
    std::unordered_map<void*, std::uint32_t> slotOf;
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t slots = 0;
    for (std::size_t i = 0; i < t_count; ++i)
    {
        const Note& note = t_notes[i];
        if (note.size != 0)
        {
            std::uint32_t slot = slots;
            // Allocate A and B, free A, allocate C: A gets slot 0, B slot 1, and C slot 0 again,
            // so two slots are enough.
            if (!freeSlots.empty())
            {
                slot = freeSlots.back();
                freeSlots.pop_back();
            }
            else
                ++slots;
            slotOf[note.block] = slot;
            m_steps.push_back(Step{slot, std::uint32_t(note.size)});
            ++m_allocations;
            m_bytes += note.size;
            continue;
        }
        // A block the work did not allocate itself was freed: nothing to make again.
        const auto found = slotOf.find(note.block);
        if (found == slotOf.end())
            continue;
        m_steps.push_back(Step{found->second, 0});
        freeSlots.push_back(found->second);
        // malloc may hand out the same address again, and that block must then count as a new one.
        slotOf.erase(found);
    }
    // What is still in the map was allocated and not freed during the work.
    m_kept = slotOf.size();
    m_slots.assign(slots, nullptr);
    std::free(t_notes);
    t_notes = nullptr;
    t_count = t_capacity = 0;
}

void AllocationTrace::Replay()
{
    // The steps overwrite the slots, so blocks kept by the previous replay would leak without
    // this.
    Release();
    for (const Step& step : m_steps)
    {
        void*& block = m_slots[step.slot];
        if (step.size == 0)
        {
            ::operator delete(block);
            block = nullptr;
            continue;
        }
        block = ::operator new(step.size);
        std::memset(block, 0, step.size);
    }
}

void AllocationTrace::Release()
{
    for (void*& block : m_slots)
    {
        ::operator delete(block);
        // Nulling the slot lets Release() run again, from Replay(), Start() or the destructor,
        // without a double free.
        block = nullptr;
    }
}

} // namespace bench

// The program's operators, noting what a recording thread allocates and frees.
void* operator new(std::size_t size)
{
    return Allocate(size);
}
void* operator new[](std::size_t size)
{
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept
{
    Free(block);
}
void operator delete[](void* block) noexcept
{
    Free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Free(block);
}
// The alignment is not needed here, since free takes blocks from aligned_alloc as well as from
// malloc.
void operator delete(void* block, std::align_val_t) noexcept
{
    Free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Free(block);
}
