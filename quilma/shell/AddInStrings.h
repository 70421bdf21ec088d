#pragma once
// The messages of the add-in manager and the Add-Ins options page.

#include "framework/core/WinTypes.h"

enum : UINT
{
    IDS_ADDIN_REGISTER_FATAL = 32844,
    IDS_ADDIN_REGISTER_INCOMPLETE = 32845,
    IDS_ADDIN_UNLOAD_FAILED = 32846,
    IDS_ADDIN_UNREGISTER_FAILED = 32847,
    IDS_ADDIN_NO_DESCRIPTION = 32848,
};

// Adds the strings to the table (again: the same).
void QLMRegisterAddInStrings();
