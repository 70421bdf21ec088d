#include "framework/system/LargeStack.h"

#include "framework/core/StackLimit.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <exception>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QLM_ASAN_FIBERS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QLM_ASAN_FIBERS 1
#endif
#ifdef QLM_ASAN_FIBERS
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace
{

struct Switch
{
    ucontext_t caller{};
    ucontext_t worker{};
    const std::function<void(const void*)>* work = nullptr;
    char* stack = nullptr;
    std::size_t size = 0;
    const void* limit = nullptr;
    std::exception_ptr error;
#ifdef QLM_ASAN_FIBERS
    void* callerFakeStack = nullptr;
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
#endif
};

// makecontext passes int arguments only: the record's address comes in two halves.
void Enter(unsigned int high, unsigned int low)
{
    auto* state = reinterpret_cast<Switch*>((std::uintptr_t(high) << 32) | std::uintptr_t(low));
#ifdef QLM_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(nullptr, &state->callerBottom, &state->callerSize);
#endif
    const void* outerLimit = AfxSetStackLimit(state->limit);
    try
    {
        (*state->work)(state->limit);
    }
    catch (...)
    {
        state->error = std::current_exception();
    }
    AfxSetStackLimit(outerLimit);
#ifdef QLM_ASAN_FIBERS
    // This stack ends here: no fake frames of it are kept.
    __sanitizer_start_switch_fiber(nullptr, state->callerBottom, state->callerSize);
#endif
    // Returning resumes the caller (uc_link).
}

// Runs the work on the prepared stack: TRUE once it has run. Kept apart, with
// nothing but the record live across getcontext, which returns twice.
bool SwitchToStack(Switch* state)
{
    if (getcontext(&state->worker) != 0)
        return false;
    state->worker.uc_stack.ss_sp = state->stack;
    state->worker.uc_stack.ss_size = state->size;
    state->worker.uc_link = &state->caller;
    const auto address = reinterpret_cast<std::uintptr_t>(state);
    makecontext(&state->worker, reinterpret_cast<void (*)()>(&Enter), 2, unsigned(address >> 32),
                unsigned(address & 0xffffffffu));
#ifdef QLM_ASAN_FIBERS
    __sanitizer_start_switch_fiber(&state->callerFakeStack, state->stack, state->size);
#endif
    const bool switched = swapcontext(&state->caller, &state->worker) == 0;
#ifdef QLM_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(state->callerFakeStack, nullptr, nullptr);
#endif
    return switched;
}

#ifdef QLM_ASAN_FIBERS
// Where the work's frames reached: only there can poison be left. Clearing the
// shadow of the whole reserved stack would cost tens of MiB per run. Pages the
// work never touched are not resident: the stack is walked down from its top a
// mebibyte at a time until four mebibytes in a row were never touched, and a
// margin below the lowest touched page is cleared too, for a frame that reaches
// below the lowest page it wrote.
char* ReachedFrom(char* stack, std::size_t size, std::size_t page)
{
    constexpr std::size_t kChunkPages = 256;
    constexpr int kUntouchedChunksToStop = 4;
    const std::size_t chunk = kChunkPages * page;
    unsigned char resident[kChunkPages];
    char* lowest = stack + size;
    int untouched = 0;
    for (char* top = stack + size; top > stack && untouched < kUntouchedChunksToStop;)
    {
        char* from = top - std::min(chunk, std::size_t(top - stack));
        if (mincore(from, std::size_t(top - from), resident) != 0)
            return stack;
        bool touched = false;
        for (std::size_t i = 0; i < std::size_t(top - from) / page; ++i)
            if ((resident[i] & 1) != 0)
            {
                lowest = std::min(lowest, from + i * page);
                touched = true;
                break;
            }
        untouched = touched ? 0 : untouched + 1;
        top = from;
    }
    return lowest - std::min(std::size_t(lowest - stack), LargeStack::kMargin);
}
#endif

} // namespace

bool LargeStack::Run(std::size_t bytes, const std::function<void(const void* limit)>& work)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t size = std::max((bytes + page - 1) / page * page, 2 * kMargin);
    // One page more, left inaccessible below the stack: an overrun faults at once.
    void* block = mmap(nullptr, size + page, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (block == MAP_FAILED)
        return false;
    char* stack = static_cast<char*>(block) + page;
    if (mprotect(block, page, PROT_NONE) != 0)
    {
        munmap(block, size + page);
        return false;
    }

    Switch state;
    state.work = &work;
    state.stack = stack;
    state.size = size;
    state.limit = stack + kMargin;
    const bool switched = SwitchToStack(&state);
#ifdef QLM_ASAN_FIBERS
    // Frames left poisoned on the stack must not outlive it.
    char* reached = ReachedFrom(stack, size, page);
    ASAN_UNPOISON_MEMORY_REGION(reached, std::size_t(stack + size - reached));
#endif
    munmap(block, size + page);
    if (!switched)
        return false;
    if (state.error)
        std::rethrow_exception(state.error);
    return true;
}
