// The body records' search tree.
#include "vexalor/engine/MethodBodyRecord.h"

#include <vector>

MethodBodyRecord::MethodBodyRecord(const char* key, const char* file, uint32_t start, uint32_t end)
    : m_key(key ? key : ""), m_file(file ? file : ""), m_start(start), m_end(end)
{
}

// Walks the tree with an explicit stack and detaches both children before each delete, so the
// nested destructors find nothing to free. Keys inserted in sorted order form a long chain, which
// recursion would follow to its full depth.
MethodBodyRecord::~MethodBodyRecord()
{
    std::vector<MethodBodyRecord*> pending;
    for (MethodBodyRecord* r : {m_pGreater, m_pSmaller}) {
        if (r != nullptr)
            pending.push_back(r);
    }
    while (!pending.empty()) {
        MethodBodyRecord* r = pending.back();
        pending.pop_back();
        for (MethodBodyRecord* c : {r->m_pGreater, r->m_pSmaller}) {
            if (c != nullptr)
                pending.push_back(c);
        }
        r->m_pGreater = r->m_pSmaller = nullptr;
        delete r;
    }
}

// Follows the ordering of Insert: a node key below the sought one leads to m_pGreater. A null key
// is looked up as the empty string.
MethodBodyRecord* MethodBodyRecord::Find(const char* key)
{
    const std::string k = key ? key : "";
    MethodBodyRecord* r = this;
    while (r != nullptr) {
        int order = r->m_key.compare(k);
        if (order == 0)
            return r;
        r = order < 0 ? r->m_pGreater : r->m_pSmaller;
    }
    return nullptr;
}

// Takes over a heap-allocated record. On an equal key the node in the tree keeps its address and
// children, and only its contents change.
void MethodBodyRecord::Insert(MethodBodyRecord* record)
{
    if (record == nullptr || record == this)
        return;
    MethodBodyRecord* r = this;
    for (;;) {
        int order = r->m_key.compare(record->m_key);
        if (order == 0) {
            // The start goes first because SetEnd compares with it: replacing 200-250 by 100-150
            // the other way round would test 150 against 200 and keep 250.
            r->m_start = record->m_start;
            r->SetEnd(record->m_end);
            r->m_key = record->m_key;
            r->m_file = record->m_file;
            r->m_line = record->m_line;
            // The definition text follows the body it belongs to.
            if (record->m_hasDefinition) {
                r->m_definition = record->m_definition;
                r->m_hasDefinition = true;
            }
            delete record;
            return;
        }
        MethodBodyRecord*& next = order < 0 ? r->m_pGreater : r->m_pSmaller;
        if (next == nullptr) {
            next = record;
            return;
        }
        r = next;
    }
}

// An offset at or before the start is ignored and the old end stays.
void MethodBodyRecord::SetEnd(uint32_t offset)
{
    if (offset > m_start)
        m_end = offset;
}
