#pragma once
// The module diagram's cursors, drawn here (16 x 16, black on white):
// the tools 1330 (simple module), 1336 (composed module) and 1327 (use
// relation), a cross with the tool's symbol; and the drag cursors 1331
// (simple module), 1337 (composed module) and 1329 (use line), an arrow with
// the symbol. Dragging from the model tree: 30985 (an arrow with a class
// box) over a class diagram that takes the class, 243 (a crossed-out ring)
// where it cannot go.

#include "framework/ui/UiTypes.h"

// The cursor of a resource identifier drawn here, made once; null for the
// others.
HCURSOR QlmLoadCursor(UINT id);
