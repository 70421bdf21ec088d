#pragma once
// Vexalor's resources: strings, dialog templates and the bitmaps we draw.

class CResourceModule;

// Adds the program's resources to the module (the program's own at start-up).
void VxlAddResources(CResourceModule& module);

// The menus, accelerators, command prompts and document strings (part of VxlAddResources).
void VxlAddMenus(CResourceModule& module);
// The About box and the export dialog (part of VxlAddResources).
void VxlAddDialogs(CResourceModule& module);
// The splitter cursors, two vertical lines with arrows left and right
// (IDC_SPLIT_WE) and two horizontal lines with arrows up and down
// (IDC_SPLIT_NS) (part of VxlAddResources).
void VxlAddCursors();
// The program's icon (256), drawn by us (part of VxlAddResources).
void VxlAddIcons();
