#pragma once
// Redraws the diagrams that show an entity after a command changed it: every
// open diagram document, template by template in the application's order,
// that has a symbol of the entity, or a text that showed it and changed (the
// label of a message calling a renamed method, or of the instance link that
// carries such a message), is marked modified and its views
// updated with hint 1. Nothing happens without the application's port.

#include "quilma/kernel/QLMKernelId.h"

void UpdateDiagramsShowing(QLMKERNELID id);


class QLMType;

// The same diagrams after a type was renamed, and those that show its users
// (the classes whose members are typed with it, the instantiations naming it,
// its objects); in them only the symbols that show its name are laid out
// again, with the lines at them, so that the work grows with the type's
// users, not with the diagrams' size.
void UpdateDiagramsShowingTypeName(QLMType* type);
