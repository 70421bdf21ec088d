#pragma once
// Memory for the model's objects: a free list per size class, carved from
// large chunks that stay for the next model. A model is made and freed as a
// whole (read, then closed), and after such a free the general heap spends
// far longer finding and splitting room for each object than a free list
// does. Not thread-safe: the model lives on the user-interface thread.

#include <cstddef>
#include <vector>

class BlockPool
{
public:
    BlockPool() = default;
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // At least size bytes, aligned for any object; large blocks come from the
    // general heap. Throws std::bad_alloc when there is no memory.
    void* Allocate(std::size_t size);
    // A block from Allocate of this pool; null does nothing.
    void Free(void* block) noexcept;

    // For tests: the bytes of chunks taken from the general heap so far.
    std::size_t GetChunkBytes() const { return m_chunks.size() * kChunkBytes; }

    // Blocks up to this size (with their header) come from the pool.
    static constexpr std::size_t kLargestPooled = 4096;

private:
    static constexpr std::size_t kGranule = 16; // alignment and size step
    static constexpr std::size_t kHeader = 16;  // the size class, keeping the alignment
    static constexpr std::size_t kChunkBytes = std::size_t(256) << 10;
    static constexpr std::size_t kClasses = kLargestPooled / kGranule + 1;

    void* Carve(std::size_t bytes);
    void PushFree(unsigned char* start, std::size_t sizeClass) noexcept;

    // The free blocks of each size class, the last freed at the back. Kept
    // apart from the blocks, so that handing one out reads no cold memory.
    std::vector<unsigned char*> m_free[kClasses];
    unsigned char* m_cursor = nullptr;
    unsigned char* m_end = nullptr;
    std::vector<void*> m_chunks;
};
