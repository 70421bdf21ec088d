#include "framework/core/FileReplace.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

CString AfxWhyNotReplaceable(LPCTSTR lpszPath)
{
    const CString path = lpszPath != nullptr ? lpszPath : "";
    struct stat st{};
    if (path.IsEmpty() || ::stat(path.GetString(), &st) != 0)
        return CString();
    CString reason;
    if (S_ISDIR(st.st_mode))
        reason.Format("%s is a folder, not a file.", path.GetString());
    else if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        reason.Format("%s is read-only.", path.GetString());
    else if (::faccessat(AT_FDCWD, path.GetString(), W_OK, AT_EACCESS) != 0)
        reason.Format(errno == EROFS ? "%s is on a read-only file system." : "You have no permission to write %s.",
                      path.GetString());
    return reason;
}

namespace
{

void KeepExtendedAttributes(int fd, const char* path)
{
    const ssize_t size = ::listxattr(path, nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(std::size_t(size) + 1, '\0');
    const ssize_t got = ::listxattr(path, names.data(), names.size());
    if (got <= 0)
        return;
    for (std::size_t at = 0; at < std::size_t(got);)
    {
        const char* name = names.data() + at;
        at += std::char_traits<char>::length(name) + 1;
        const ssize_t length = ::getxattr(path, name, nullptr, 0);
        if (length < 0)
            continue;
        std::vector<char> value(std::size_t(length) + 1);
        const ssize_t read = ::getxattr(path, name, value.data(), value.size());
        if (read >= 0)
            ::fsetxattr(fd, name, value.data(), std::size_t(read), 0); // what the user may not set stays unset
    }
}

} // namespace

void AfxKeepFileAttributes(int fd, LPCTSTR lpszReplacedPath)
{
    struct stat st{};
    if (fd < 0 || lpszReplacedPath == nullptr || ::stat(lpszReplacedPath, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    // Owner and group first (a change of owner clears the set-id bits), then
    // the attributes (an access list among them sets the group bits), the mode last.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, uid_t(-1), st.st_gid) != 0)
    {
        // Not a member of the old file's group: the new file keeps the user's own.
    }
    KeepExtendedAttributes(fd, lpszReplacedPath);
    ::fchmod(fd, st.st_mode & 07777);
}
