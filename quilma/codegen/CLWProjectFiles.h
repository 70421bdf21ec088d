#pragma once
// The files of the attached Visual C++ project as the synchronisation reads
// and writes them. File names found in the project's own files are confined
// to the project folder; the sources are read whole and rewritten by a file
// beside them renamed over the old one, so an interrupted write leaves the
// old bytes.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <functional>

namespace CLWProjectFiles
{
// The file folder joined with name stands for (links resolved), where name
// is a file name read from a project file ("\" becomes "/"). An absolute name, one holding "..", or one that
// resolves outside the folder (links followed) gives FALSE: such a file
// counts as one that cannot be opened.
BOOL Resolve(const CString& folder, const CString& name, CString& path);

// The whole file; FALSE when it cannot be read (or is not a regular file,
// or is larger than the synchronisation reads).
BOOL Read(const CString& path, CString& bytes);

// Writes the bytes beside the file, flushes them, gives them the file's
// mode and renames them over it. FALSE keeps the old file.
BOOL Write(const CString& path, const CString& bytes);

// Reads the project file name (confined as Resolve says), lets edit change
// its bytes and writes them once when it changed them. A file
// that cannot be opened shows message (when not null) and answers
// cannotOpen, as does a write that fails; otherwise edit's answer.
int Edit(const CString& folder, const CString& name, int cannotOpen, const char* message,
         const std::function<int(CString& bytes)>& edit);

// Test seam: called with the temporary file's descriptor after half of the
// bytes were written; answering FALSE fails the write there.
void SetWriteHook(std::function<BOOL(int descriptor)> hook);
} // namespace CLWProjectFiles
