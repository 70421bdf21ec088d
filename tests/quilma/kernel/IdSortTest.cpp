// The identifier list's sort against std::sort: lists made of ascending runs
// (as a load leaves them), descending lists, random lists with repeated
// identifiers, identifiers that differ in every digit (project numbers
// included), lists on either side of the length where the radix passes start,
// and the trivial lengths.

#include "quilma/kernel/IdSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{

std::vector<QLMKERNELID> Runs(std::mt19937& random, std::size_t runs, std::size_t length)
{
    std::uniform_int_distribution<QLMKERNELID> start(0, 5000);
    std::uniform_int_distribution<QLMKERNELID> step(0, 3);
    std::vector<QLMKERNELID> ids;
    for (std::size_t r = 0; r < runs; ++r)
    {
        QLMKERNELID id = start(random);
        for (std::size_t i = 0; i < length; ++i)
            ids.push_back(id += step(random));
    }
    return ids;
}

TEST(IdSortTest, OrdersAsAFullSortWhateverTheRuns)
{
    std::mt19937 random(2024);
    std::vector<std::vector<QLMKERNELID>> lists = {{}, {7}, {1, 2, 3}, {3, 2, 1}, {5, 5, 5}, {2, 1, 2, 1, 2}};
    for (std::size_t runs : {1u, 2u, 3u, 5u, 8u, 33u})
        lists.push_back(Runs(random, runs, 1 + random() % 200));
    std::vector<QLMKERNELID> descending;
    for (QLMKERNELID id = 1000; id > 0; --id)
        descending.push_back(id);
    lists.push_back(descending);
    std::uniform_int_distribution<QLMKERNELID> anyId;
    for (int n : {255, 256, 5000})
    {
        std::vector<QLMKERNELID> wide;
        for (int i = 0; i < n; ++i)
            wide.push_back(anyId(random));
        lists.push_back(wide);
    }
    for (int n : {2, 17, 1000})
    {
        std::uniform_int_distribution<QLMKERNELID> value(0, QLMKERNELID(n / 2));
        std::vector<QLMKERNELID> shuffled;
        for (int i = 0; i < n; ++i)
            shuffled.push_back(value(random) | (i % 3 == 0 ? 0x05000000u : 0u));
        lists.push_back(shuffled);
    }
    for (const std::vector<QLMKERNELID>& list : lists)
    {
        std::vector<QLMKERNELID> expected = list;
        std::sort(expected.begin(), expected.end());
        std::vector<QLMKERNELID> sorted = list;
        SortIds(sorted.data(), sorted.size());
        EXPECT_EQ(sorted, expected) << "a list of " << list.size();
    }
}

} // namespace
