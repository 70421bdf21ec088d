#pragma once
// Paths on this platform: "/" separates, absolute paths start with "/"; "\"
// is a character of a name like any other (typed, chosen or on disk). Texts
// from Windows-made files get "/" where they enter, through AfxNormalizePath
// only. A drive prefix such as "C:" is kept (it does not exist here). A folder
// has no trailing "/" except the root "/". Names compare exactly (Linux names
// are case-sensitive).

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <vector>

// Where a Windows-made text enters: "\" becomes "/"; no trailing separators.
CString AfxNormalizePath(LPCTSTR path);
BOOL AfxIsAbsolutePath(LPCTSTR path);
// The folder joined with the name (std::filesystem rules: an absolute name
// stands for itself), normalised. An empty folder gives the name.
CString AfxPathJoin(LPCTSTR folder, LPCTSTR name);
// Whole paths, after normalising, compared byte for byte.
BOOL AfxComparePath(LPCTSTR path1, LPCTSTR path2);

// Parts of a path ("/a/b/name.ext"): the folder "/a/b" ("/" for a file in the
// root, "" without a folder), the file name "name.ext", the title "name" (the
// name without its last extension; a name that starts with its only dot has no
// extension), the extension ".ext" ("" when none).
CString AfxGetFolder(LPCTSTR path);
CString AfxGetFileName(LPCTSTR path);
CString AfxGetFileTitle(LPCTSTR path);
CString AfxGetFileExt(LPCTSTR path);

// The platform's buffer forms: copy at most nMax-1 bytes and a terminating 0.
// Answer 0 on success, otherwise the buffer size needed (nothing is copied).
UINT AfxGetFileName(LPCTSTR path, LPTSTR title, UINT nMax);
UINT AfxGetFileTitle(LPCTSTR path, LPTSTR title, UINT nMax);

// A path short enough to read in one line of a message: a long one keeps its
// first and last 64 bytes (never cutting a UTF-8 character) with "..." between.
CString AfxShortenPathForMessage(const CString& path);

// The folders of a ";"-separated list, in order, empty entries left out.
std::vector<CString> AfxSplitFolderList(const CString& list);
