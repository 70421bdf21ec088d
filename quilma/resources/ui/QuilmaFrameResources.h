#pragma once
// The main frame's toolbars (2 standard, 117 tools, 181 format, 305 text,
// 364 full screen) with their button images, the status-bar indicators, and
// the templates of the output page (308) and the "Save As" dialog (149), and
// the tab control's and the type sheets' resources.

class CResourceModule;

void QlmAddFrameResources(CResourceModule& module);

// The Tools and Help commands' dialogs (316 code generation options, 336 About
// with its picture 337, the Options pages 285 and 282, the
// module's "External &Dependencies" page 314, with the list
// toolbars' images 301, 290-292, the folder dialogs 293, 317 and 232, Open Library 305); added by
// QlmAddFrameResources.
void QlmAddToolDialogResources(CResourceModule& module);

// The constraint editor's template (342); added by QlmAddFrameResources.
void QlmAddInvariantDialogResources(CResourceModule& module);

// The stereotype sheet's pages (345, 351, 348, 355, 106, 107), the filter
// dialog (378) with its tree images and the stereotyped-members dialog (368);
// added by QlmAddFrameResources.
void QlmAddStereotypeResources(CResourceModule& module);

// The Add-Ins page (356) and the icons of its list (357-361); added by
// QlmAddFrameResources.
void QlmAddAddInsPageResources(CResourceModule& module);
