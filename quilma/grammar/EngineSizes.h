#pragma once
// Buffer sizes shared by the scanner and the parser records.

#include <climits>

namespace ocl_engine {

// A full buffer of size 0 grows to this many entries.
constexpr int kDefaultGrowth = 100;

// Byte count of n entries of the given size, or -1 when it does not fit 32 bits.
inline long long ByteCount(long long n, long long entrySize)
{
    if (n < 0)
        return -1;
    const long long bytes = n * entrySize;
    return bytes > INT_MAX ? -1 : bytes;
}

// The size a full buffer grows to: twice its size (100 from 0), or -1 when
// that does not fit 32 bits.
inline int GrownSize(int size)
{
    const long long grown = size == 0 ? kDefaultGrowth : 2LL * size;
    return grown > INT_MAX ? -1 : static_cast<int>(grown);
}

} // namespace ocl_engine
