// The browser's visibility test.
#include "vexalor/engine/CHidePredicate.h"

#include "vexalor/engine/MethodBodyFinder.h"

#include "browsefile/LibraryEntity.h"

#include <cstring>
#include <string_view>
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
    // Looked for by its first letter: the C library's general search sets up
    // for every call, and each method of a large result is asked.
    const std::string_view text(fullName);
    for (size_t at = text.find("operator"); at != std::string_view::npos; at = text.find("operator", at + 1)) {
        const char* p = fullName + at;
        const bool wordStart = p == fullName || !IsIdentifierChar(p[-1]);
        if (wordStart && p[8] != 0 && (p[8] == '~' || !IsIdentifierChar(p[8])))
            return true;
    }
    return false;
}

bool CHidePredicate::IsLibraryEntityHere(VxlNode* node) const
{
    return m_files != nullptr ? m_files->IsLibraryEntity(node) : IsLibraryEntity(node);
}

bool CHidePredicate::IsHidden(VxlNode* n) const
{
    return HidingOption(n) >= 0;
}

int CHidePredicate::HidingOption(VxlNode* n, bool parentShown) const
{
    // In the order of the bits, and no further than the first that hides:
    // the library test leaves its answer on the nodes it asks. A member's
    // class is asked what it was asked of itself: when it was found shown,
    // the answers are known.
    const uint32_t kind = n->GetKind();
    const bool askClass = !parentShown && (kind == VXL_K_METHOD || kind == VXL_K_ATTRIBUTE);
    VxlNode* parent = n->GetParent();
    if ((m_hideOptions & HIDE_DECLARATIONS) && kind == VXL_K_CLASS && !n->IsScope())
        return 0;
    if (m_hideOptions & HIDE_LIBRARY_ENTITIES) {
        if (IsLibraryEntityHere(n))
            return 1;
        // A class's members go with it. A namespace's functions and variables
        // were judged by their own files above: asking the namespace, which
        // looks through all it holds, for each of them is quadratic.
        if (askClass && parent != nullptr && parent->GetKind() != VXL_K_NAMESPACE && IsLibraryEntityHere(parent))
            return 1;
    }
    if (m_hideOptions & HIDE_C_ENTITIES) {
        if (askClass && (IsCAlias(parent) || IsCStructure(parent)))
            return 2;
        if (IsCAlias(n) || IsCStructure(n))
            return 2;
    }
    if ((m_hideOptions & HIDE_CPP_OPERATORS) && kind == VXL_K_METHOD && NamesAnOperator(n->GetFullName()))
        return 3;
    return -1;
}

int CHidePredicate::Test(VxlNode* node, int status)
{
    if (node == nullptr)
        return status;
    return IsHidden(node) ? !status : status;
}

void CHidePredicate::VisitBelow(VxlNode* top, unsigned hideOptions, const std::function<void(VxlNode*, int)>& visit)
{
    if (top == nullptr)
        return;
    // One predicate for the whole walk, which shares what it learns of the files.
    VxlLibraryFiles files;
    const CHidePredicate hide(hideOptions, &files);
    // Depth first along the nodes' own links, with the option of the hidden
    // entity each level is in (-1: none, so below the top, in a shown one).
    std::vector<int> outer;   // what the levels above the current one are in
    int in = -1;
    VxlNode* node = top->GetFirstChild();
    while (node != nullptr) {
        const int by = in >= 0 ? in : outer.empty() ? hide.HidingOption(node) : hide.HidingOptionUnderShown(node);
        visit(node, by);
        if (VxlNode* child = node->GetFirstChild()) {
            outer.push_back(in);
            in = by;
            node = child;
            continue;
        }
        while (node != nullptr && node->GetNextSibling() == nullptr) {
            node = outer.empty() ? nullptr : node->GetParent();
            if (node != nullptr) {
                in = outer.back();
                outer.pop_back();
            }
        }
        if (node != nullptr)
            node = node->GetNextSibling();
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
