// The browser's visibility test.
#include "vexalor/engine/CHidePredicate.h"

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

bool CHidePredicate::IsHidden(VxlNode* n) const
{
    const uint32_t kind = n->GetKind();
    const bool member = kind == VXL_K_METHOD || kind == VXL_K_ATTRIBUTE;
    VxlNode* parent = n->GetParent();
    if ((m_hideOptions & HIDE_DECLARATIONS) && kind == VXL_K_CLASS && !n->IsScope())
        return true;
    if (m_hideOptions & HIDE_LIBRARY_ENTITIES) {
        if ((kind & VXL_KIND_POSITION) && n->IsInProjectDirectory())
            return true;
        if (member && parent != nullptr && parent->IsInProjectDirectory())
            return true;
    }
    if (m_hideOptions & HIDE_C_ENTITIES) {
        if (member && (IsCAlias(parent) || IsCStructure(parent)))
            return true;
        if (IsCAlias(n) || IsCStructure(n))
            return true;
    }
    if ((m_hideOptions & HIDE_CPP_OPERATORS) && kind == VXL_K_METHOD) {
        const char* full = n->GetFullName();
        if (full != nullptr && std::strstr(full, "operator ") != nullptr)
            return true;
    }
    return false;
}

int CHidePredicate::Test(VxlNode* node, int status)
{
    if (node == nullptr)
        return status;
    return IsHidden(node) ? !status : status;
}
