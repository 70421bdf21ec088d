// The browser's visibility test.
#include "vexalor/engine/CHidePredicate.h"

#include "vexalor/engine/MethodBodyFinder.h"

#include "browsefile/LibraryEntity.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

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
    return VxlIsInOwnModuleFile(node);
}

bool CHidePredicate::IsLibraryEntity(VxlNode* node)
{
    return VxlIsLibraryEntity(node);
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

int CHidePredicate::HidingOption(VxlNode* node, unsigned hideOptions)
{
    for (int bit = 0; bit < 4; ++bit)
        if ((hideOptions & (1u << bit)) && CHidePredicate(1u << bit).IsHidden(node))
            return bit;
    return -1;
}

void CHidePredicate::VisitBelow(VxlNode* top, unsigned hideOptions, const std::function<void(VxlNode*, int)>& visit)
{
    if (top == nullptr)
        return;
    // Depth first with the option of the hidden entity each one is in (-1: none).
    std::vector<std::pair<VxlNode*, int>> stack;
    for (VxlNode* c = top->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
        stack.emplace_back(c, -1);
    std::reverse(stack.begin(), stack.end());
    std::vector<std::pair<VxlNode*, int>> children;
    while (!stack.empty()) {
        auto [node, by] = stack.back();
        stack.pop_back();
        if (by < 0)
            by = HidingOption(node, hideOptions);
        visit(node, by);
        children.clear();
        for (VxlNode* c = node->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            children.emplace_back(c, by);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

CHidePredicate::EntityCounts CHidePredicate::CountEntities(VxlNode* top, unsigned hideOptions)
{
    EntityCounts counts;
    VisitBelow(top, hideOptions, [&](VxlNode*, int by) {
        ++counts.found;
        ++(by < 0 ? counts.shown : counts.hiddenBy[size_t(by)]);
    });
    return counts;
}
