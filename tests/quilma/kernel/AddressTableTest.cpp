// The address table under the reclaimer and the read's ownership claims:
// every key found with its value across growth, new and known keys told
// apart, nothing found for keys never added or after Clear, marked entries
// dropped when room is needed.

#include "quilma/kernel/AddressTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace
{

struct Value
{
    std::uint64_t number;
};

const void* Address(std::uintptr_t n)
{
    return reinterpret_cast<const void*>(n);
}

TEST(AddressTableTest, KeysKeepTheirValuesAcrossGrowth)
{
    // Addresses as a heap hands them out (16 apart), as a stack reuses them
    // (the same few) and scattered ones (one bit pattern each).
    std::vector<std::uintptr_t> keys;
    for (std::uintptr_t i = 1; i <= 50000; ++i)
        keys.push_back(0x10000 + i * 16);
    for (std::uintptr_t i = 0; i < 40; ++i)
        keys.push_back(std::uintptr_t(1) << (i + 4));
    std::set<std::uintptr_t> unique(keys.begin(), keys.end());

    AddressTable<Value> table;
    std::size_t added = 0;
    for (std::uintptr_t key : keys)
    {
        bool inserted = false;
        Value& value = table.Insert(Address(key), inserted);
        if (inserted)
        {
            ++added;
            EXPECT_EQ(value.number, 0u) << "a new key starts empty";
        }
        value.number = key * 3;
    }
    EXPECT_EQ(added, unique.size());
    EXPECT_EQ(table.Size(), unique.size());
    for (std::uintptr_t key : unique)
    {
        const Value* value = table.Find(Address(key));
        ASSERT_NE(value, nullptr) << key;
        EXPECT_EQ(value->number, key * 3);
    }
    // Known keys are found, not added again.
    bool inserted = true;
    EXPECT_EQ(table.Insert(Address(keys[7]), inserted).number, keys[7] * 3);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(table.Size(), unique.size());

    // Keys never added, and the null address, are not there.
    EXPECT_EQ(table.Find(Address(0x10000 + 8)), nullptr);
    EXPECT_EQ(table.Find(Address(0x10000 + 50001 * 16)), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);

    std::size_t visited = 0;
    table.ForEach([&](const void* key, const Value& value)
                  {
                      ++visited;
                      EXPECT_EQ(value.number, reinterpret_cast<std::uintptr_t>(key) * 3);
                  });
    EXPECT_EQ(visited, unique.size());

    table.Clear();
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.Find(Address(keys[0])), nullptr);
    table.Insert(Address(keys[0]), inserted);
    EXPECT_TRUE(inserted);
}

TEST(AddressTableTest, ReservedRoomKeepsEntries)
{
    AddressTable<Value> table;
    bool inserted = false;
    table.Insert(Address(0x40), inserted).number = 5;
    table.Reserve(10000);
    ASSERT_NE(table.Find(Address(0x40)), nullptr);
    EXPECT_EQ(table.Find(Address(0x40))->number, 5u);
    EXPECT_EQ(table.Size(), 1u);
}

TEST(AddressTableTest, MakeRoomDropsRejectedEntriesAndKeepsTheRest)
{
    // Keys as a heap hands out blocks of several sizes, packed into pages and
    // across page ends; one key in a hundred stays, the others are marked
    // (number 0) right after they come, as released objects are.
    AddressTable<Value> table;
    auto keep = [](const Value& value) { return value.number != 0; };
    std::vector<std::uintptr_t> kept;
    std::uintptr_t address = 0x7f0000001000;
    for (std::uintptr_t i = 1; i <= 100000; ++i)
    {
        address += 32 + 16 * (i % 7);
        table.MakeRoom(keep);
        bool inserted = false;
        Value& value = table.Insert(Address(address), inserted);
        ASSERT_TRUE(inserted);
        value.number = i % 100 == 0 ? address : 0;
        if (i % 100 == 0)
            kept.push_back(address);
    }
    EXPECT_LE(table.Size(), 4 * kept.size() + 16);
    for (std::uintptr_t key : kept)
    {
        const Value* value = table.Find(Address(key));
        ASSERT_NE(value, nullptr) << key;
        EXPECT_EQ(value->number, key);
    }
    std::size_t live = 0;
    table.ForEach([&](const void*, const Value& value) { live += keep(value) ? 1 : 0; });
    EXPECT_EQ(live, kept.size());
}

} // namespace
