#pragma once
// Redraws the diagrams that show an entity after a command changed it: every
// open diagram document, template by template in the application's order,
// that has a symbol of the entity is marked modified and its views updated
// with hint 1. Nothing happens without the application's port.

#include "quilma/kernel/QLMKernelId.h"

void UpdateDiagramsShowing(QLMKERNELID id);
