#pragma once
// Keys typed into a plain Qt widget inside a frame window (the text of a
// hosted editor, the inner parts of a control) reach the frame's
// accelerators first, as keys typed into any of its child windows do. A key
// whose command is enabled runs that command and goes no further; any other
// key (no entry, or a command that is disabled now) stays with the widget, so
// an editor keeps the keys whose commands the program does not offer.

// Starts routing (once per process; the frame windows call it).
void AfxRouteFrameKeys();
