#include "quilma/kernel/IdSort.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

namespace
{
constexpr unsigned kDigitBits = 11;
constexpr std::size_t kBuckets = std::size_t(1) << kDigitBits;
constexpr unsigned kPasses = 3; // 33 bits: every bit of an identifier

unsigned DigitOf(QLMKERNELID id, unsigned pass)
{
    return unsigned(id >> (pass * kDigitBits)) & unsigned(kBuckets - 1);
}
} // namespace

void SortIds(QLMKERNELID* ids, std::size_t count)
{
    if (std::is_sorted(ids, ids + count))
        return;
    // Short lists sort faster by comparison than by the passes' counts.
    if (count < 256)
    {
        std::sort(ids, ids + count);
        return;
    }
    // All three digit counts in one pass over the list.
    std::vector<std::array<std::size_t, kBuckets>> counts(kPasses);
    for (auto& digitCounts : counts)
        digitCounts.fill(0);
    for (std::size_t i = 0; i < count; ++i)
    {
        for (unsigned pass = 0; pass < kPasses; ++pass)
            ++counts[pass][DigitOf(ids[i], pass)];
    }

    std::vector<QLMKERNELID> buffer(count);
    QLMKERNELID* from = ids;
    QLMKERNELID* to = buffer.data();
    for (unsigned pass = 0; pass < kPasses; ++pass)
    {
        std::array<std::size_t, kBuckets>& digitCounts = counts[pass];
        // Every identifier has the same digit here: the pass would move nothing.
        if (digitCounts[DigitOf(from[0], pass)] == count)
            continue;
        // Each bucket's count becomes where its identifiers start.
        std::exclusive_scan(digitCounts.begin(), digitCounts.end(), digitCounts.begin(), std::size_t(0));
        // Stable: equal digits keep the order the earlier passes gave them.
        for (std::size_t i = 0; i < count; ++i)
            to[digitCounts[DigitOf(from[i], pass)]++] = from[i];
        std::swap(from, to);
    }
    if (from != ids)
        std::copy(from, from + count, ids);
}
