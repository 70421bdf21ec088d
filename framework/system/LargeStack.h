#pragma once
// Runs a piece of work on a stack of its own, on the calling thread, and
// returns when the work ends. Deep recursions (objects nested in objects in
// a file) get room that the thread's own stack may lack, while everything the
// work calls still runs on the caller's thread (windows, thread-local state).

#include <cstddef>
#include <functional>

class LargeStack
{
public:
    // Room kept free below the limit handed to the work: the deepest single
    // step of a recursion that checks the limit, and the unwinding after it.
    static constexpr std::size_t kMargin = std::size_t(1) << 20;

    // Reserves a stack of the given size (memory is committed as it is
    // touched), runs work on it and frees it. The work gets the lowest
    // address it should let its stack reach, which is also the thread's
    // stack limit while it runs (archives stop there, see StackLimit.h); an
    // exception it raises reaches the caller. FALSE, with the work not run,
    // when no stack can be had.
    static bool Run(std::size_t bytes, const std::function<void(const void* limit)>& work);
};
