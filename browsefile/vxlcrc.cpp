// The CRC-32 of zip and PNG files, eight bytes at a step. Each record of a
// browse file carries one over a few hundred bytes: a general library's set-up
// for every call cost more than the checking itself.
#include "browsefile/vxlpriv.h"

#include <array>

namespace {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables()
{
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr Tables kTables = MakeTables();

uint32_t Word(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

uint32_t VxlCrc32Update(uint32_t crc, const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    const Tables& t = kTables;
    crc = ~crc;
    for (; size >= 8; p += 8, size -= 8) {
        const uint32_t one = Word(p) ^ crc;
        const uint32_t two = Word(p + 4);
        crc = t[7][one & 0xFF] ^ t[6][one >> 8 & 0xFF] ^ t[5][one >> 16 & 0xFF] ^ t[4][one >> 24] ^
              t[3][two & 0xFF] ^ t[2][two >> 8 & 0xFF] ^ t[1][two >> 16 & 0xFF] ^ t[0][two >> 24];
    }
    for (; size > 0; ++p, --size)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t VxlCrc32(const void* data, size_t size)
{
    return VxlCrc32Update(0, data, size);
}
