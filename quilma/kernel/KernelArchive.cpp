#include "quilma/kernel/KernelArchive.h"

#include <unordered_set>

namespace
{
int g_depth = 0;
std::unordered_set<const void*>& Claims()
{
    static std::unordered_set<const void*> claims;
    return claims;
}
} // namespace

OwnedElementScope::OwnedElementScope()
{
    if (g_depth++ == 0)
        Claims().clear();
}

OwnedElementScope::~OwnedElementScope()
{
    if (--g_depth == 0)
        Claims().clear();
}

bool OwnedElementScope::Claim(const void* element)
{
    return g_depth == 0 || Claims().insert(element).second;
}
