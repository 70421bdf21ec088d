// Extended node data, node images, sibling order and the tree walkers.
#include "browsefile/vxliterator.h"
#include "browsefile/vxlseams.h"
#include "browsefile/vxlstream.h"

#include "framework/core/Assert.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <istream>
#include <ostream>

using namespace vxl;

// ---------------------------------------------------------------------------
// VxlPrivClass

VxlPrivClass::~VxlPrivClass()
{
    // The base destructor frees only the base texts, so the copy made by SetString is freed here.
    delete[] m_exportModule;
}

void VxlPrivClass::SetExportModule(const char* module)
{
    m_flags |= VXL_F_EXTENDED;
    SetString(m_exportModule, module);
}

void VxlPrivClass::Read(std::istream& in)
{
    VxlClass::Read(in);
    if (m_flags & VXL_F_EXTENDED)
        ReadString(in, m_exportModule);
}

void VxlPrivClass::Write(std::ostream& out)
{
    // The base write puts out the flags word, so VXL_F_EXTENDED must be settled by now: it tells
    // Read that a module name follows the base payload.
    VxlClass::Write(out);
    if (m_flags & VXL_F_EXTENDED)
        WriteString(out, m_exportModule);
}

// ---------------------------------------------------------------------------
// VxlPrivMethod

VxlPrivMethod::~VxlPrivMethod()
{
    delete[] m_bodyFile;
    delete[] m_relativeBodyPath;
}

void VxlPrivMethod::SetBodyStart(uint32_t offset)
{
    m_bodyStart = offset;
    m_flags |= VXL_F_EXTENDED;
}

void VxlPrivMethod::SetBodyEnd(uint32_t offset)
{
    m_bodyEnd = offset;
    m_flags |= VXL_F_EXTENDED;
}

void VxlPrivMethod::SetBodyFile(const char* path)
{
    m_flags |= VXL_F_EXTENDED;
    SetString(m_bodyFile, path);
    NormalizePath(m_bodyFile);
    // The relative path belonged to the previous body file, so it goes together with its flag.
    Drop(m_relativeBodyPath);
    m_flags &= ~VXL_F_RELBODYPATH;
}

void VxlPrivMethod::Read(std::istream& in)
{
    VxlMethod::Read(in);
    if (!(m_flags & VXL_F_EXTENDED))
        return;
    m_bodyStart = ReadU32(in);
    m_bodyEnd = ReadU32(in);
    ReadString(in, m_bodyFile);
    NormalizePath(m_bodyFile);
    // A relative path in the record must be consumed even if it is dropped right after, or the
    // body line would be read from the wrong place.
    if (m_flags & VXL_F_RELBODYPATH)
        ReadString(in, m_relativeBodyPath);
    // The relative form only helps while the body file itself is missing.
    if (FileExistsWhileReading(m_bodyFile))
        Drop(m_relativeBodyPath);
    if (m_relativeBodyPath != nullptr)
        m_flags |= VXL_F_RELBODYPATH;
    else
        m_flags &= ~VXL_F_RELBODYPATH;
    // A negative line survives being stored as unsigned: -1 is written as 0xFFFFFFFF and comes
    // back as -1.
    m_bodyLine = static_cast<int32_t>(ReadU32(in));
}

void VxlPrivMethod::Write(std::ostream& out)
{
    // Writing changes the node. The flag has to go before the base writes the flags word: no
    // relative path is written below, and a reader that saw the flag would take the line's bytes
    // for a string.
    if (m_flags & VXL_F_EXTENDED) {
        Drop(m_relativeBodyPath);
        m_flags &= ~VXL_F_RELBODYPATH;
    }
    VxlMethod::Write(out);
    if (m_flags & VXL_F_EXTENDED) {
        WriteU32(out, m_bodyStart);
        WriteU32(out, m_bodyEnd);
        WriteString(out, m_bodyFile);
        WriteU32(out, static_cast<uint32_t>(m_bodyLine));
    }
}

// ---------------------------------------------------------------------------
// VxlPrivModule

VxlPrivModule::~VxlPrivModule()
{
    delete[] m_relativeModulePath;
}

void VxlPrivModule::Read(std::istream& in)
{
    VxlModule::Read(in);
    NormalizePath(m_name);
    if (m_flags & VXL_F_EXTENDED) {
        ReadString(in, m_relativeModulePath);
        Drop(m_relativeModulePath);
    }
    m_flags &= ~VXL_F_EXTENDED;
}

void VxlPrivModule::Write(std::ostream& out)
{
    NormalizePath(m_name);
    // No extended data is written, so the flag must be off before the base writes the flags word.
    m_flags &= ~VXL_F_EXTENDED;
    VxlModule::Write(out);
}

// The initial registry already holds these tags, so their factories are replaced in place; nodes
// created earlier keep their plain classes. RegisterNodeTag also clears VXL_O_NOEXTENDED, taking
// the initial option word from 0x800C to 0x8004.
void RegisterPrivNodes()
{
    RegisterNodeTag("cls", &Make<VxlPrivClass>);
    RegisterNodeTag("met", &Make<VxlPrivMethod>);
    RegisterNodeTag("mod", &Make<VxlPrivModule>);
}

// ---------------------------------------------------------------------------
// Images and order

int GetNodeImage(const VxlNode* node)
{
    if (node == nullptr)
        return 0;
    switch (node->GetKind()) {
    case VXL_K_PROJECT:
        return 1;
    case VXL_K_MODULE:
        return VxlNode::FileExists(node->GetName()) ? 4 : 5;
    case VXL_K_NAMESPACE:
        return 6;
    case VXL_K_CLASS:
        // Gives 7 to 10: a scope adds 1 and a '<' in the name adds 2, so a template that is a
        // scope gets 10.
        return (node->IsScope() ? 8 : 7) + (node->IsTemplateName() ? 2 : 0);
    case VXL_K_ATTRIBUTE:
        return 11;
    case VXL_K_METHOD:
        return 12;
    case VXL_K_ALIAS:
        return 14;
    case VXL_K_VERSION:
        return 15;
    default:
        return 0;
    }
}

int CompareNodes(const VxlNode* a, const VxlNode* b)
{
    if (a->GetKind() == VXL_K_ATTRIBUTE && b->GetKind() == VXL_K_METHOD)
        return -1;
    if (a->GetKind() == VXL_K_METHOD && b->GetKind() == VXL_K_ATTRIBUTE)
        return 1;
    // strcmp needs real strings, so a missing name compares as an empty one.
    const char* na = a->GetName() ? a->GetName() : "";
    const char* nb = b->GetName() ? b->GetName() : "";
    return std::strcmp(na, nb);   // strcmp compares as unsigned bytes
}

// ---------------------------------------------------------------------------
// Walkers

int VxlNodeFilter::Visit(VxlNode* node)
{
    // A rejected node gives 1, not 0, so the walk goes on, into its children too.
    if (m_pPredicate != nullptr && m_pPredicate->Test(node, 1) == 0)
        return 1;
    return m_pVisitor != nullptr ? m_pVisitor->Visit(node) : 1;
}

int VxlNodeFilterChain::Visit(VxlNode* node)
{
    // A 0 from the first filter ends the walk before the second sees the node. Its 1 also covers a
    // node its predicate rejected, so the second filter still gets that one.
    if (VxlNodeFilter::Visit(node) == 0)
        return 0;
    VxlNodeFilter* next = m_next.Get();
    return next != nullptr ? next->Visit(node) : 1;
}

VxlNodeFilterPtr::VxlNodeFilterPtr(VxlNodeFilter* filter) : m_pFilter(filter)
{
    if (filter == nullptr)
        return;
    ASSERT(!filter->m_inUse);
    // The second holder stays empty, so the filter is deleted once; a walker left empty this way
    // returns 0 from Walk without visiting anything.
    if (filter->m_inUse) {
        m_pFilter = nullptr;   // never own a filter twice
        return;
    }
    filter->m_inUse = true;
}

VxlNodeFilterPtr::~VxlNodeFilterPtr()
{
    delete m_pFilter;
}

int VxlTreeWalker::Walk()
{
    VxlNodeFilter* filter = m_filter.Get();
    if (filter == nullptr || m_pStart == nullptr)
        return 0;
    // The next node is looked up after Visit, so a visitor may delete later siblings or add
    // children, but must leave the node itself in the tree.
    for (VxlNode* node = m_pStart; node != nullptr; node = m_pStart->GetNextInTree(node)) {
        if (filter->Visit(node) == 0)
            return 0;
    }
    return 1;
}

// The kind of the visited node is not tested, so the predicate has to pass namespaces only.
// Siblings A{x}, B, A{y} become A{x, y}, B; nested namespaces brought together this way are merged
// when the walk goes down into A.
int MergeNameSpaces::Visit(VxlNode* node)
{
    VxlNode* parent = node->GetParent();
    // The siblings of a parent are merged in one pass, at the first of its
    // namespaces the walk meets: a namespace reopened many times costs no
    // more than its siblings once.
    if (parent == nullptr || !m_merged.insert(parent).second)
        return 1;
    const char* own = node->GetFullName() ? node->GetFullName() : "";
    // The keys point into the nodes' own names. A duplicate is never inserted, so deleting it
    // leaves no dangling key.
    std::unordered_map<std::string_view, VxlNode*> first;
    first.emplace(own, node);
    VxlNode* other = parent->GetFirstChild();
    while (other != nullptr) {
        // Taken first, because deleting the node below clears its sibling link.
        VxlNode* next = other->GetNextSibling();
        if (other != node && other->GetKind() == VXL_K_NAMESPACE) {
            const char* name = other->GetFullName() ? other->GetFullName() : "";
            auto [into, added] = first.emplace(name, other);
            if (!added) {
                // AppendChild does not unlink from the old parent, so RemoveChild comes first. The
                // children must be gone before the delete, which would free them too.
                while (VxlNode* child = other->GetFirstChild())
                    into->second->AppendChild(other->RemoveChild(child));
                delete other;   // unlinks itself from the parent
            }
        }
        other = next;
    }
    return 1;
}
