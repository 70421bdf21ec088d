#include "quilma/kernel/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace
{
// Class 0 marks a block from the general heap.
constexpr std::size_t kLarge = 0;

std::size_t& ClassOf(unsigned char* start)
{
    return *reinterpret_cast<std::size_t*>(start);
}
} // namespace

BlockPool::~BlockPool()
{
    for (void* chunk : m_chunks)
        ::operator delete(chunk);
}

void* BlockPool::Allocate(std::size_t size)
{
    if (size > kLargestPooled - kHeader)
    {
        if (size > SIZE_MAX - kHeader)
            throw std::bad_alloc();
        auto* start = static_cast<unsigned char*>(::operator new(size + kHeader));
        ClassOf(start) = kLarge;
        return start + kHeader;
    }
    // Even an empty request gets a byte of its own, so blocks stay distinct.
    const std::size_t bytes = (std::max<std::size_t>(size, 1) + kHeader + kGranule - 1) / kGranule * kGranule;
    const std::size_t sizeClass = bytes / kGranule;
    unsigned char* start = nullptr;
    std::vector<unsigned char*>& freed = m_free[sizeClass];
    if (freed.empty())
    {
        start = static_cast<unsigned char*>(Carve(bytes));
        ClassOf(start) = sizeClass;
        return start + kHeader;
    }
    // A freed block keeps its header.
    start = freed.back();
    freed.pop_back();
    return start + kHeader;
}

void BlockPool::Free(void* block) noexcept
{
    if (block == nullptr)
        return;
    unsigned char* start = static_cast<unsigned char*>(block) - kHeader;
    const std::size_t sizeClass = ClassOf(start);
    if (sizeClass == kLarge)
        ::operator delete(start);
    else
        PushFree(start, sizeClass);
}

void* BlockPool::Carve(std::size_t bytes)
{
    if (std::size_t(m_end - m_cursor) < bytes)
    {
        m_chunks.reserve(m_chunks.size() + 1);
        void* chunk = ::operator new(kChunkBytes);
        m_chunks.push_back(chunk);
        // The rest of the old chunk is a free block of its size.
        const std::size_t rest = std::size_t(m_end - m_cursor);
        if (rest >= kHeader + kGranule)
        {
            ClassOf(m_cursor) = rest / kGranule;
            PushFree(m_cursor, rest / kGranule);
        }
        m_cursor = static_cast<unsigned char*>(chunk);
        m_end = m_cursor + kChunkBytes;
    }
    unsigned char* start = m_cursor;
    m_cursor += bytes;
    return start;
}

void BlockPool::PushFree(unsigned char* start, std::size_t sizeClass) noexcept
{
    try
    {
        m_free[sizeClass].push_back(start);
    }
    catch (const std::bad_alloc&)
    {
        // No room to note it: the block stays unused, which is all an out
        // of memory here costs.
    }
}
