#pragma once
// Menu handles that outlive their menu: whether one still names a live menu.

#include "framework/ui/UiTypes.h"

// Whether the handle names a menu that is alive.
BOOL IsMenu(HMENU hMenu);
