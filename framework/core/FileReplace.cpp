#include "framework/core/FileReplace.h"

#include "framework/core/CException.h"
#include "framework/core/Fnv1a.h"
#include "framework/core/PathUtil.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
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
    const CString name = AfxShortenPathForMessage(path);
    CString reason;
    if (S_ISDIR(st.st_mode))
        reason.Format("%s is a folder, not a file.", name.GetString());
    else if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        reason.Format("%s is read-only.", name.GetString());
    else if (::faccessat(AT_FDCWD, path.GetString(), W_OK, AT_EACCESS) != 0)
        reason.Format(errno == EROFS ? "%s is on a read-only file system." : "You have no permission to write %s.",
                      name.GetString());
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

// ---- where a save writes --------------------------------------------------------------------------

CString AfxReplacedFilePath(LPCTSTR lpszPath, CString* pWhy)
{
    // As the system counts: beyond 40 links in a row, they run in a loop.
    constexpr int kMaxLinks = 40;
    std::string path = lpszPath != nullptr ? lpszPath : "";
    for (int links = 0;; ++links)
    {
        struct stat st{};
        if (path.empty() || ::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return CString(path);
        std::vector<char> text(std::size_t(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t length = 0;
        while ((length = ::readlink(path.c_str(), text.data(), text.size())) == ssize_t(text.size()))
            text.resize(text.size() * 2);
        if (links == kMaxLinks || length <= 0)
        {
            if (pWhy != nullptr)
                *pWhy = std::strerror(length <= 0 ? errno : ELOOP);
            return CString();
        }
        const std::string next(text.data(), std::size_t(length));
        // A relative link names a file from its own folder, as the system reads it.
        const std::size_t slash = path.rfind('/');
        path = next.front() == '/' || slash == std::string::npos ? next : path.substr(0, slash + 1) + next;
    }
}

// ---- files of a save's own -----------------------------------------------------------------------

CString AfxSideFilePath(LPCTSTR lpszPath, LPCTSTR lpszSuffix)
{
    const std::string path = lpszPath != nullptr ? lpszPath : "";
    const std::string suffix = lpszSuffix != nullptr ? lpszSuffix : "";
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(folder.size());
    const long max = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = std::size_t(max > 0 ? max : NAME_MAX);
    // A name too long itself keeps the suffix: the file fails with the system's reason.
    if (name.size() + suffix.size() <= limit || name.size() > limit)
        return CString((path + suffix).c_str());
    // A hash of the name: short, and the same for the same file.
    return CString((folder + "." + Fnv1aHex(name) + suffix).c_str());
}

// ---- what a window read ---------------------------------------------------------------------------

namespace
{

CFileStamp StampOf(const struct stat& st)
{
    CFileStamp stamp;
    stamp.exists = true;
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    stamp.size = std::int64_t(st.st_size);
    stamp.modified = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

CFileStamp AfxGetFileStamp(LPCTSTR lpszPath)
{
    struct stat st{};
    if (lpszPath == nullptr || *lpszPath == '\0' || ::stat(lpszPath, &st) != 0)
        return CFileStamp();
    return StampOf(st);
}

CFileStamp AfxGetFileStamp(int fd)
{
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return CFileStamp();
    return StampOf(st);
}

BOOL AfxChangedOnDisk(LPCTSTR lpszPath, const CFileStamp& known)
{
    if (!known.exists)
        return FALSE;
    const CFileStamp now = AfxGetFileStamp(lpszPath);
    return now.exists && !(now == known);
}

// ---- replacing ------------------------------------------------------------------------------------

namespace
{

// The framework's words for a failure of the system's, naming the path.
CString FailureText(int error, const CString& path)
{
    const CString text =
        CFileException(CFileException::OsErrorToException(error), error, AfxShortenPathForMessage(path))
            .GetErrorMessage();
    return text.IsEmpty() ? AfxShortenPathForMessage(path) + " could not be written." : text;
}

std::string FreshSuffix()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 random{std::random_device{}()};
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i)
        suffix += letters[random() % (sizeof letters - 1)];
    return suffix;
}

void SyncFolderOf(const CString& file)
{
    const CString folder = AfxGetFolder(file);
    const int fd = ::open(folder.IsEmpty() ? "." : folder.GetString(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

CFileReplacement::CFileReplacement(LPCTSTR lpszPath, LPCTSTR lpszSuffix)
    : m_path(lpszPath != nullptr ? lpszPath : ""), m_suffix(lpszSuffix != nullptr ? lpszSuffix : ""),
      m_freshName(lpszSuffix == nullptr)
{
}

CFileReplacement::~CFileReplacement()
{
    Discard();
}

BOOL CFileReplacement::Create(CString& rWhy)
{
    Discard();
    m_error = 0;
    CString why;
    m_target = AfxReplacedFilePath(m_path, &why);
    if (m_target.IsEmpty())
    {
        m_error = ELOOP;
        rWhy = FailureText(m_error, m_path);
        return FALSE;
    }
    // A refusal is no failure of the system's: no error number.
    rWhy = AfxWhyNotReplaceable(m_target);
    if (!rWhy.IsEmpty())
        return FALSE;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    if (m_freshName)
    {
        for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt)
        {
            m_temporary = AfxSideFilePath(m_target, FreshSuffix().c_str());
            m_fd = ::open(m_temporary.GetString(), flags, 0666);
            if (m_fd < 0 && errno != EEXIST)
                break;
        }
    }
    else
    {
        m_temporary = AfxSideFilePath(m_target, m_suffix);
        // What a save cut short left under this name is in the way; a link
        // or a folder there is not ours and makes the open fail.
        struct stat st{};
        if (::lstat(m_temporary.GetString(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(m_temporary.GetString());
        m_fd = ::open(m_temporary.GetString(), flags, 0666);
    }
    if (m_fd < 0)
    {
        m_error = errno;
        rWhy = FailureText(m_error, m_path);
        return FALSE;
    }
    m_made = true;
    AfxKeepFileAttributes(m_fd, m_target);
    return TRUE;
}

void CFileReplacement::CloseHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

BOOL CFileReplacement::Commit(CString& rWhy)
{
    if (!m_made)
    {
        m_error = EBADF;
        rWhy = FailureText(m_error, m_path);
        return FALSE;
    }
    // The bytes reach the disk before the name changes.
    int error = 0;
    const int fd = m_fd >= 0 ? m_fd : ::open(m_temporary.GetString(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL))
        error = errno;
    if (fd >= 0 && ::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    m_fd = -1;
    if (error == 0 && ::rename(m_temporary.GetString(), m_target.GetString()) != 0)
        error = errno;
    if (error != 0)
    {
        m_error = error;
        rWhy = FailureText(error, m_path);
        Discard();
        return FALSE;
    }
    m_made = false;
    SyncFolderOf(m_target);
    return TRUE;
}

void CFileReplacement::Discard()
{
    CloseHandle();
    if (m_made)
        ::unlink(m_temporary.GetString());
    m_made = false;
}

void CFileReplacement::Release()
{
    CloseHandle();
    m_made = false;
}
