#pragma once
// A hint to the processor to bring an object's first cache lines in before
// they are read: walks over many objects that a file read left cold fetch a
// few objects ahead. Never faults (a null or stale pointer is harmless).

inline void FetchObjectLines(const void* object)
{
    const char* bytes = static_cast<const char*>(object);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + 64);
    __builtin_prefetch(bytes + 128);
}

// visit(at(i)) for every i below count, the lines of the element ahead places
// further on fetched before each visit.
template <class At, class Visit> void VisitFetchingAhead(int count, int ahead, At at, Visit visit)
{
    for (int i = 0; i < count; ++i)
    {
        if (i + ahead < count)
            FetchObjectLines(at(i + ahead));
        visit(at(i));
    }
}
