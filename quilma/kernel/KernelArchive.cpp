#include "quilma/kernel/KernelArchive.h"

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
unsigned g_read = 0; // the number of the outermost read going on, or of the last one
} // namespace

OwnedElementScope::OwnedElementScope()
{
    if (g_depth++ == 0)
    {
        // 0 is the number of no read: an entity never claimed keeps it.
        if (++g_read == 0)
            g_read = 1;
        NotedOwners().clear();
    }
}

OwnedElementScope::~OwnedElementScope()
{
    --g_depth;
}

bool OwnedElementScope::Claim(QLMProjectEntity* element)
{
    if (g_depth == 0 || element == nullptr) // nothing to own twice
        return true;
    return element->ClaimInRead(g_read);
}

void OwnedElementScope::ExpectOwner(QLMProjectEntity* element, const QLMProjectEntity* owner)
{
    if (g_depth != 0 && element != nullptr && element->GetOwner() != owner)
        NotedOwners().emplace_back(element, owner);
}

bool OwnedElementScope::IsReading()
{
    return g_depth != 0;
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
