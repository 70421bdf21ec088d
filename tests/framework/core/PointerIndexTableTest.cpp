// The archive's pointer -> index table against a plain map, over the address
// patterns an archive meets: neighbours in one array, heap blocks with equal
// low bits, and static class records far from both.
#include "framework/core/PointerIndexTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace {

const void* At(std::uintptr_t address)
{
    return reinterpret_cast<const void*>(address);
}

struct Pattern
{
    const char* name;
    std::uintptr_t base;
    std::uintptr_t stride;
    int count;
};

} // namespace

TEST(PointerIndexTableTest, EveryEnteredPointerIsFoundAndNoOtherAtEverySize)
{
    // Counts cross each growth (64 slots, half full) and then some.
    const Pattern patterns[] = {
        {"bytes in one array", 0x10000, 1, 300},
        {"8-byte neighbours", 0x7f0000001000, 8, 1000},
        {"heap blocks 4 KiB apart", 0x7f0000000000, 4096, 2000},
        {"blocks 1 MiB apart", 0x550000000000, 1 << 20, 700},
        {"one pointer", 0x4000, 16, 1},
    };
    for (const Pattern& pattern : patterns) {
        PointerIndexTable table;
        std::map<const void*, DWORD> reference;
        for (int i = 0; i < pattern.count; ++i) {
            const void* p = At(pattern.base + std::uintptr_t(i) * pattern.stride);
            // Not there before it is entered, found with its own index after.
            ASSERT_EQ(table.Find(p), 0u) << pattern.name << " " << i;
            table.Insert(p, DWORD(i + 1));
            reference[p] = DWORD(i + 1);
            ASSERT_EQ(table.Find(p), DWORD(i + 1)) << pattern.name << " " << i;
        }
        EXPECT_EQ(table.GetCount(), reference.size()) << pattern.name;
        for (const auto& [p, index] : reference)
            EXPECT_EQ(table.Find(p), index) << pattern.name;
        // Just past either end, and between entries, nothing is found.
        EXPECT_EQ(table.Find(At(pattern.base - pattern.stride)), 0u) << pattern.name;
        EXPECT_EQ(table.Find(At(pattern.base + std::uintptr_t(pattern.count) * pattern.stride)), 0u) << pattern.name;
        if (pattern.stride > 1) {
            EXPECT_EQ(table.Find(At(pattern.base + 1)), 0u) << pattern.name;
        }
    }
}

TEST(PointerIndexTableTest, EmptyTableFindsNothing)
{
    PointerIndexTable table;
    EXPECT_EQ(table.Find(At(0x1000)), 0u);
    EXPECT_EQ(table.GetCount(), 0u);
}

TEST(PointerIndexTableTest, RandomAddressesAgreeWithAMap)
{
    std::mt19937_64 random(12);
    PointerIndexTable table;
    std::map<const void*, DWORD> reference;
    DWORD next = 1;
    for (int step = 0; step < 20000; ++step) {
        // Aligned addresses from a narrow range, so many are asked for twice.
        const void* p = At((random() % 50000 + 1) * 16);
        const auto it = reference.find(p);
        ASSERT_EQ(table.Find(p), it == reference.end() ? 0u : it->second) << step;
        if (it == reference.end()) {
            table.Insert(p, next);
            reference[p] = next++;
        }
    }
    EXPECT_EQ(table.GetCount(), reference.size());
}

TEST(PointerIndexTableTest, TablesMadeOneAfterAnotherKnowOnlyTheirOwnPointers)
{
    // Later tables take over the memory of earlier ones, also while one of
    // those is still alive and growing: none may see another's entries.
    auto fill = [](PointerIndexTable& table, std::uintptr_t base, int count) {
        for (int i = 0; i < count; ++i)
            table.Insert(At(base + std::uintptr_t(i) * 16), DWORD(i + 1));
    };
    auto check = [](const PointerIndexTable& table, std::uintptr_t base, int count, std::uintptr_t other) {
        EXPECT_EQ(table.GetCount(), std::size_t(count));
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(table.Find(At(base + std::uintptr_t(i) * 16)), DWORD(i + 1)) << i;
            ASSERT_EQ(table.Find(At(other + std::uintptr_t(i) * 16)), 0u) << i;
        }
    };
    for (int round = 0; round < 3; ++round) {
        PointerIndexTable first;
        fill(first, 0x100000, 5000);
        {
            PointerIndexTable alongside;
            fill(alongside, 0x900000, 3000);
            check(alongside, 0x900000, 3000, 0x100000);
        }
        PointerIndexTable second;
        fill(second, 0x500000, 7000);
        check(first, 0x100000, 5000, 0x500000);
        check(second, 0x500000, 7000, 0x100000);
    }
}
