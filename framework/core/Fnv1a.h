#pragma once
// The 64-bit FNV-1a hash of some bytes, as 16 hexadecimal digits: short,
// the same for the same bytes on every machine, and cheap. Names made from
// a longer one and checksums of written files use it.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

inline std::string Fnv1aHex(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : bytes)
        hash = (hash ^ c) * 1099511628211ULL;
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}
