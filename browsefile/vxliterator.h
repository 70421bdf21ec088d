// Extended node data (export module, method bodies) and the tree walkers.
#pragma once

#include "browsefile/vxlpriv.h"

#include <unordered_set>

// A class with the module it is exported into.
class VxlPrivClass : public VxlClass {
public:
    VxlPrivClass() = default;
    ~VxlPrivClass() override;
    void Read(std::istream& in) override;
    void Write(std::ostream& out) override;

    void SetExportModule(const char* module);
    const char* GetExportModule() const { return m_exportModule; }

    char* m_exportModule = nullptr;
};

// A method with the place of its body.
class VxlPrivMethod : public VxlMethod {
public:
    VxlPrivMethod() = default;
    ~VxlPrivMethod() override;
    void Read(std::istream& in) override;
    void Write(std::ostream& out) override;

    uint32_t GetBodyStart() const { return m_bodyStart; }
    uint32_t GetBodyEnd() const { return m_bodyEnd; }
    int32_t GetBodyLine() const { return m_bodyLine; }
    const char* GetBodyFile() const { return m_bodyFile; }
    const char* GetRelativeBodyPath() const { return m_relativeBodyPath; }
    void SetBodyStart(uint32_t offset);
    void SetBodyEnd(uint32_t offset);
    void SetBodyLine(int32_t line) { m_bodyLine = line; }
    void SetBodyFile(const char* path);

    uint32_t m_bodyStart = 0;
    uint32_t m_bodyEnd = 0;     // non-zero: the body is known
    int32_t m_bodyLine = 0;
    char* m_bodyFile = nullptr;
    char* m_relativeBodyPath = nullptr;
};

// A module; its name is its source path. Extended data is read and dropped.
class VxlPrivModule : public VxlModule {
public:
    VxlPrivModule() = default;
    ~VxlPrivModule() override;
    void Read(std::istream& in) override;
    void Write(std::ostream& out) override;

    char* m_relativeModulePath = nullptr;   // relative form of the module's path, never kept
};

// Registers the extended classes for "cls", "met" and "mod" (program start-up).
void RegisterPrivNodes();

// Index into the browser's image list for a node.
int GetNodeImage(const VxlNode* node);
// Sibling order in the browser: attributes before methods, then names byte-wise.
int CompareNodes(const VxlNode* a, const VxlNode* b);

// ---------------------------------------------------------------------------
// Walkers

class VxlNodePredicate {
public:
    virtual ~VxlNodePredicate() = default;
    virtual int Test(VxlNode* node, int status) = 0;
};

class VxlNodeVisitor {
public:
    virtual ~VxlNodeVisitor() = default;
    // Non-zero to go on, 0 to stop the walk.
    virtual int Visit(VxlNode* node) = 0;
};

// Calls the visitor for the nodes the predicate accepts; owns neither.
class VxlNodeFilter : public VxlNodeVisitor {
public:
    VxlNodeFilter(VxlNodePredicate* predicate, VxlNodeVisitor* visitor)
        : m_pPredicate(predicate), m_pVisitor(visitor)
    {
    }
    int Visit(VxlNode* node) override;

    VxlNodePredicate* m_pPredicate;
    VxlNodeVisitor* m_pVisitor;
    bool m_inUse = false;
};

// Owns one filter; a filter belongs to one holder only.
class VxlNodeFilterPtr {
public:
    explicit VxlNodeFilterPtr(VxlNodeFilter* filter);
    ~VxlNodeFilterPtr();
    VxlNodeFilterPtr(const VxlNodeFilterPtr&) = delete;
    VxlNodeFilterPtr& operator=(const VxlNodeFilterPtr&) = delete;
    VxlNodeFilter* Get() const { return m_pFilter; }

private:
    VxlNodeFilter* m_pFilter;
};

// A filter followed by a second one: both must let the node through.
class VxlNodeFilterChain : public VxlNodeFilter {
public:
    VxlNodeFilterChain(VxlNodePredicate* predicate, VxlNodeVisitor* visitor, VxlNodeFilter* next)
        : VxlNodeFilter(predicate, visitor), m_next(next)
    {
    }
    int Visit(VxlNode* node) override;

    VxlNodeFilterPtr m_next;
};

// Pre-order walk of a subtree through a filter.
class VxlTreeWalker {
public:
    VxlTreeWalker(VxlNode* start, VxlNodeFilter* filter) : m_pStart(start), m_filter(filter) {}
    int Walk();

private:
    VxlNode* m_pStart;
    VxlNodeFilterPtr m_filter;
};

// Merges equally named sibling namespaces into the visited one (and, in the
// same pass over its siblings, the other equally named ones into the first).
class MergeNameSpaces : public VxlNodeVisitor {
public:
    int Visit(VxlNode* node) override;

private:
    std::unordered_set<const VxlNode*> m_merged;   // parents whose namespaces are merged
};
