/*
 * Handles one member per call, and replaces types on the clone, not on the member the base holds.
 */
#include "quilma/kernel/InheritedMember.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMMember.h"

QLMMember* InheritedEntry(QLMMember* member, QLMInheritance* relation, const QLMDummyTypeArray& baseFormals,
                          bool rebind)
{
    // The result is the member itself here, so a caller can tell a shared role from a copy by
    // comparing pointers before freeing anything.
    if (member->IsA("QLMRole"))
        return member;
    auto* entry = dynamic_cast<QLMMember*>(member->Clone());
    if (entry == nullptr)
        return nullptr;
    // Without rebind the loop never runs and the copy keeps the base's types.
    for (int j = 0; rebind && j < int(baseFormals.GetSize()); ++j)
    {
        QLMDummyType* bound = nullptr;
        if (relation->GetBindings().Lookup(baseFormals[j], bound))
            entry->ReplaceType(baseFormals[j], bound);
        else
            AfxAssertFailedLine(__FILE__, __LINE__, "a binding of each formal argument");
    }
    return entry;
}
