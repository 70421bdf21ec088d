#pragma once
// Redraws the diagrams that show an entity after a command changed it: every
// open diagram document, template by template in the application's order,
// that has a symbol of the entity, or a text that showed it and changed (the
// label of a message calling a renamed method, or of the instance link that
// carries such a message), is marked modified and its views
// updated with hint 1. Nothing happens without the application's port.

#include "quilma/kernel/QLMKernelId.h"

void UpdateDiagramsShowing(QLMKERNELID id);

