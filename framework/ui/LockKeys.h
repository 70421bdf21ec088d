#pragma once
// The states of the lock keys (Caps Lock, Num Lock, Scroll Lock), which Qt
// does not report. They are followed from the key presses the program sees:
// each press of a lock key turns its state round. On X11 every key event
// also carries the real Caps Lock and Num Lock states, which replace the
// followed ones; Scroll Lock, and all three on other platforms, start off
// and miss the presses made while another program has the keyboard.

#include "framework/com/ComTypes.h"

// Starts following the lock keys (once per process; the windows layer calls it).
void AfxTrackLockKeys();
// Whether the lock key's light is on (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL).
BOOL AfxIsLockKeyOn(UINT nVirtKey);
// Forgets the followed states (all off), for tests.
void AfxResetLockKeys();
