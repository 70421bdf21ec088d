#pragma once
// The strings of Quilma's application shell: the project messages, the
// folder-list names of the profile and the document strings of the ten
// document templates, registered with the process-wide string table.

#include "framework/core/WinTypes.h"

enum : UINT
{
    IDS_CANNOT_CREATE_DIRECTORY = 112,
    IDS_SAVE_PROJECT_CHANGES = 114,
    IDS_CANNOT_READ_PROJECT = 115,
    IDS_CANNOT_WRITE_PROJECT = 117,
    IDS_CANNOT_LOAD_PREDEFINED_TYPES = 123,
    IDS_PREDEFINED_TYPES_FILE = 201,
    IDS_PROJECT_FILTER = 32853,
    IDS_DIRECTORIES_SECTION = 61212,
    IDS_LIBRARY_FILES = 61213,
    IDS_UML_PREDEFINED_TYPES = 61239,
    IDS_MESSAGE_HANDLERS_DATABASE = 61240,
    IDS_DESIGN_PATTERNS = 61244,
    IDS_FAILED_EMPTY_DOCUMENT = 61700,
};

// Adds the strings to the table (again: the same).
void QLMRegisterShellStrings();
