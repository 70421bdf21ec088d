#pragma once
// Test objects that live on the heap are tracked, so a test can free what a
// failed read left behind (the archive does not delete an object whose own
// reading failed). Tracked classes derive from CObject alone, so the
// allocation is the object.

#include "framework/core/CObject.h"

#include <cstddef>
#include <set>

inline std::set<void*>& Live()
{
    static std::set<void*> live;
    return live;
}

inline void FreeLive()
{
    const std::set<void*> copy = Live();
    for (void* p : copy)
        delete static_cast<CObject*>(p);
}

#define TRACK_HEAP_OBJECTS                   \
    static void* operator new(std::size_t n) \
    {                                        \
        void* p = ::operator new(n);         \
        Live().insert(p);                    \
        return p;                            \
    }                                        \
    static void operator delete(void* p)     \
    {                                        \
        Live().erase(p);                     \
        ::operator delete(p);                \
    }
