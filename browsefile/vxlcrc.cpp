// The CRC-32 of zip and PNG files. Each record of a browse file carries one
// over a few hundred bytes: a general library's set-up for every call cost
// more than the checking itself. Where the processor multiplies without carry,
// sixteen bytes at a step are folded into the remainder; elsewhere, and for
// short data, eight bytes at a step go through tables.
#include "browsefile/vxlpriv.h"
#include "browsefile/vxlseams.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#define VXL_CRC_FOLD 1
#include <immintrin.h>
#endif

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

// The register (not inverted) carried over `size` bytes through the tables.
uint32_t TableUpdate(uint32_t crc, const unsigned char* p, size_t size)
{
    const Tables& t = kTables;
    for (; size >= 8; p += 8, size -= 8) {
        const uint32_t one = Word(p) ^ crc;
        const uint32_t two = Word(p + 4);
        crc = t[7][one & 0xFF] ^ t[6][one >> 8 & 0xFF] ^ t[5][one >> 16 & 0xFF] ^ t[4][one >> 24] ^
              t[3][two & 0xFF] ^ t[2][two >> 8 & 0xFF] ^ t[1][two >> 16 & 0xFF] ^ t[0][two >> 24];
    }
    for (; size > 0; ++p, --size)
        crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

#ifdef VXL_CRC_FOLD

// The folding constants. The bytes are taken least significant bit first, so
// every polynomial is kept bit-reversed: x^n mod P as 32 reversed bits, one
// place up for the product's alignment, and P and floor(x^64 / P) reversed
// over their 33 bits for the final Barrett reduction.
constexpr uint64_t kPoly = 0x104C11DB7u;

constexpr uint64_t Reversed(uint64_t v, int bits)
{
    uint64_t r = 0;
    for (int i = 0; i < bits; ++i)
        r |= (v >> i & 1) << (bits - 1 - i);
    return r;
}

// x^n mod P, reversed and moved one place up.
constexpr uint64_t PowerMod(int n)
{
    uint64_t r = 1;   // x^0
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & (uint64_t(1) << 32))
            r ^= kPoly;
    }
    return Reversed(r, 32) << 1;
}

constexpr uint64_t Quotient64()
{
    // Long division of x^64 by P: the quotient has degree 32.
    uint64_t q = 0;
    unsigned __int128 r = static_cast<unsigned __int128>(1) << 64;
    for (int d = 64; d >= 32; --d) {
        if ((r >> d) & 1) {
            r ^= static_cast<unsigned __int128>(kPoly) << (d - 32);
            q |= uint64_t(1) << (d - 32);
        }
    }
    return q;
}

constexpr uint64_t kFold4Early = PowerMod(4 * 128 + 32);   // 64 bytes on, the earlier half
constexpr uint64_t kFold4Late = PowerMod(4 * 128 - 32);
constexpr uint64_t kFoldEarly = PowerMod(128 + 32);        // 16 bytes on
constexpr uint64_t kFoldLate = PowerMod(128 - 32);
constexpr uint64_t kFold64 = PowerMod(64);
constexpr uint64_t kPolyReversed = Reversed(kPoly, 33);
constexpr uint64_t kQuotientReversed = Reversed(Quotient64(), 33);

// A block shorter than this goes through the tables: the reduction at the end
// costs about what sixteen bytes there cost.
constexpr size_t FOLD_MIN = 32;
// Four remainders folded side by side from this size on, so the multiplier's
// latency overlaps; a record of a few hundred bytes folds one.
constexpr size_t FOLD4_MIN = 256;

using Block = __m128i;

__attribute__((target("pclmul,sse4.1"))) inline Block Load(const unsigned char* p)
{
    return _mm_loadu_si128(reinterpret_cast<const Block*>(p));
}

// `acc` carried 16 bytes on (`k` the constants for the distance) with `next` added.
__attribute__((target("pclmul,sse4.1"))) inline Block Fold(Block acc, Block k, Block next)
{
    const Block early = _mm_clmulepi64_si128(acc, k, 0x00);
    const Block late = _mm_clmulepi64_si128(acc, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(early, late), next);
}

// Byte moves for the first block when the length is no multiple of 16: 16
// bytes from kMoves + n move bytes n places up (zeros below), from
// kMoves + 16 + n, n places down (zeros above).
alignas(16) constexpr unsigned char kMoves[48] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};

// The register carried over the `size` bytes at `p` (size >= FOLD_MIN).
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldUpdate(uint32_t crc, const unsigned char* p, size_t size)
{
    const Block k16 = _mm_set_epi64x(int64_t(kFoldLate), int64_t(kFoldEarly));
    // The register joins the first four bytes, after which leading zero bytes
    // change nothing: a length that is no multiple of 16 is made one by
    // zeros in front, so no byte is left over for the tables.
    const Block first = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(int(crc)));
    const size_t odd = size & 15;
    Block acc;
    if (odd == 0) {
        acc = first;
        p += 16;
        size -= 16;
    } else {
        const Block up = Load(kMoves + odd);         // 16 - odd places up
        const Block down = Load(kMoves + 16 + odd);  // odd places down
        const Block second = _mm_or_si128(_mm_shuffle_epi8(first, down), _mm_shuffle_epi8(Load(p + 16), up));
        acc = Fold(_mm_shuffle_epi8(first, up), k16, second);
        p += 16 + odd;
        size -= 16 + odd;
    }
    if (size >= FOLD4_MIN) {
        const Block k64 = _mm_set_epi64x(int64_t(kFold4Late), int64_t(kFold4Early));
        Block b = Load(p), c = Load(p + 16), d = Load(p + 32);
        p += 48;
        size -= 48;
        for (; size >= 64; p += 64, size -= 64) {
            acc = Fold(acc, k64, Load(p));
            b = Fold(b, k64, Load(p + 16));
            c = Fold(c, k64, Load(p + 32));
            d = Fold(d, k64, Load(p + 48));
        }
        acc = Fold(Fold(Fold(acc, k16, b), k16, c), k16, d);
    }
    for (; size >= 16; p += 16, size -= 16)
        acc = Fold(acc, k16, Load(p));

    // 128 bits to 64: the earlier half carried past the later one, then the
    // lowest 32 bits carried past the rest.
    const Block low32 = _mm_setr_epi32(-1, 0, -1, 0);
    acc = _mm_xor_si128(_mm_srli_si128(acc, 8), _mm_clmulepi64_si128(acc, k16, 0x10));
    acc = _mm_xor_si128(_mm_srli_si128(acc, 4),
                        _mm_clmulepi64_si128(_mm_and_si128(acc, low32), _mm_cvtsi64_si128(int64_t(kFold64)), 0x00));
    // Barrett reduction of 64 bits to the 32-bit remainder.
    const Block pq = _mm_set_epi64x(int64_t(kQuotientReversed), int64_t(kPolyReversed));
    Block t = _mm_clmulepi64_si128(_mm_and_si128(acc, low32), pq, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), pq, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(acc, t), 1));
}

bool CanFold()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
}

// Decided once; until then (a static constructor elsewhere) the tables serve.
bool g_fold = CanFold();
bool g_foldAllowed = true;

#endif

} // namespace

bool VxlCrc32Folding(bool allowed)
{
#ifdef VXL_CRC_FOLD
    g_foldAllowed = allowed;
    return allowed && g_fold;
#else
    (void)allowed;
    return false;
#endif
}

uint32_t VxlCrc32Update(uint32_t crc, const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
#ifdef VXL_CRC_FOLD
    if (size >= FOLD_MIN && g_fold && g_foldAllowed)
        return ~FoldUpdate(crc, p, size);
#endif
    return ~TableUpdate(crc, p, size);
}

uint32_t VxlCrc32(const void* data, size_t size)
{
    return VxlCrc32Update(0, data, size);
}
