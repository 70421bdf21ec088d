#pragma once
// Replacing a file by a new one written beside it under another name, the one
// way every save of both programs writes a file the user keeps. The path the
// user names may end in symbolic links: the file they lead to is the one
// replaced, in its own folder, and the links stay links. A file with other
// hard links gets a new file under the saved name only (the safe save of a
// text editor that renames): its other names keep the old bytes. The new file
// takes over what the user set on the old one (mode, owner group, extended
// attributes), and a file the user marked read-only, or could not write, is
// refused before anything is written.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <cstdint>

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

// The file a save of the path replaces: the symbolic links at the path's end
// followed, a relative one from the folder that holds it, to the file they
// name (which need not exist yet); the path itself when it is no link. ""
// when the links run in a loop or too deep, with the system's words in *pWhy.
CString AfxReplacedFilePath(LPCTSTR lpszPath, CString* pWhy = nullptr);

// A file of a save's own beside the file at the path, named for it: the
// file's name followed by the suffix or, when that is longer than a name in
// its folder may be and the file's own name is not, "." and 16 hex digits
// made from the file's name, then the suffix. So the name fits whenever the
// file's and the suffix each do, and the same file always gets the same name.
CString AfxSideFilePath(LPCTSTR lpszPath, LPCTSTR lpszSuffix);

// What a window knows of the file it read or last wrote, to tell whether
// another program or window replaced or changed it since: the file's identity
// (device and inode: a save that renames makes a new one), size and time of
// the last change, through links. A stamp of no file is empty.
struct CFileStamp
{
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    bool operator==(const CFileStamp&) const = default;
};
CFileStamp AfxGetFileStamp(LPCTSTR lpszPath);
CFileStamp AfxGetFileStamp(int fd);
// Whether a save over the path would overwrite a change made by someone else:
// the window knows the file (a non-empty stamp) and the path now leads to a
// file that is not that one. A file that is gone holds nothing to lose.
BOOL AfxChangedOnDisk(LPCTSTR lpszPath, const CFileStamp& known);

// One replacement: the temporary beside the file the path leads to, then the
// rename over it. Destroyed without Commit, it removes the temporary.
class CFileReplacement
{
public:
    // The temporary is the replaced file's side file of the suffix
    // (AfxSideFilePath); a null suffix gives it a fresh name of its own (the
    // side file of "." and six letters).
    explicit CFileReplacement(LPCTSTR lpszPath, LPCTSTR lpszSuffix = nullptr);
    ~CFileReplacement();
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // Refuses a file that cannot be replaced (AfxWhyNotReplaceable), creates
    // the temporary (never over a file or through a link) and gives it what
    // the user set on the replaced file. FALSE with the reason, naming the
    // path the user gave (shortened in the middle when long), in rWhy.
    BOOL Create(CString& rWhy);
    // The temporary's descriptor, owned by this object: write through it, do
    // not close it. -1 after CloseHandle.
    int GetHandle() const { return m_fd; }
    // For writers that open the temporary by its name themselves.
    void CloseHandle();

    const CString& GetPath() const { return m_path; }          // as the user gave it
    const CString& GetTarget() const { return m_target; }      // the file replaced
    const CString& GetTemporary() const { return m_temporary; }

    // The temporary's bytes reach the disk, then it takes the replaced file's
    // name. FALSE with the system's reason, naming the path, in rWhy; the old
    // file stays then and the temporary goes.
    BOOL Commit(CString& rWhy);
    // Removes the temporary (nothing once committed).
    void Discard();
    // Leaves the written temporary to a rename of the caller's own (a save
    // that puts several files in place at once): closes it and keeps it.
    void Release();
    // The system's error number of the last failure (0: none, also after a
    // refusal of AfxWhyNotReplaceable's).
    int GetError() const { return m_error; }

private:
    CString m_path;
    CString m_suffix;
    bool m_freshName = false;
    CString m_target;
    CString m_temporary;
    int m_fd = -1;
    int m_error = 0;
    bool m_made = false;
};
