// The rule both library-entity tests share, over a test of an entity's own
// file (not a public header of the library).
#pragma once

#include "browsefile/vxlpriv.h"

namespace vxl {

// A library file's entity is a library entity, but a namespace only while
// everything in it is: one that a library header opens first may hold the
// project's own entities.
template <class LibraryFile> bool IsLibraryEntityBy(VxlNode* node, LibraryFile&& isLibraryFile)
{
    if (node == nullptr || !isLibraryFile(node))
        return false;
    if (node->GetKind() != VXL_K_NAMESPACE)
        return true;
    for (VxlNode* n = node->GetNextInTree(node); n != nullptr; n = node->GetNextInTree(n))
        if ((n->GetKind() & VXL_KIND_POSITION) && !isLibraryFile(n))
            return false;
    return true;
}

} // namespace vxl
