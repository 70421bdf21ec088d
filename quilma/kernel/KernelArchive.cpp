#include "quilma/kernel/KernelArchive.h"

#include "quilma/kernel/AddressTable.h"

namespace
{
int g_depth = 0;
struct Claimed
{
};
AddressTable<Claimed>& Claims()
{
    static AddressTable<Claimed> claims;
    return claims;
}
} // namespace

OwnedElementScope::OwnedElementScope()
{
    if (g_depth++ == 0)
        Claims().Clear();
}

OwnedElementScope::~OwnedElementScope()
{
    if (--g_depth == 0)
        Claims().Clear();
}

bool OwnedElementScope::Claim(const void* element)
{
    if (g_depth == 0 || element == nullptr) // nothing to own twice
        return true;
    bool inserted = false;
    Claims().Insert(element, inserted);
    return inserted;
}
