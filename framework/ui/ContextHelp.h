#pragma once
// Help for the programs: a help file named after the program in the data
// folder, shown in the program's own help window, and the context-help mode
// (Shift+F1): the help cursor shows until the next click asks help for the
// window it hits, or Escape leaves.

#include "framework/core/CString.h"
#include "framework/ui/UiTypes.h"

#include <functional>

class CWnd;

// The help file of the program: "<program>.html" in the data folder (the
// "data" folder beside the program's folder, or "share/morvent" of its
// prefix, the program lying in "bin" or one folder below "lib"); empty when
// no such folder exists.
CString AfxDefaultHelpFilePath(LPCTSTR lpszProgram);

// Shows the help file in the help window, at a section (empty: its start); a
// missing file says "Failed to launch help." and answers FALSE.
BOOL AfxLaunchHelp(const CString& helpFilePath, const CString& section = CString());

// Enters context-help mode; onHit is called with the window under the next
// click (null when none of ours is there). Escape leaves without a call.
void AfxEnterContextHelpMode(std::function<void(CWnd* pHit)> onHit);
void AfxLeaveContextHelpMode();
BOOL AfxIsInContextHelpMode();
