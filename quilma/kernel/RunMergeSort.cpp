/*
 * Sorts in place by finding the ascending runs and merging neighbours back and forth between the
 * caller's array and one buffer.
 */
#include "quilma/kernel/RunMergeSort.h"

#include <algorithm>
#include <utility>
#include <vector>

void RunMergeSort(QLMKERNELID* ids, std::size_t count)
{
    // Where each ascending run starts, then the end.
    std::vector<std::size_t> bounds{0};
    for (std::size_t i = 1; i < count; ++i)
    {
        if (ids[i] < ids[i - 1])
            bounds.push_back(i);
    }
    // Sorted lists and counts of 0 or 1 end here, before the buffer is allocated.
    if (bounds.size() == 1)
        return;
    bounds.push_back(count);

    std::vector<QLMKERNELID> buffer(count);
    QLMKERNELID* from = ids;
    QLMKERNELID* to = buffer.data();
    while (bounds.size() > 2)
    {
        std::vector<std::size_t> merged{0};
        std::size_t k = 0;
        // Five runs make two merges and one copy, which leaves three runs for the next round.
        for (; k + 2 < bounds.size(); k += 2)
        {
            std::merge(from + bounds[k], from + bounds[k + 1], from + bounds[k + 1], from + bounds[k + 2],
                       to + bounds[k]);
            merged.push_back(bounds[k + 2]);
        }
        if (k + 1 < bounds.size())
        {
            // A run without a partner this round.
            std::copy(from + bounds[k], from + bounds[k + 1], to + bounds[k]);
            merged.push_back(bounds[k + 1]);
        }
        bounds.swap(merged);
        std::swap(from, to);
    }
    // After an odd number of rounds the result stands in the buffer.
    if (from != ids)
        std::copy(from, from + count, ids);
}
