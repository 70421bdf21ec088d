#pragma once
// The module diagram's cursors, drawn here (16 x 16, black on white):
// the tools 1330 (simple module), 1336 (composed module) and 1327 (use
// relation), a cross with the tool's symbol; and the drag cursors 1331
// (simple module), 1337 (composed module) and 1329 (use line), an arrow with
// the symbol.

#include "framework/ui/UiTypes.h"

// The cursor of a resource identifier drawn here, made once; null for the
// others.
HCURSOR QlmLoadCursor(UINT id);
