#pragma once
// The value record of one association end that the facade exchanges with
// its callers (the association properties and the association line).

#include "framework/core/CString.h"

struct RoleInfo
{
    CString name;
    // The text of the role's multiplicity record.
    CString multiplicity;
    // 0 none, 1 aggregation, 2 composition.
    int aggregation = 0;
    int navigable = 0;
    // The role's qualifier declarations, joined by ",".
    CString qualifiers;
    // 0 whenever the record is built.
    int spare = 0;
    // 0 none, 1 set, 2 bag, 3 sequence.
    int ordering = 0;
};
