#pragma once
// Replacing a file by a new one written beside it under another name. The
// new file takes over what the user set on the old one (mode, owner group,
// extended attributes), and a file the user marked read-only, or could not
// write, is refused before anything is written.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

// Why the file at the path cannot be replaced by a save: it is a folder, it is
// read-only (no write bit at all, as the user marks a file read-only), the
// user may not write it or its file system is read-only. "" when it can (also
// when it does not exist yet).
CString AfxWhyNotReplaceable(LPCTSTR lpszPath);

// Gives the new file, open as fd, the mode, owner and group and extended
// attributes of the file at the replaced path, as far as the user may set
// them; nothing when there is no file there. Never fails the save: what
// cannot be taken over stays as the new file has it.
void AfxKeepFileAttributes(int fd, LPCTSTR lpszReplacedPath);
