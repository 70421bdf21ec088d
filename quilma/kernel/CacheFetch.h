#pragma once
// A hint to the processor to bring the cache lines of an entity that a walk
// reads (its class, identifier, owner and name) in before they are read:
// walks over many entities that a file read left cold fetch a few entities
// ahead. Never faults.

#include "quilma/kernel/QLMProjectEntity.h"

inline void FetchObjectLines(const QLMProjectEntity* entity)
{
    if (entity != nullptr)
        entity->FetchIdentityLines();
}

// visit(at(i)) for every i below count, the lines of the element ahead places
// further on fetched before each visit.
template <class At, class Visit> void VisitFetchingAhead(int count, int ahead, At at, Visit visit)
{
    for (int i = 0; i < count; ++i)
    {
        if (i + ahead < count)
            FetchObjectLines(at(i + ahead));
        visit(at(i));
    }
}
