#pragma once
// The "View settings" page of an entity's symbol: how the class, module,
// association or polyline relation line that draws the entity looks. The
// callbacks find the symbol again, write its drawing attributes and mark
// the diagrams that show the entity modified; they build no command, so
// nothing reaches the undo list and the project stays unmodified.

#include "quilma/kernel/QLMKernelId.h"

class _QLMProperties;
class _QLMPropertiesPage;

// Adds the page when an open diagram draws the entity with a symbol of one
// of those kinds; null (and nothing added) otherwise.
_QLMPropertiesPage* FillSymbolViewSettings(QLMKERNELID entity, _QLMProperties* properties);
