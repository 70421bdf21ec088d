#pragma once
// The questions of a window whose file another program or window changed on
// disk since this one read or last wrote it (CFileStamp, FileReplace.h).

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <vector>

// Before a save replaces the files: TRUE overwrites them with what this
// window holds; FALSE saves nothing and keeps the window's changes.
BOOL AfxAskOverwriteChanged(const std::vector<CString>& paths);

// When the window comes forward: TRUE reads the file again (the window's
// unsaved changes, when it has some, are lost then).
BOOL AfxAskReadChangedAgain(LPCTSTR lpszPath, BOOL bUnsavedChanges);
