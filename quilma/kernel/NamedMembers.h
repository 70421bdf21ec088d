#pragma once
// The members of one name of a class or instantiated class, as GetAllMembers
// would list them after its rebuild (same order, same bound types, roles
// shared), copying or binding only those. A lookup by name (the OCL checks
// make one per identifier) then costs the members of that name, not a copy
// of every inherited member; the inherited-member lists stay as they stand.

#include "quilma/kernel/QLMInheritableType.h"

#include <vector>

namespace NamedMembers
{
// A new array (the caller deletes it); the copies stay with the reclaimer
// (an instantiated class frees its own with itself).
QLMMemberArray* Of(QLMInheritableType* type, const CString& name);
// The same, naming in made the copies of a class's bases made for this
// answer alone (seen by no one else yet).
QLMMemberArray* Of(QLMInheritableType* type, const CString& name, std::vector<QLMMember*>* made);
} // namespace NamedMembers
