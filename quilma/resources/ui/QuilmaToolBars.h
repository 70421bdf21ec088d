#pragma once
// The main frame's toolbars (2 standard, 117 tools, 181 format, 305 text,
// 364 full screen): their buttons, one 16 by 15 picture per button in button
// order, and the prompt and tip of each button command that the menus'
// prompts leave without one.

class CResourceModule;

void QlmAddToolBars(CResourceModule& module);
