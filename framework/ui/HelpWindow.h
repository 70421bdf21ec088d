#pragma once
// The program's own help window: a browser of the HTML user guide installed
// in the data folder, with the contents on the left and the guide on the
// right; it needs no outside viewer. One window per program: showing another
// section moves it there and brings it to the front.

#include "framework/core/CString.h"
#include "framework/ui/UiTypes.h"

class CWnd;

// Shows the guide at the section (an anchor of the file; empty: its start).
// FALSE when the file cannot be read.
BOOL AfxShowHelpWindow(const CString& helpFilePath, const CString& section);

// The window's state, for tests: the file and section shown ("" when the
// window is not open) and its title.
CString AfxHelpWindowSection();
CString AfxHelpWindowFile();
BOOL AfxIsHelpWindowShown();
void AfxCloseHelpWindow();

// The section of the guide that tells of a window (a dialog, a pane); F1
// shows the section of the window that has the keyboard or of the nearest
// window around it that has one.
void AfxSetHelpSection(CWnd* pWnd, const CString& section);
CString AfxGetHelpSection(CWnd* pWnd);
// The section for the keyboard's window now; empty when none has one.
CString AfxHelpSectionOfFocus();
// F1: the application shows the section of the keyboard's window; FALSE
// (nothing shown) when no window there has one, so that the key goes on to
// the frame's accelerators (the contents).
BOOL AfxHelpForFocus();
