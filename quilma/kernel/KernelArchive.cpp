#include "quilma/kernel/KernelArchive.h"

#include "quilma/kernel/AddressTable.h"

namespace
{
int g_depth = 0;
bool g_ownersUnsettled = false;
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
        g_ownersUnsettled = false;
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

void OwnedElementScope::MarkOwnersUnsettled()
{
    if (g_depth != 0)
        g_ownersUnsettled = true;
}

bool OwnedElementScope::OwnersUnsettled()
{
    return g_ownersUnsettled;
}
