#pragma once
// A Save As makes the project's folder, then writes the project into it as
// one step. A Save As that was killed leaves that folder without a whole
// project in it; the next Save As into the same place takes it over: a save
// that was committed is finished (the folder then holds that save's project),
// one that was not is undone, its temporary files and the folder removed, so
// that the folder can be made again. The output window says which.

#include "framework/core/CString.h"

class CWnd;

// What was found in the folder a Save As is about to make.
enum class InterruptedSaveFolder
{
    None,        // no folder there, or one that holds more than a killed save left
    Undone,      // a killed save's files and the folder were removed
    Finished,    // a committed save was finished: the folder holds its project
    NotFinished, // a committed save could not be finished
};

// folder: the project's folder; projectFileName: the name and ".prj".
InterruptedSaveFolder ClearInterruptedSaveFolder(const CString& folder, const CString& projectFileName);

// The same, telling the output window of the main window what it did.
void QlmClearInterruptedSaveFolder(CWnd* mainWnd, const CString& folder, const CString& projectFileName);
