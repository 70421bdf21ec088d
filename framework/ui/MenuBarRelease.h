#pragma once
// A menu bar that holds the keyboard (a menu opened and closed with Escape,
// or F10) lets it go at the next click anywhere outside the menu bar and its
// menus, as the desktop's menu bars do: the clicked window (or the one that
// had the keyboard before) takes it back, so that letters typed next do not
// open menus.

// Starts watching the clicks (once per process; the frame windows call it).
void AfxReleaseMenuBarOnClicks();
