// The registry's identifier table against an ordered map: random additions,
// replacements and removals over dense serials, identifiers of other project
// numbers, identifiers far apart in strides of a power of two (whose probe runs
// wrap round the table's end and overlap) and the identifier 0.

#include "quilma/kernel/IdTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace
{

// Turns a number into a distinct, non-null fake address for n above 0: Entity(1) is address 8,
// Entity(2) is 16. The pointers serve as labels to compare and must not be dereferenced, since no
// object stands behind them.
QLMProjectEntity* Entity(std::uintptr_t n)
{
    return reinterpret_cast<QLMProjectEntity*>(n * 8);
}

// Checks the table from two sides: the probes ask for keys one by one, present and absent, and the
// walk at the end finds entries that no probe asked for. A failed ASSERT leaves only this helper,
// so the calling test goes on.
void ExpectSame(const IdTable& table, const std::map<QLMKERNELID, QLMProjectEntity*>& reference,
                const std::vector<QLMKERNELID>& probes)
{
    ASSERT_EQ(table.GetCount(), reference.size());
    for (QLMKERNELID id : probes)
    {
        auto found = reference.find(id);
        // The result starts as a marker that the tests never store (their numbers stay at 40000 or
        // below), so a lookup that writes to it on a miss is noticed.
        QLMProjectEntity* entity = Entity(999999);
        const bool listed = table.Lookup(id, entity);
        ASSERT_EQ(listed, found != reference.end()) << "id " << id;
        if (listed)
            ASSERT_EQ(entity, found->second) << "id " << id;
        else
            ASSERT_EQ(entity, Entity(999999)) << "a miss leaves the result alone, id " << id;
        ASSERT_EQ(table.Find(id), listed ? found->second : nullptr) << "id " << id;
        ASSERT_EQ(table.Contains(id), listed) << "id " << id;
    }
    // The walk may come in any order, so its entries are gathered in a map before comparing. A
    // second visit fails in emplace; a skipped or invented entry fails in the final comparison.
    std::map<QLMKERNELID, QLMProjectEntity*> visited;
    table.ForEach([&](QLMKERNELID id, QLMProjectEntity* entity) {
        EXPECT_TRUE(visited.emplace(id, entity).second) << "visited twice: " << id;
    });
    EXPECT_EQ(visited, reference);
}

struct Pool
{
    const char* name;
    std::vector<QLMKERNELID> ids;
};

std::vector<Pool> Pools()
{
    std::vector<Pool> pools;
    Pool dense{"dense serials", {}};
    for (QLMKERNELID id = 0; id < 3000; ++id)
        dense.ids.push_back(id);
    pools.push_back(dense);
    Pool numbered{"serials under several project numbers and reserved ones", {}};
    for (QLMKERNELID serial = 0; serial < 600; ++serial)
    {
        // The number goes into the top byte and the serial stays below it: number 5 with serial 3
        // gives 0x05000003. Equal serials therefore differ only in their highest bits.
        for (QLMKERNELID number : {0u, 1u, 5u, 255u})
            numbered.ids.push_back((number << 24) | serial);
        numbered.ids.push_back(2000000000u + serial);
    }
    pools.push_back(numbered);
    Pool strided{"strides of powers of two", {}};
    // With shift 4, k = 5 gives 80 | 1 = 81. Some identifiers occur under more than one shift, 0
    // under all five; this only makes them likelier to be picked.
    for (unsigned shift : {4u, 8u, 12u, 16u, 20u})
    {
        for (QLMKERNELID k = 0; k < 300; ++k)
            strided.ids.push_back((k << shift) | (k & 3));
    }
    pools.push_back(strided);
    return pools;
}

TEST(IdTableTest, AnswersAsAMapUnderRandomAdditionsReplacementsAndRemovals)
{
    for (const Pool& pool : Pools())
    {
        SCOPED_TRACE(pool.name);
        // The seed is fixed and the generator starts again for each pool, so a failing sequence
        // can be repeated.
        std::mt19937 random(12345);
        std::uniform_int_distribution<std::size_t> pick(0, pool.ids.size() - 1);
        std::uniform_int_distribution<int> action(0, 9);
        IdTable table;
        std::map<QLMKERNELID, QLMProjectEntity*> reference;
        for (int step = 0; step < 40000; ++step)
        {
            const QLMKERNELID id = pool.ids[pick(random)];
            // Each step brings a different pointer, so an addition that wrongly replaces an entry
            // shows up as a wrong value.
            QLMProjectEntity* entity = Entity(std::uintptr_t(step) + 1);
            // Of ten equally likely values, 0 to 4 add, 5 replaces and 6 to 9 remove, so the table
            // keeps growing and shrinking.
            const int what = action(random);
            if (what < 5)
            {
                // Added only when new: the first entity of an identifier stays.
                const bool added = table.Add(id, entity);
                ASSERT_EQ(added, reference.emplace(id, entity).second) << "id " << id;
            }
            else if (what < 6)
            {
                table.SetAt(id, entity);
                reference[id] = entity;
            }
            else
            {
                ASSERT_EQ(table.Remove(id), reference.erase(id) == 1) << "id " << id;
            }
            // A comparison goes through the whole pool, so it is made only ten times in the 40000
            // steps.
            if (step % 4000 == 3999)
                ExpectSame(table, reference, pool.ids);
        }
        ExpectSame(table, reference, pool.ids);
        // Empty it by removals in random order: every removal keeps the rest reachable.
        std::vector<QLMKERNELID> left;
        for (const auto& entry : reference)
            left.push_back(entry.first);
        std::shuffle(left.begin(), left.end(), random);
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_TRUE(table.Remove(left[i]));
            reference.erase(left[i]);
            if (i % 97 == 0)
                ExpectSame(table, reference, pool.ids);
        }
        ExpectSame(table, reference, pool.ids);
    }
}

TEST(IdTableTest, ReserveAndRemoveAllKeepTheAnswers)
{
    // A table that has held nothing yet must answer misses too, also for the identifier 0.
    IdTable table;
    EXPECT_EQ(table.Find(7), nullptr);
    EXPECT_FALSE(table.Remove(7));
    EXPECT_FALSE(table.Remove(0));
    std::map<QLMKERNELID, QLMProjectEntity*> reference;
    for (QLMKERNELID id = 0; id < 100; ++id)
    {
        // The keys are 0, 3, 6 up to 297, so the probes from 0 to 399 meet hits, gaps between them
        // and keys beyond the last.
        table.Add(id * 3, Entity(id + 1));
        reference[id * 3] = Entity(id + 1);
    }
    std::vector<QLMKERNELID> probes;
    for (QLMKERNELID id = 0; id < 400; ++id)
        probes.push_back(id);
    table.Reserve(100000);
    ExpectSame(table, reference, probes);
    // Asking for less room than the 100 entries need must not drop any of them.
    table.Reserve(10);
    ExpectSame(table, reference, probes);
    // The identifier 0 is a key like any other.
    EXPECT_FALSE(table.Add(0, Entity(5000)));
    EXPECT_EQ(table.Find(0), Entity(1));
    table.RemoveAll();
    reference.clear();
    ExpectSame(table, reference, probes);
    EXPECT_TRUE(table.Add(42, Entity(42)));
    EXPECT_EQ(table.Find(42), Entity(42));
}

} // namespace
