#pragma once
// What the application asks of its main frame, in one place: the window
// title with the project name, the output window and the cascade of the
// child windows.

#include "framework/core/CString.h"

class COstrel;
class CWnd;

// The title: "QUILMA", the project name in braces when given, then the
// active diagram ("QUILMA {UNTITLED} - Module MainModule"); a maximised
// child window shows the title alone.
void QlmUpdateMainTitle(CWnd* mainWnd, const CString* projectName);
// The title update with the project name the frame was last given.
void QlmRefreshMainTitle(CWnd* mainWnd);
// The text the title update shows for the active document (empty: none).
CString QlmDocumentTitleText(CWnd* mainWnd);
// The output bar's control (null: no main frame or no output window yet).
COstrel* QlmOutputCtrl(CWnd* mainWnd);
// Empties the output window.
void QlmClearOutput(CWnd* mainWnd);
// Shows the output window and adds an information line (code, id).
void QlmAddOutputInformation(CWnd* mainWnd, const CString& text, int code, int id);
// Shows the output window and adds an error line (code, id).
void QlmAddOutputError(CWnd* mainWnd, const CString& text, int code, int id);
// Shows the output window.
void QlmShowOutput(CWnd* mainWnd);
// Arranges the child windows so they overlap.
void QlmCascadeWindows(CWnd* mainWnd);
