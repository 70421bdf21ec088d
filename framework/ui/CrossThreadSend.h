#pragma once
// Messages sent to a window from another thread. The message runs on the
// window's (the user-interface) thread and the sender waits until it has run,
// as the platform's SendMessage across threads does. A window that is gone by
// the time its turn comes, or an application that ends first, answers 0.

#include "framework/ui/UiTypes.h"

// Runs the message on the user-interface thread and blocks until it answers.
// Called on that thread itself, it runs the message at once.
LRESULT AfxSendMessageFromThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the calling thread is the user-interface thread (true without an application).
bool AfxIsUiThread();
// Runs, on the user-interface thread, the messages other threads are waiting
// to have run (a thread that waits for a sender calls it while it waits).
void AfxProcessSentMessages();
