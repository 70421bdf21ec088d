#pragma once
// Quilma's own message strings, registered with the process-wide string table.

#include "framework/core/WinTypes.h"

enum : UINT
{
    IDS_MISSING_COMPONENT = 116, // "Quilma could not find the required component %s.\nPlease install it."
    IDS_LIBRARY_IN_USE = 61235,  // "Active project is using the library"
    IDS_OLE_INIT_FAILED = 61237,
    IDS_FACTORY_REGISTRATION_FAILED = 61238,
    IDS_LIST_TOOLBAR_BUTTONS = 61222, // "New|Delete|Up|Down|"
    IDS_FILES = 61223,
    IDS_CODE_GENERATION = 61224,
};

// Adds the strings to the table (again: the same).
void QLMRegisterQuilmaStrings();
