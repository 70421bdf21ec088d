#include "quilma/kernel/KernelArchive.h"

#include "quilma/kernel/AddressTable.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <utility>
#include <vector>

namespace
{
int g_depth = 0;
// Elements of owning lists that did not name the list's owner when read, with that owner.
std::vector<std::pair<QLMProjectEntity*, const QLMProjectEntity*>>& NotedOwners()
{
    static std::vector<std::pair<QLMProjectEntity*, const QLMProjectEntity*>> noted;
    return noted;
}
struct Claimed
{
};
AddressTable<Claimed>& Claims()
{
    static AddressTable<Claimed> claims;
    return claims;
}
} // namespace

// The claims table keeps its room from one read to the next: growing it
// again on every read would touch fresh pages each time.
OwnedElementScope::OwnedElementScope()
{
    if (g_depth++ == 0)
    {
        Claims().RemoveAll();
        NotedOwners().clear();
    }
}

OwnedElementScope::~OwnedElementScope()
{
    --g_depth;
}

bool OwnedElementScope::Claim(const void* element)
{
    if (g_depth == 0 || element == nullptr) // nothing to own twice
        return true;
    bool inserted = false;
    Claims().Insert(element, inserted);
    return inserted;
}

void OwnedElementScope::PrefetchClaim(const void* element)
{
    if (g_depth != 0)
        Claims().Prefetch(element);
}

void OwnedElementScope::ExpectOwner(QLMProjectEntity* element, const QLMProjectEntity* owner)
{
    if (g_depth != 0)
        NotedOwners().emplace_back(element, owner);
}

// The noted elements are alive: nothing frees what a project read put into
// an owning list before the read ends.
bool OwnedElementScope::NotedOwnersSettled()
{
    for (const auto& [element, owner] : NotedOwners())
    {
        if (element->GetOwner() != owner)
            return false;
    }
    return true;
}
