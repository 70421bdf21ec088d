// The browser's visibility test.
#include "vexalor/engine/CHidePredicate.h"

#include "vexalor/engine/MethodBodyFinder.h"

#include <cstring>

bool CHidePredicate::IsCStructure(const VxlNode* node)
{
    if (node == nullptr || node->GetKind() != VXL_K_CLASS || node->IsTemplateName())
        return false;
    const char* second = node->GetSecondName();
    return second != nullptr && (second[0] == 's' || second[0] == 'u');
}

bool CHidePredicate::IsCAlias(const VxlNode* node)
{
    if (node == nullptr || node->GetKind() != VXL_K_ALIAS)
        return false;
    const VxlNode* parent = node->GetParent();
    if (parent == nullptr || parent->GetKind() == VXL_K_CLASS)
        return false;
    const char* full = node->GetFullName();
    return full == nullptr || std::strncmp(full, "typedef class ", 14) != 0;
}

bool CHidePredicate::IsInOwnModuleFile(const VxlNode* node)
{
    const char* file = node != nullptr ? node->GetFile() : nullptr;
    if (file == nullptr || *file == 0)
        return false;
    for (const VxlNode* p = node->GetParent(); p != nullptr; p = p->GetParent()) {
        if (p->GetKind() != VXL_K_PROJECT)
            continue;
        for (const VxlNode* m = p->GetFirstChild(); m != nullptr; m = m->GetNextSibling())
            if (m->GetKind() == VXL_K_MODULE && m->GetName() != nullptr &&
                std::strcmp(m->GetName(), file) == 0)
                return true;
    }
    return false;
}

namespace {

bool IsLibraryFile(VxlNode* node)
{
    return (node->GetKind() & VXL_KIND_POSITION) && node->IsInProjectDirectory() &&
           !CHidePredicate::IsInOwnModuleFile(node);
}

} // namespace

bool CHidePredicate::IsLibraryEntity(VxlNode* node)
{
    if (node == nullptr || !IsLibraryFile(node))
        return false;
    if (node->GetKind() != VXL_K_NAMESPACE)
        return true;
    // A namespace that a library header opens first may hold the project's own entities.
    for (VxlNode* n = node->GetNextInTree(node); n != nullptr; n = node->GetNextInTree(n))
        if ((n->GetKind() & VXL_KIND_POSITION) && !IsLibraryFile(n))
            return false;
    return true;
}

bool CHidePredicate::NamesAnOperator(const char* fullName)
{
    if (fullName == nullptr)
        return false;
    // The keyword as a word of its own, however the operator after it is
    // spelt ("operator =", "operator>>", "operator()", "operator bool").
    for (const char* p = std::strstr(fullName, "operator"); p != nullptr; p = std::strstr(p + 1, "operator")) {
        const bool wordStart = p == fullName || !IsIdentifierChar(p[-1]);
        if (wordStart && p[8] != 0 && (p[8] == '~' || !IsIdentifierChar(p[8])))
            return true;
    }
    return false;
}

bool CHidePredicate::IsHidden(VxlNode* n) const
{
    const uint32_t kind = n->GetKind();
    const bool member = kind == VXL_K_METHOD || kind == VXL_K_ATTRIBUTE;
    VxlNode* parent = n->GetParent();
    if ((m_hideOptions & HIDE_DECLARATIONS) && kind == VXL_K_CLASS && !n->IsScope())
        return true;
    if (m_hideOptions & HIDE_LIBRARY_ENTITIES) {
        if (IsLibraryEntity(n))
            return true;
        // A class's members go with it. A namespace's functions and variables
        // were judged by their own files above: asking the namespace, which
        // looks through all it holds, for each of them is quadratic.
        if (member && parent != nullptr && parent->GetKind() != VXL_K_NAMESPACE && IsLibraryEntity(parent))
            return true;
    }
    if (m_hideOptions & HIDE_C_ENTITIES) {
        if (member && (IsCAlias(parent) || IsCStructure(parent)))
            return true;
        if (IsCAlias(n) || IsCStructure(n))
            return true;
    }
    if ((m_hideOptions & HIDE_CPP_OPERATORS) && kind == VXL_K_METHOD && NamesAnOperator(n->GetFullName()))
        return true;
    return false;
}

int CHidePredicate::Test(VxlNode* node, int status)
{
    if (node == nullptr)
        return status;
    return IsHidden(node) ? !status : status;
}

std::array<size_t, 4> CHidePredicate::CountHidden(VxlNode* top, unsigned hideOptions)
{
    std::array<size_t, 4> counts{};
    if (top == nullptr)
        return counts;
    VxlNode* n = top->GetFirstChild();
    while (n != nullptr) {
        int by = -1;
        for (int bit = 0; bit < 4 && by < 0; ++bit)
            if ((hideOptions & (1u << bit)) && CHidePredicate(1u << bit).IsHidden(n))
                by = bit;
        if (by < 0) {
            n = top->GetNextInTree(n);
            continue;
        }
        ++counts[size_t(by)];
        // On past what the hidden entity holds.
        while (n != nullptr && n != top && n->GetNextSibling() == nullptr)
            n = n->GetParent();
        n = n != nullptr && n != top ? n->GetNextSibling() : nullptr;
    }
    return counts;
}
