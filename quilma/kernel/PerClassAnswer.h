#pragma once
// An answer that depends only on an object's class, asked of every entity a
// large file brings: kept in a small table per call site and thread, by the
// class's address; a new class overwrites one whose slot it shares.

#include <cstddef>
#include <cstdint>

// compute() answers for key the first time (and after a collision); each
// call site, having its own lambda type, has its own table.
template <std::size_t kSlots, class Key, class Compute>
auto AnswerPerClass(const Key* key, Compute compute) -> decltype(compute())
{
    using Answer = decltype(compute());
    struct Known
    {
        const Key* key;
        Answer answer;
    };
    thread_local Known known[kSlots] = {};
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(key) >> 4) % kSlots];
    if (slot.key != key)
        slot = Known{key, compute()};
    return slot.answer;
}
