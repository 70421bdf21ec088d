// The order of type lists and the removal of repeats. Lists reach the size of
// the model (tens of thousands of classes), so both run in linear time: the
// repeats through a hash set of the types met, the order through a radix sort
// on each type's rank and the first eight bytes of its name, with whole names
// compared only inside the (rare) runs that share those bytes.

#include "quilma/kernel/ModuleVisibility.h"

#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMType.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// How far ahead of use a loop asks for the next types' memory: the types of
// a large model lie scattered, and reading them one after another would wait
// for each in turn.
constexpr int prefetchDistance = 16;

struct SortKey
{
    std::uint64_t prefix; // the name's first eight bytes, big-endian, zero-padded
    int place;            // the type's place in the list before sorting
    bool longName;        // the name has more than eight bytes
};

std::uint64_t NamePrefix(const CString& name, bool& longName)
{
    const char* text = name.GetString();
    std::uint64_t prefix = 0;
    int k = 0;
    for (; k < 8 && text[k] != 0; ++k)
        prefix = (prefix << 8) | static_cast<unsigned char>(text[k]);
    longName = k == 8 && text[8] != 0;
    return prefix << (8 * (8 - k));
}

// Stable least-significant-digit radix sort on the prefix, one byte a pass;
// a byte that every key shares takes no pass.
void RadixSort(std::vector<SortKey>& keys, std::vector<SortKey>& spare)
{
    const std::size_t n = keys.size();
    std::array<std::array<std::uint32_t, 256>, 8> counts{};
    for (const SortKey& key : keys)
    {
        for (int digit = 0; digit < 8; ++digit)
            ++counts[std::size_t(digit)][(key.prefix >> (8 * digit)) & 0xFF];
    }
    spare.resize(n);
    for (int digit = 0; digit < 8; ++digit)
    {
        std::array<std::uint32_t, 256>& count = counts[std::size_t(digit)];
        const unsigned shared = (keys.front().prefix >> (8 * digit)) & 0xFF;
        if (count[shared] == n)
            continue;
        std::uint32_t start = 0;
        for (std::uint32_t& c : count)
        {
            const std::uint32_t here = c;
            c = start;
            start += here;
        }
        for (const SortKey& key : keys)
            spare[count[(key.prefix >> (8 * digit)) & 0xFF]++] = key;
        keys.swap(spare);
    }
}

} // namespace

void ModuleVisibility::Sort(QLMTypeArray& types)
{
    // Inheritable types come before standard types, and the rest by name, in
    // character-code order. The few types that are neither (formal template
    // arguments) are ordered by name among the inheritable types: the order
    // stays a strict one, so the sort is sound for every list. Equal names keep
    // their order in the list.
    const int n = types.GetSize();
    if (n < 2)
        return;
    thread_local std::vector<CString> names;
    thread_local std::vector<SortKey> keys[2]; // inheritable and other types; standard types
    thread_local std::vector<SortKey> spare;
    names.resize(std::size_t(n));
    keys[0].clear();
    keys[1].clear();
    for (int i = 0; i < n; ++i)
    {
        if (i + prefetchDistance < n)
            __builtin_prefetch(types[i + prefetchDistance]);
        QLMType* type = types[i];
        names[std::size_t(i)] = type->GetName();
        SortKey key{};
        key.prefix = NamePrefix(names[std::size_t(i)], key.longName);
        key.place = i;
        keys[type->IsKindOf(RUNTIME_CLASS(QLMStandardType)) ? 1 : 0].push_back(key);
    }
    std::vector<QLMType*> sorted;
    sorted.reserve(std::size_t(n));
    for (std::vector<SortKey>& group : keys)
    {
        if (group.empty())
            continue;
        RadixSort(group, spare);
        // Runs sharing the first eight bytes: long names decide by the rest.
        for (std::size_t first = 0; first < group.size();)
        {
            std::size_t last = first + 1;
            bool anyLong = group[first].longName;
            for (; last < group.size() && group[last].prefix == group[first].prefix; ++last)
                anyLong = anyLong || group[last].longName;
            if (anyLong && last - first > 1)
            {
                std::stable_sort(group.begin() + std::ptrdiff_t(first), group.begin() + std::ptrdiff_t(last),
                                 [](const SortKey& a, const SortKey& b)
                                 {
                                     return std::strcmp(names[std::size_t(a.place)].GetString(),
                                                        names[std::size_t(b.place)].GetString()) < 0;
                                 });
            }
            first = last;
        }
        for (const SortKey& key : group)
            sorted.push_back(types[key.place]);
    }
    for (int i = 0; i < n; ++i)
        types[i] = sorted[std::size_t(i)];
    names.clear();
}

void ModuleVisibility::RemoveRepeats(QLMTypeArray& types)
{
    // An open-addressing set of the types met so far: one allocation.
    std::size_t capacity = 16;
    while (capacity < std::size_t(types.GetSize()) * 2)
        capacity *= 2;
    thread_local std::vector<QLMType*> seen;
    seen.assign(capacity, nullptr);
    int kept = 0;
    for (int i = 0; i < types.GetSize(); ++i)
    {
        QLMType* type = types[i];
        std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) * 0x9E3779B97F4A7C15ull & (capacity - 1);
        bool repeat = false;
        while (seen[slot] != nullptr)
        {
            if (seen[slot] == type)
            {
                repeat = true;
                break;
            }
            slot = (slot + 1) & (capacity - 1);
        }
        if (repeat)
            continue;
        seen[slot] = type;
        types[kept++] = type;
    }
    types.SetSize(kept);
}
