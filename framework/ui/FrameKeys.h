#pragma once
// Keys typed into a plain Qt widget inside a frame window (the text of a
// hosted editor, the inner parts of a control) reach the frame's
// accelerators, as keys typed into any of its child windows do (Ctrl+Tab
// first reaches the windows around the widget, so that it turns a sheet's
// page). A key the widget takes as its own (it accepts the key's shortcut
// override, as a line edit does Ctrl+A) stays with it; otherwise a key whose
// command is enabled runs that command and goes no further, and any other
// key stays with the widget.

// Starts routing (once per process; the frame windows call it).
void AfxRouteFrameKeys();
