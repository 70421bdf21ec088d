/*
 * Records changed relations in a ring of kKept slots addressed by a running count, so a reader can
 * replay what followed the count it remembers.
 */
#include "quilma/kernel/RelationChanges.h"

#include <array>

namespace
{
std::array<QLMRelation*, RelationChanges::kKept> g_changed{};
unsigned long long g_count = 0;
} // namespace

namespace RelationChanges
{
void Noted(QLMRelation* relation)
{
    g_changed[g_count % kKept] = relation;
    ++g_count;
}

unsigned long long Latest()
{
    return g_count;
}

bool Since(unsigned long long since, const std::function<void(QLMRelation*)>& visit)
{
    // With 5000 noted, 904 can still be replayed; 903 cannot, as change 4999 took its slot.
    if (since > g_count || g_count - since > kKept)
        return false;
    for (unsigned long long i = since; i < g_count; ++i)
        visit(g_changed[i % kKept]);
    return true;
}
} // namespace RelationChanges
