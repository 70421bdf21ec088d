/*
 * Tests one entity from scratch on each call: its kind must have a position, its file must count
 * as inside a project folder, and that file must not be the name of a project module above it.
 */
#include "browsefile/LibraryEntity.h"

#include "browsefile/LibraryEntityRule.h"
#include "browsefile/vxlpriv.h"

#include <cstring>

namespace {

bool IsLibraryFile(VxlNode* node)
{
    return (node->GetKind() & VXL_KIND_POSITION) && node->IsInProjectDirectory() && !VxlIsInOwnModuleFile(node);
}

} // namespace

bool VxlIsInOwnModuleFile(const VxlNode* node)
{
    const char* file = node != nullptr ? node->GetFile() : nullptr;
    if (file == nullptr || *file == 0)
        return false;
    // The climb goes on past the nearest project, so a module of an outer project counts too.
    for (const VxlNode* p = node->GetParent(); p != nullptr; p = p->GetParent()) {
        if (p->GetKind() != VXL_K_PROJECT)
            continue;
        for (const VxlNode* m = p->GetFirstChild(); m != nullptr; m = m->GetNextSibling())
            if (m->GetKind() == VXL_K_MODULE && m->GetName() != nullptr && std::strcmp(m->GetName(), file) == 0)
                return true;
    }
    return false;
}

bool VxlIsLibraryEntity(VxlNode* node)
{
    return vxl::IsLibraryEntityBy(node, IsLibraryFile);
}
