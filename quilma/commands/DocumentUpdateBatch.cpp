/*
 * Entity ids are collected while batches nest, and the application gets them in one call when the
 * last batch ends. The state is one function-level static shared by each batch object.
 */
#include "quilma/commands/DocumentUpdateBatch.h"

#include "quilma/commands/CommandPorts.h"

#include <unordered_set>
#include <vector>

namespace
{

struct Pending
{
    int depth = 0;
    std::vector<QLMKERNELID> ids; // in the order of their first change
    std::unordered_set<QLMKERNELID> listed;
};

Pending& State()
{
    static Pending pending;
    return pending;
}

} // namespace

DocumentUpdateBatch::DocumentUpdateBatch()
{
    ++State().depth;
}

DocumentUpdateBatch::~DocumentUpdateBatch()
{
    Pending& pending = State();
    // With two nested batches the inner end brings depth from 2 to 1 and returns here.
    if (--pending.depth > 0)
        return;
    // The list is emptied before the call; depth is 0 by then, so a Defer made during the update
    // answers false.
    std::vector<QLMKERNELID> ids;
    ids.swap(pending.ids);
    pending.listed.clear();
    if (ICommandApplication* application = GetCommandPorts().application; application != nullptr && !ids.empty())
        application->UpdateEntitiesDocuments(ids);
}

bool DocumentUpdateBatch::Defer(QLMKERNELID id)
{
    Pending& pending = State();
    if (pending.depth == 0)
        return false;
    // Defer of 5, 7 and 5 again leaves the ids 5, 7.
    if (pending.listed.insert(id).second)
        pending.ids.push_back(id);
    return true;
}
