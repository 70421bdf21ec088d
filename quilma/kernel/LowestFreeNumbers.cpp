#include "quilma/kernel/LowestFreeNumbers.h"

#include "quilma/kernel/ModuleTypeIndex.h"

#include <algorithm>
#include <unordered_map>

namespace LowestFreeNumbers
{

namespace
{
// Index -> prefix -> a number at or below its lowest free one. Never
// destroyed: modules may outlive static destruction.
std::unordered_map<const ModuleTypeIndex*, std::unordered_map<std::string, int>>& Kept()
{
    static auto* kept = new std::unordered_map<const ModuleTypeIndex*, std::unordered_map<std::string, int>>;
    return *kept;
}
} // namespace

int Find(ModuleTypeIndex& index, const char* prefix)
{
    // The first question brings the index up to date; a rebuild forgets
    // what was kept. A question may rebuild again (an irregular index is
    // built afresh each time), so nothing kept is held across one.
    int lowest = 1;
    if (index.UsesNumber(prefix, lowest))
    {
        auto kept = Kept().find(&index);
        if (kept != Kept().end())
        {
            auto found = kept->second.find(prefix);
            if (found != kept->second.end())
                lowest = std::max(lowest, found->second);
        }
        while (index.UsesNumber(prefix, lowest))
            ++lowest;
    }
    Kept()[&index][prefix] = lowest;
    return lowest;
}

void Freed(const ModuleTypeIndex* index, const std::string& prefix, int number)
{
    auto kept = Kept().find(index);
    if (kept == Kept().end())
        return;
    auto lowest = kept->second.find(prefix);
    if (lowest != kept->second.end() && number < lowest->second)
        lowest->second = number;
}

void Forget(const ModuleTypeIndex* index)
{
    Kept().erase(index);
}

} // namespace LowestFreeNumbers
