// The tag predicate.
#include "vexalor/engine/CTagPredicate.h"

#include <cstring>

// Answers 1 for equal tag text, else 0, ignoring the status.
int CTagPredicate::Test(VxlNode* node, int)
{
    return node != nullptr && m_tag != nullptr && std::strcmp(node->GetTag(), m_tag) == 0 ? 1 : 0;
}
