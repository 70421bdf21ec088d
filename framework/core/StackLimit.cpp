#include "framework/core/StackLimit.h"

#include <cstdint>

namespace
{
thread_local const void* t_limit = nullptr;
}

const void* AfxGetStackLimit()
{
    return t_limit;
}

const void* AfxSetStackLimit(const void* limit)
{
    const void* before = t_limit;
    t_limit = limit;
    return before;
}

bool AfxStackBelowLimit()
{
    // The real frame, not a sanitizer's stand-in for the locals.
    return t_limit != nullptr &&
           reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < reinterpret_cast<std::uintptr_t>(t_limit);
}
