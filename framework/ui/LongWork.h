#pragma once
// Long work on the window thread: the windows keep repainting and their
// timers run while it goes on, but no user input is taken until it is done
// (no command starts in the middle of another).

// Runs the waiting events other than the user's input, at most every 100 ms
// however often it is called.
void AfxLetWindowsRepaint();
