#pragma once
// The rows of the list view inside another window, such as a contained
// control's output list: how many there are, and bringing one to the top of
// the view. A window without a list view has no rows.

#include "framework/ui/UiTypes.h"

int AfxChildListRowCount(HWND window);
// Scrolls the row to the top of the list's view (as far as the list goes).
void AfxShowChildListRow(HWND window, int row);
