// Loading an analysis result.
#include "vexalor/engine/AnalysisResult.h"

#include "browsefile/vxliterator.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// A result read ahead by the worker, and later the children it replaced.
struct Prepared {
    std::unique_ptr<VxlNode> records;    // the result's records, until a load takes them
    bool damaged = false;
    bool loaded = false;
    VxlNode* module = nullptr;           // the module they went into
    std::unique_ptr<VxlNode> replaced;   // the module's children before the load
};

std::mutex g_lock;
std::map<std::string, Prepared>& PreparedResults()
{
    static std::map<std::string, Prepared> prepared;
    return prepared;
}

// Moves every child of `from` to the end of `to`'s children, in order: the
// list is linked on whole, each child only taking its new parent (a module's
// children may be half a million).
void MoveChildren(VxlNode* from, VxlNode* to)
{
    VxlNode* first = from->m_pFirstChild;
    if (first == nullptr || from == to)
        return;
    for (VxlNode* c = first; c != nullptr; c = c->m_pNextSibling)
        c->m_pParent = to;
    if (to->m_pLastChild != nullptr)
        to->m_pLastChild->m_pNextSibling = first;
    else
        to->m_pFirstChild = first;
    to->m_pLastChild = from->m_pLastChild;
    from->m_pFirstChild = from->m_pLastChild = nullptr;
}

} // namespace

size_t MergeNameSpacesBelow(VxlNode* node)
{
    if (node == nullptr)
        return 0;
    // One walk merges and counts: a result's entities lie all over the heap,
    // and each pass over them costs a wait on memory for every one. A
    // namespace is known by its kind, read beside the links the walk reads,
    // with no call and no comparison of its tag for each entity.
    MergeNameSpaces merge;
    size_t count = 0;
    for (VxlNode* n = node->GetFirstChild(); n != nullptr; n = node->GetNextInTree(n)) {
        // Merging into a namespace drops only its later siblings, which the
        // walk has not met yet; what moves into it is walked with it.
        if (n->GetKind() == VXL_K_NAMESPACE)
            merge.Visit(n);
        ++count;
    }
    return count;
}

size_t PrepareAnalysisResult(const char* path, VxlReadWatch* watch)
{
    if (path == nullptr || !VxlNode::FileExists(path))
        return 0;
    Prepared p;
    p.records = std::make_unique<VxlNode>();
    size_t count = 0;
    try {
        p.records->ReadFile(path, watch);
        count = MergeNameSpacesBelow(p.records.get());
    } catch (const VxlReadStopped&) {
        // What was read goes here, on the reading thread; nothing is prepared.
        return 0;
    } catch (...) {
        p.records.reset();
        p.damaged = true;
    }
    std::lock_guard<std::mutex> lock(g_lock);
    PreparedResults()[path] = std::move(p);
    return count;
}

size_t PrepareHandedResult(const char* path, std::unique_ptr<VxlNode> records, bool damaged)
{
    if (path == nullptr)
        return 0;
    Prepared p;
    size_t count = 0;
    if (damaged || records == nullptr) {
        p.damaged = true;
    } else {
        p.records = std::move(records);
        try {
            count = MergeNameSpacesBelow(p.records.get());
        } catch (...) {
            p.records.reset();
            p.damaged = true;
            count = 0;
        }
    }
    std::lock_guard<std::mutex> lock(g_lock);
    PreparedResults()[path] = std::move(p);
    return count;
}

void DiscardPreparedResult(const char* path)
{
    Prepared gone;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto found = PreparedResults().find(path != nullptr ? path : "");
        if (found == PreparedResults().end())
            return;
        gone = std::move(found->second);
        PreparedResults().erase(found);
    }
    // `gone` deletes its trees here, outside the lock.
}

bool PreparedResultLoaded(const char* path)
{
    std::lock_guard<std::mutex> lock(g_lock);
    auto found = PreparedResults().find(path != nullptr ? path : "");
    return found != PreparedResults().end() && found->second.loaded;
}

bool RestoreReplacedChildren(const char* path, VxlNode* module)
{
    std::unique_ptr<VxlNode> replaced;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto found = PreparedResults().find(path != nullptr ? path : "");
        if (found == PreparedResults().end() || !found->second.loaded || found->second.module != module)
            return false;
        Prepared& p = found->second;
        // The result's records go back into the prepared slot, deleted with it.
        p.records = std::make_unique<VxlNode>();
        MoveChildren(module, p.records.get());
        replaced = std::move(p.replaced);
        p.loaded = false;
    }
    if (replaced)
        MoveChildren(replaced.get(), module);
    return true;
}

AnalysisLoad LoadAnalysisResult(const char* path, VxlNode* module)
{
    if (path == nullptr || module == nullptr)
        return ANALYSIS_NO_FILE;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto found = PreparedResults().find(path);
        if (found != PreparedResults().end() && !found->second.loaded) {
            Prepared& p = found->second;
            if (p.damaged)
                return ANALYSIS_DAMAGED;
            if (p.records) {
                // Only links move here: the replaced children are deleted by the worker.
                p.replaced = std::make_unique<VxlNode>();
                MoveChildren(module, p.replaced.get());
                MoveChildren(p.records.get(), module);
                p.records.reset();
                p.module = module;
                p.loaded = true;
                return ANALYSIS_LOADED;
            }
        }
    }
    if (!VxlNode::FileExists(path))
        return ANALYSIS_NO_FILE;
    auto fresh = std::make_unique<VxlNode>();
    try {
        fresh->ReadFile(path);
        MergeNameSpacesBelow(fresh.get());
    } catch (...) {
        return ANALYSIS_DAMAGED;
    }
    while (VxlNode* old = module->GetFirstChild())
        delete module->RemoveChild(old);
    MoveChildren(fresh.get(), module);
    return ANALYSIS_LOADED;
}
