#pragma once
// The files of the attached Visual C++ project as the synchronisation reads
// and writes them. File names found in the project's own files are confined
// to the project folder; the sources are read whole and rewritten by a file
// beside them renamed over the old one, so an interrupted write leaves the
// old bytes.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <functional>
#include <vector>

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

// The header and implementation file of one class, read together and
// written together: both or neither. When both names lead to one file the
// two texts are one string.
class SourcePair
{
public:
    // Reads both; the answer is the number of files that could not be read
    // (each after its message, when not null). Unread names the files that
    // could not be read, each with its path and whether it is missing.
    int Load(const CString& folder, const CString& headerName, const CString& implementationName,
             const char* headerMessage, const char* implementationMessage);
    CString& Header() { return m_header; }
    CString& Implementation() { return m_oneFile ? m_header : m_implementation; }
    // Writes the files whose text changed, or neither: when the second write
    // fails the first file gets its old bytes back. FALSE when a write failed.
    BOOL Save();
    const std::vector<CString>& Unread() const { return m_unread; }
    // The path whose write failed in the last Save, or "".
    const CString& Unwritten() const { return m_unwritten; }

private:
    CString m_headerPath, m_implementationPath;
    CString m_header, m_implementation;
    CString m_headerBefore, m_implementationBefore;
    bool m_oneFile = false;
    std::vector<CString> m_unread;
    CString m_unwritten;
};

// What the user is told of a project file that cannot be read: "missing"
// with its path when there is no such file, else "could not be read".
CString DescribeUnreadable(const CString& folder, const CString& name);

// Test seam: called with the temporary file's descriptor after half of the
// bytes were written; answering FALSE fails the write there.
void SetWriteHook(std::function<BOOL(int descriptor)> hook);
} // namespace CLWProjectFiles
