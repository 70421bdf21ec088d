#pragma once
// The program's type library "Quilma": its enumerations, its twenty dispatch
// interfaces (the member tables the objects serve, less the three "Parent"
// members clients reach by name only) and a coclass for each. The objects
// give no type information of their own; this table is what clients read.

#include "framework/com/Dispatch.h"
#include "framework/com/TypeInfo.h"

const TypeLibInfo& QuilmaTypeLib();

// IApplication's member table (CQuilmaApp serves it).
const AFX_DISPMAP& ApplicationDispatchMap();
