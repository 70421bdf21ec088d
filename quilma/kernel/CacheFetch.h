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
