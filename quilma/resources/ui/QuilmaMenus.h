#pragma once
// Quilma's menus, context popups, accelerators and command prompts.

class CResourceModule;

// Adds the main window's menu (2), the menus of the diagram and source-text
// templates, the shared context popups (116), the toolbar popup (188), the
// text windows' edit popup (362), accelerator table 2 and the command prompts.
void QlmAddMenus(CResourceModule& module);
