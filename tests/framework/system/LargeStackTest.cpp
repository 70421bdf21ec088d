// Work run on a stack of its own: room for recursions far deeper than the
// thread's stack, on the same thread, with exceptions passed on.
#include "framework/system/LargeStack.h"

#include "framework/core/StackLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace
{

// Uses about depth * 4 KiB of stack.
int Recurse(int depth)
{
    volatile char block[4096];
    std::memset(const_cast<char*>(block), depth & 0x7F, sizeof(block));
    if (depth == 0)
        return block[0];
    return Recurse(depth - 1) + block[100];
}

std::uintptr_t Here()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

} // namespace

TEST(LargeStack, DeepRecursionRunsOnTheCallingThread)
{
    const std::size_t bytes = std::size_t(256) << 20;
    const std::thread::id caller = std::this_thread::get_id();
    int sum = -1;
    std::thread::id worker;
    std::uintptr_t frame = 0;
    std::uintptr_t limit = 0;
    // 4,096 levels of 4 KiB: 16 MiB, beyond a thread's usual 8 MiB.
    EXPECT_TRUE(LargeStack::Run(bytes, [&](const void* stackLimit) {
        worker = std::this_thread::get_id();
        frame = Here();
        limit = reinterpret_cast<std::uintptr_t>(stackLimit);
        EXPECT_EQ(AfxGetStackLimit(), stackLimit); // archives stop there too
        sum = Recurse(4095);
    }));
    EXPECT_EQ(AfxGetStackLimit(), nullptr);
    EXPECT_EQ(worker, caller);
    EXPECT_GT(sum, 0);
    // The limit lies below the work's frames, within the stack and its margin.
    EXPECT_LT(limit, frame);
    EXPECT_LT(frame - limit, bytes);
    EXPECT_GT(frame - limit, bytes - 2 * LargeStack::kMargin);
}

TEST(LargeStack, ExceptionsReachTheCallerAndTheNextRunWorks)
{
    EXPECT_THROW(LargeStack::Run(std::size_t(8) << 20, [](const void*) { throw std::runtime_error("stop"); }),
                 std::runtime_error);
    int runs = 0;
    EXPECT_TRUE(LargeStack::Run(std::size_t(8) << 20, [&](const void*) { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST(LargeStack, NoStackNoWork)
{
    // More than the address space holds.
    bool ran = false;
    EXPECT_FALSE(LargeStack::Run(std::size_t(1) << 62, [&](const void*) { ran = true; }));
    EXPECT_FALSE(ran);
}
