/*
 * Turns file names from the project into checked paths and moves whole texts between those files
 * and memory. A name goes through Resolve first; Read and Write take the resulting path as it is
 * and do not check it against the folder again. Edit runs the three steps around a callback for
 * one file, while SourcePair keeps two texts between Load and Save and compares them with the
 * bytes it loaded. The write hook is shared by every Write in the process.
 */
#include "quilma/codegen/CLWProjectFiles.h"

#include "framework/core/FileReplace.h"
#include "framework/core/PathUtil.h"
#include "framework/core/ReadToEnd.h"
#include "quilma/codegen/CodeGenPorts.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Far beyond any source a project keeps; a larger file is not one of them.
constexpr std::uintmax_t MaxFileSize = 64u << 20;

std::function<BOOL(int)> g_writeHook;

// A single write may take fewer bytes than asked: of 10 bytes the first call may take 6, and the
// next then offers 4 from offset 6. A call interrupted by a signal is repeated.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}
} // namespace

namespace CLWProjectFiles
{
BOOL Resolve(const CString& folder, const CString& name, CString& path)
{
    namespace fs = std::filesystem;
    CString relative = name;
    relative.Replace('\\', '/');
    // The system calls end a path at a zero byte, so a name holding one would open another file
    // than the one checked.
    if (relative.IsEmpty() || relative.str().find('\0') != std::string::npos || AfxIsAbsolutePath(relative))
        return FALSE;
    for (const auto& part : fs::path(relative.str()))
        if (part == "..")
            return FALSE;
    const CString joined = AfxPathJoin(folder, relative);
    std::error_code error;
    const fs::path base = fs::weakly_canonical(fs::path(folder.str()), error);
    if (error)
        return FALSE;
    // Follows links in the part of the path that exists, so a missing file still resolves and can
    // be reported as missing.
    const fs::path target = fs::weakly_canonical(fs::path(joined.str()), error);
    if (error)
        return FALSE;
    // With the folder /p, /p/src/a.cpp gives "src/a.cpp" and passes; /q/a.cpp gives "../q/a.cpp"
    // and is refused, as is ".", the folder itself.
    const fs::path inside = target.lexically_relative(base);
    if (inside.empty() || *inside.begin() == ".." || *inside.begin() == ".")
        return FALSE;
    // The file itself: a link inside the folder is read and replaced through its target.
    path = CString(target.string());
    return TRUE;
}

BOOL Read(const CString& path, CString& bytes)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat status{};
    // Asked of the open descriptor, so the answer concerns the very file that is read below.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || std::uintmax_t(status.st_size) > MaxFileSize)
    {
        ::close(fd);
        return FALSE;
    }
    std::string content;
    const bool ok = AfxReadToEnd(fd, content, MaxFileSize);
    ::close(fd);
    if (!ok)
        return FALSE;
    bytes = CString(content);
    return TRUE;
}

BOOL Write(const CString& path, const CString& bytes)
{
    struct stat status{};
    if (::stat(path, &status) == 0 && !S_ISREG(status.st_mode))
        return FALSE;
    // Replaced as every save replaces a file: beside it, keeping what the
    // user set on it, renamed over it once whole.
    CFileReplacement replacement(path);
    CString why;
    if (!replacement.Create(why))
        return FALSE;
    const int fd = replacement.GetHandle();
    const std::string& data = bytes.str();
    // The halves exist only for the hook between them; 5 bytes are written as 2 and 3.
    const std::size_t half = data.size() / 2;
    bool ok = WriteAll(fd, data.data(), half);
    if (ok && g_writeHook && !g_writeHook(fd))
        ok = false;
    if (ok)
        ok = WriteAll(fd, data.data() + half, data.size() - half);
    if (ok)
        ok = replacement.Commit(why) != FALSE;
    return ok ? TRUE : FALSE;
}

int Edit(const CString& folder, const CString& name, int cannotOpen, const char* message,
             const std::function<int(CString&)>& edit)
{
    CString path;
    CString bytes;
    if (!Resolve(folder, name, path) || !Read(path, bytes))
    {
        if (message != nullptr)
            CodeGenMessage(message, CodeGenIcon::Stop);
        return cannotOpen;
    }
    // The callback works on a copy, so the original can show whether anything changed; an
    // unchanged file is not written at all.
    CString edited = bytes;
    const int result = edit(edited);
    if (!(edited == bytes) && !Write(path, edited))
        return cannotOpen;
    return result;
}

CString DescribeUnreadable(const CString& folder, const CString& name)
{
    CString resolved;
    std::error_code error;
    if (!Resolve(folder, name, resolved))
        return name + " is not a file of the project folder " + folder;
    if (!std::filesystem::exists(resolved.str(), error))
        return resolved + " is missing";
    return resolved + " could not be read";
}

int SourcePair::Load(const CString& folder, const CString& headerName, const CString& implementationName,
                     const char* headerMessage, const char* implementationMessage)
{
    m_unread.clear();
    int unread = 0;
    const bool headerRead = Resolve(folder, headerName, m_headerPath) && Read(m_headerPath, m_header);
    if (!headerRead)
    {
        if (headerMessage != nullptr)
            CodeGenMessage(headerMessage, CodeGenIcon::Stop);
        m_unread.push_back(DescribeUnreadable(folder, headerName));
        ++unread;
    }
    const bool implementationRead =
        Resolve(folder, implementationName, m_implementationPath) && Read(m_implementationPath, m_implementation);
    if (!implementationRead)
    {
        if (implementationMessage != nullptr)
            CodeGenMessage(implementationMessage, CodeGenIcon::Stop);
        m_unread.push_back(DescribeUnreadable(folder, implementationName));
        ++unread;
    }
    // Resolved paths have their links followed, so two names for one file compare equal here.
    m_oneFile = unread == 0 && m_headerPath == m_implementationPath;
    m_headerBefore = m_header;
    m_implementationBefore = m_implementation;
    return unread;
}

BOOL SourcePair::Save()
{
    const bool headerChanged = !(m_header == m_headerBefore);
    // With one file the edits are all in m_header; writing m_implementation as well would put the
    // old text over them.
    const bool implementationChanged = !m_oneFile && !(m_implementation == m_implementationBefore);
    m_unwritten.Empty();
    if (headerChanged && !Write(m_headerPath, m_header))
    {
        m_unwritten = m_headerPath;
        return FALSE;
    }
    if (implementationChanged && !Write(m_implementationPath, m_implementation))
    {
        m_unwritten = m_implementationPath;
        // m_headerBefore still holds the old bytes, and since it is not updated here, a later Save
        // sees the header as changed and writes it again.
        if (headerChanged)
            Write(m_headerPath, m_headerBefore);
        return FALSE;
    }
    m_headerBefore = m_header;
    m_implementationBefore = m_implementation;
    return TRUE;
}

void SetWriteHook(std::function<BOOL(int descriptor)> hook)
{
    g_writeHook = std::move(hook);
}
} // namespace CLWProjectFiles
