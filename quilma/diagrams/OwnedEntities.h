#pragma once
// The entities the facade lists (its identifier list, libraries included)
// by their direct owner, each owner's in the list's order: what the
// diagrams bring in step with the model look up, found for all of them in
// one walk of the list instead of one walk per diagram.

#include "quilma/kernel/QLMKernelId.h"

#include <unordered_map>
#include <vector>

class QLMKernelInterface;

class OwnedEntities
{
public:
    // Every owner's entities.
    explicit OwnedEntities(QLMKernelInterface& kernel);
    // Only those of the one owner (one diagram brought in step).
    OwnedEntities(QLMKernelInterface& kernel, QLMKERNELID owner);

    // The identifiers of the owner's entities, in the list's order
    // (repeated as often as the list repeats them).
    const std::vector<QLMKERNELID>& Of(QLMKERNELID owner) const;

private:
    void Collect(QLMKernelInterface& kernel, const QLMKERNELID* only);

    std::unordered_map<QLMKERNELID, std::vector<QLMKERNELID>> m_byOwner;
};
