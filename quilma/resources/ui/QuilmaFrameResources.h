#pragma once
// The main frame's toolbars (2 standard, 117 tools, 181 format, 305 text,
// 364 full screen) with their button images, the status-bar indicators, and
// the templates of the output page (308) and the "Save As" dialog (149), and
// the tab control's and the type sheets' resources.

class CResourceModule;

void QlmAddFrameResources(CResourceModule& module);
