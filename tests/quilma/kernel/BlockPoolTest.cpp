// The pool under the model's objects: aligned blocks of every size that do
// not overlap, freed blocks handed out again for their size, large blocks
// from the general heap, and a model freed and made again in the chunks it
// had.

#include "quilma/kernel/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

TEST(BlockPoolTest, BlocksOfEverySizeAreAlignedAndApart)
{
    BlockPool pool;
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 100, 1000, BlockPool::kLargestPooled - 16,
                                 BlockPool::kLargestPooled - 15, BlockPool::kLargestPooled, 100000};
    std::vector<std::pair<std::uintptr_t, std::size_t>> spans;
    for (int round = 0; round < 50; ++round)
    {
        for (std::size_t size : sizes)
        {
            void* block = pool.Allocate(size);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
            std::memset(block, 0xAB, size); // all of it is writable
            spans.emplace_back(reinterpret_cast<std::uintptr_t>(block), std::max<std::size_t>(size, 1));
        }
    }
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].first, spans[i - 1].first + spans[i - 1].second) << "blocks overlap";
    for (const auto& span : spans)
        pool.Free(reinterpret_cast<void*>(span.first));
    pool.Free(nullptr);
}

TEST(BlockPoolTest, FreedBlocksServeTheirSizeAgain)
{
    BlockPool pool;
    void* small = pool.Allocate(40);
    void* other = pool.Allocate(200);
    pool.Free(small);
    EXPECT_EQ(pool.Allocate(36), small) << "the same 16-byte size class";
    pool.Free(other);
    void* middle = pool.Allocate(100);
    EXPECT_NE(middle, other) << "another size class gets a block of its own";
    EXPECT_EQ(pool.Allocate(200), other);
}

TEST(BlockPoolTest, AModelFreedAndMadeAgainTakesNoNewChunks)
{
    BlockPool pool;
    std::vector<void*> blocks;
    auto makeModel = [&]
    {
        for (std::size_t i = 0; i < 20000; ++i)
            blocks.push_back(pool.Allocate(48 + (i * 37) % 900));
    };
    makeModel();
    const std::size_t chunkBytes = pool.GetChunkBytes();
    EXPECT_GT(chunkBytes, 0u);
    for (int round = 0; round < 3; ++round)
    {
        for (void* block : blocks)
            pool.Free(block);
        blocks.clear();
        makeModel();
        EXPECT_EQ(pool.GetChunkBytes(), chunkBytes) << round;
    }
    for (void* block : blocks)
        pool.Free(block);
}

} // namespace
