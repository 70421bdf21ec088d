/*
 * Implements file access on POSIX descriptors, a growable file in memory, buffered text files on
 * stdio streams, and wildcard searches of a folder. CFile does its work on m_hFile, and its
 * failures become CFileException objects, either thrown or, in Open, copied into the caller's
 * pError. CStdioFile opens through CFile::Open and then wraps the descriptor in a stream that
 * takes over its ownership, so its reads, writes and seeks go through the stream. CMemFile
 * replaces the descriptor with a buffer, a file size and a position. CFileFind reads the whole
 * folder in FindFile; FindNextFile must then be called before the getters have an entry to answer
 * for.
 */
#include "framework/core/CFile.h"

#include "framework/core/PathUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

CString FullPath(LPCTSTR lpszFileName)
{
    // Works on the text of the path, so the file need not exist and symbolic links are not
    // resolved: /data/a/../b.txt becomes /data/b.txt. If no absolute path can be formed, the name
    // is answered as given. The name must not be null.
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(lpszFileName, ec);
    if (ec)
        return CString(lpszFileName);
    return CString(path.lexically_normal().string());
}

CString NamePart(const CString& strPath)
{
    return AfxGetFileName(strPath);
}

// The name without its extension, by the path helpers' one rule.
CString TitlePart(const CString& strName)
{
    return AfxGetFileTitle(strName);
}

BYTE AttributesOf(const struct stat& st, const CString& strName)
{
    BYTE attribute = 0;
    if (S_ISDIR(st.st_mode))
        attribute |= CFile::directory;
    // Only the owner's write bit counts: mode 0444 is read-only, 0644 is not, whoever the current
    // user is.
    if (!(st.st_mode & S_IWUSR))
        attribute |= CFile::readOnly;
    // A leading dot hides a name, except for the two folder entries "." and "..".
    if (strName.GetLength() > 0 && strName[0] == '.' && strName != "." && strName != "..")
        attribute |= CFile::hidden;
    return attribute;
}

void FillStatus(const struct stat& st, const CString& strFullName, CFileStatus& rStatus)
{
    rStatus.m_ctime = CTime(st.st_ctime);
    rStatus.m_atime = CTime(st.st_atime);
    rStatus.m_mtime = CTime(st.st_mtime);
    rStatus.m_size = ULONGLONG(st.st_size);
    rStatus.m_attribute = AttributesOf(st, NamePart(strFullName));
    // The name is cut to the fixed array with one byte kept for the terminator, so a very long
    // path arrives shortened.
    const std::size_t n = std::min<std::size_t>(strFullName.str().size(), sizeof rStatus.m_szFullName - 1);
    std::memcpy(rStatus.m_szFullName, strFullName.str().data(), n);
    rStatus.m_szFullName[n] = '\0';
}

} // namespace

// ---- CFile -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(int hFile) : m_hFile(hFile)
{
}

CFile::CFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    // A constructor has no result to answer, so the error that Open filled in is thrown. Open
    // leaves no descriptor behind when it fails, so nothing is left to close.
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    // A destructor must not throw, so a failing close goes unnoticed here; Close is the call that
    // reports it.
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        ::close(m_hFile);
    m_hFile = hFileNull;
}

void CFile::ThrowLastError() const
{
    // errno is saved first, before building the exception can change it. An errno of 0 is replaced
    // by EIO, because ThrowOsError throws nothing for 0.
    const int nErrno = errno;
    CFileException::ThrowOsError(nErrno != 0 ? nErrno : EIO, m_strFileName);
    AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
}

BOOL CFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    // Opening again drops the file held so far without reporting its close errors.
    if (m_hFile != hFileNull)
        Abort();
    if (lpszFileName == nullptr || *lpszFileName == '\0') {
        if (pError != nullptr) {
            pError->m_cause = CFileException::badPath;
            pError->m_lOsError = ENOENT;
            pError->m_strFileName = lpszFileName != nullptr ? lpszFileName : "";
        }
        return FALSE;
    }

    // Keeps the descriptor from being inherited by programs this process starts with exec.
    int flags = O_CLOEXEC;
    // The access mode sits in the low two bits, and whatever is neither write nor read-write opens
    // for reading.
    switch (nOpenFlags & 3) {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        // open itself does the emptying, so the old contents are gone as soon as it succeeds.
        if (!(nOpenFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }

    // Only regular files are read: a named pipe would block the open until a
    // writer comes, a device or a socket never ends. Opening without blocking
    // lets the test below refuse them before anything waits.
    const bool readOnly = (nOpenFlags & 3) == modeRead && !(nOpenFlags & modeCreate);
    if (readOnly)
        flags |= O_NONBLOCK;

    // Set before the open so that the failures below can report the full name; it stays set when
    // the open fails.
    m_strFileName = FullPath(lpszFileName);
    int fd;
    // A signal can interrupt the open before it completes, so EINTR means try again. The mode 0666
    // is narrowed by the process's umask.
    do {
        fd = ::open(lpszFileName, flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Saved because the stat below can overwrite errno.
        const int nErrno = errno;
        // A socket cannot be opened at all: said as what it is.
        struct stat st;
        if (readOnly && nErrno == ENXIO && ::stat(lpszFileName, &st) == 0 && !S_ISREG(st.st_mode)) {
            if (pError != nullptr) {
                pError->m_cause = CFileException::notRegularFile;
                pError->m_lOsError = -1;
                pError->m_strFileName = m_strFileName;
            }
            return FALSE;
        }
        if (pError != nullptr) {
            pError->m_cause = CFileException::OsErrorToException(nErrno);
            pError->m_lOsError = nErrno;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    // The platform refuses to open a folder as a file.
    struct stat st;
    // Opening a folder for reading succeeds on POSIX, so it has to be caught afterwards. For
    // writing, open fails with EISDIR, which the branch above maps to the same accessDenied.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (pError != nullptr) {
            pError->m_cause = CFileException::accessDenied;
            pError->m_lOsError = EISDIR;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    if (readOnly) {
        // The test looks at the open descriptor, not at the name, so it judges the very file that
        // will be read even if the name is given to another one meanwhile.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            if (pError != nullptr) {
                pError->m_cause = CFileException::notRegularFile;
                pError->m_lOsError = -1;
                pError->m_strFileName = m_strFileName;
            }
            return FALSE;
        }
        // Reads of a regular file never wait; the flag goes all the same.
        const int status = ::fcntl(fd, F_GETFL);
        if (status >= 0)
            ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    }
    // The object takes ownership only here; the failures after the open have closed fd themselves.
    m_hFile = fd;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

CString CFile::GetFileName() const
{
    return NamePart(m_strFileName);
}

CString CFile::GetFileTitle() const
{
    return TitlePart(GetFileName());
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(LPCTSTR lpszNewName)
{
    // Changes only the stored name, which messages and GetStatus use; nothing is renamed on disk.
    m_strFileName = lpszNewName != nullptr ? lpszNewName : "";
}

ULONGLONG CFile::GetPosition() const
{
    // Moving by 0 from the current place answers the position without changing it. Pipes cannot
    // seek and end up in the exception.
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    // A value of nFrom that is neither current nor end counts from the beginning.
    const int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(m_hFile, off_t(lOff), whence);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const
{
    struct stat st;
    if (::fstat(m_hFile, &st) != 0)
        ThrowLastError();
    if (S_ISREG(st.st_mode))
        return ULONGLONG(st.st_size);
    // Devices and pipes: the length is where the end is, if they can seek.
    const ULONGLONG pos = GetPosition();
    // Measuring moves the shared file position, so it is noted before and put back after. errno is
    // kept at once, because the seek back could replace the reason for a failure.
    const off_t end = ::lseek(m_hFile, 0, SEEK_END);
    const int nErrno = errno;
    ::lseek(m_hFile, off_t(pos), SEEK_SET);
    if (end < 0)
        AfxThrowFileException(CFileException::badSeek, nErrno, m_strFileName);
    return ULONGLONG(end);
}

void CFile::SetLength(ULONGLONG dwNewLen)
{
    // Lengthening a file this way fills the new part with zeros, and the file position does not
    // move in either direction.
    if (::ftruncate(m_hFile, off_t(dwNewLen)) != 0)
        ThrowLastError();
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    BYTE* p = static_cast<BYTE*>(lpBuf);
    UINT done = 0;
    // One read may deliver less than was asked for, so the loop goes on until nCount bytes are
    // there or the file ends: 10 bytes may come as 4 and then 6. A result smaller than nCount
    // therefore means the end of the file, while errors throw.
    while (done < nCount) {
        const ssize_t got = ::read(m_hFile, p + done, nCount - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        if (got == 0)
            break;
        done += UINT(got);
    }
    return done;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    const BYTE* p = static_cast<const BYTE*>(lpBuf);
    UINT done = 0;
    while (done < nCount) {
        const ssize_t put = ::write(m_hFile, p + done, nCount - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            ThrowLastError();
        }
        // A write that takes nothing would keep this loop turning for ever, so it is reported as a
        // full disk.
        if (put == 0)
            AfxThrowFileException(CFileException::diskFull, ENOSPC, m_strFileName);
        done += UINT(put);
    }
}

// Waits until the system has written the file out. EINVAL and EROFS are let pass, since fsync
// answers them for descriptors that cannot be synchronised, such as pipes.
void CFile::Flush()
{
    if (m_hFile == hFileNull)
        return;
    // Saved files must be on the disk before they are renamed over old ones.
    if (::fsync(m_hFile) != 0 && errno != EINVAL && errno != EROFS)
        ThrowLastError();
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    // The members are reset before the close, so the object counts as closed even when the close
    // throws. Otherwise the destructor would close the same number again, which by then may belong
    // to another file.
    const int fd = m_hFile;
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    // Linux releases the descriptor even when close is interrupted, so EINTR is neither an error
    // nor a reason to try again.
    if (::close(fd) != 0 && errno != EINTR)
        ThrowLastError();
}

void CFile::Abort()
{
    // Closes like Close but ignores errors, so it can be used where nothing may throw; the file
    // name is kept.
    if (m_hFile != hFileNull)
        ::close(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

BOOL CFile::GetStatus(CFileStatus& rStatus) const
{
    struct stat st;
    // Asks the descriptor, so the status is right even after the file was renamed; the name filled
    // in is the stored one.
    if (m_hFile == hFileNull || ::fstat(m_hFile, &st) != 0)
        return FALSE;
    FillStatus(st, m_strFileName, rStatus);
    return TRUE;
}

BOOL CFile::GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus)
{
    struct stat st;
    if (lpszFileName == nullptr || ::stat(lpszFileName, &st) != 0)
        return FALSE;
    FillStatus(st, FullPath(lpszFileName), rStatus);
    return TRUE;
}

// Replaces an existing file of the new name (saving renames over the old file).
void CFile::Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName)
{
    // The exception names the old file, also when the new name was the cause.
    if (::rename(lpszOldName, lpszNewName) != 0)
        CFileException::ThrowOsError(errno, lpszOldName);
}

void CFile::Remove(LPCTSTR lpszFileName)
{
    // EISDIR and EACCES map to the same cause, but GetErrorMessage turns the EISDIR number into
    // "is a folder, not a file"; the swap makes the text say that access was denied.
    if (::unlink(lpszFileName) != 0)
        CFileException::ThrowOsError(errno == EISDIR ? EACCES : errno, lpszFileName);
}

// ---- CMemFile --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CMemFile, CFile)

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
}

CMemFile::CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    Attach(lpBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile()
{
    FreeBuffer();
}

void CMemFile::FreeBuffer()
{
    // Only a buffer this object owns is released, and with free, because GrowFile gets its memory
    // from realloc. The ownership flag itself is left for the caller to set.
    if (m_lpBuffer != nullptr && m_bAutoDelete)
        std::free(m_lpBuffer);
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

void CMemFile::Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    // Must come before the members change: it needs the old pointer and the old ownership flag to
    // decide whether to release.
    FreeBuffer();
    m_lpBuffer = lpBuffer;
    // With nGrowBytes 0, a buffer of 100 bytes is a file of length 100. With 64 it is a file of
    // length 0 that has room for 100 bytes before it must grow.
    m_nBufferSize = lpBuffer != nullptr ? nBufferSize : 0;
    // A fixed buffer is the file's contents; a growable one starts empty.
    m_nFileSize = nGrowBytes == 0 ? m_nBufferSize : 0;
    m_nGrowBytes = nGrowBytes;
    m_nPosition = 0;
    m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach()
{
    BYTE* lpBuffer = m_lpBuffer;
    m_lpBuffer = nullptr;
    m_nBufferSize = m_nFileSize = m_nPosition = 0;
    // The caller now holds the buffer. The flag goes back to TRUE because the next buffer will be
    // allocated by GrowFile and belongs to this object.
    m_bAutoDelete = TRUE;
    return lpBuffer;
}

BOOL CMemFile::Open(LPCTSTR, UINT, CFileException* pError)
{
    // Only the cause is set; a file in memory has no name to open, so the call fails whatever it
    // is given.
    if (pError != nullptr)
        pError->m_cause = CFileException::genericException;
    return FALSE;
}

void CMemFile::GrowFile(std::size_t nNewSize)
{
    if (nNewSize <= m_nBufferSize)
        return;
    // A growth step of 0 marks a fixed buffer, so needing more room is an error; the test also
    // guards the division below.
    if (m_nGrowBytes == 0)
        AfxThrowMemoryException();
    // Whole growth steps, computed at once: a seek far past the end must not loop for ever.
    const std::size_t nSteps = (nNewSize - m_nBufferSize + m_nGrowBytes - 1) / m_nGrowBytes;
    // Tests by division whether the new size would exceed SIZE_MAX, since the multiplication
    // itself could wrap. When it passes, a 1024-byte buffer growing by 1024 to hold 2500 bytes
    // takes (1476 + 1023) / 1024 = 2 steps and becomes 3072 bytes.
    if (nSteps > (SIZE_MAX - m_nBufferSize) / m_nGrowBytes)
        AfxThrowMemoryException();
    const std::size_t nNewBufferSize = m_nBufferSize + nSteps * m_nGrowBytes;
    // realloc may move the block, so pointers into the old buffer no longer hold afterwards. An
    // attached buffer that is allowed to grow must therefore come from malloc or its relatives.
    void* p = std::realloc(m_lpBuffer, nNewBufferSize);
    // A failed realloc leaves the old block intact, and m_lpBuffer still points to it, so the
    // contents survive the exception.
    if (p == nullptr)
        AfxThrowMemoryException();
    m_lpBuffer = static_cast<BYTE*>(p);
    m_nBufferSize = nNewBufferSize;
}

ULONGLONG CMemFile::Seek(LONGLONG lOff, UINT nFrom)
{
    LONGLONG base = nFrom == current ? LONGLONG(m_nPosition) : nFrom == end ? LONGLONG(m_nFileSize) : 0;
    const LONGLONG newPos = base + lOff;
    if (newPos < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    // A position past the end is allowed and allocates nothing; the gap is filled only when Write
    // comes.
    m_nPosition = std::size_t(newPos);
    return ULONGLONG(newPos);
}

void CMemFile::SetLength(ULONGLONG dwNewLen)
{
    const std::size_t nNewLen = std::size_t(dwNewLen);
    if (nNewLen > m_nBufferSize)
        GrowFile(nNewLen);
    // The buffer can still hold bytes from before an earlier shortening, or memory never written,
    // so the added part is cleared. Shortening keeps the buffer at its size.
    if (nNewLen > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, nNewLen - m_nFileSize);
    m_nFileSize = nNewLen;
    if (m_nPosition > nNewLen)
        m_nPosition = nNewLen;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // Must come before the subtraction: after a seek past the end, m_nFileSize - m_nPosition would
    // wrap to a huge count.
    if (m_nPosition >= m_nFileSize || nCount == 0)
        return 0;
    const std::size_t n = std::min<std::size_t>(nCount, m_nFileSize - m_nPosition);
    std::memcpy(lpBuf, m_lpBuffer + m_nPosition, n);
    m_nPosition += n;
    return UINT(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    if (m_nPosition > SIZE_MAX - nCount)
        AfxThrowMemoryException();
    // The room is made before position and size change, so an exception from GrowFile leaves both
    // as they were.
    const std::size_t nEnd = m_nPosition + nCount;
    if (nEnd > m_nBufferSize)
        GrowFile(nEnd);
    // Fills the gap left by a seek past the end. In a file of 10 bytes, writing 2 at position 15
    // clears bytes 10 to 14 and makes the length 17.
    if (m_nPosition > m_nFileSize)
        std::memset(m_lpBuffer + m_nFileSize, 0, m_nPosition - m_nFileSize);
    std::memcpy(m_lpBuffer + m_nPosition, lpBuf, nCount);
    m_nPosition = nEnd;
    m_nFileSize = std::max(m_nFileSize, nEnd);
}

void CMemFile::Close()
{
    // Unlike closing a file on disk, this discards the contents. The growth step stays, so a
    // growable file can be written again from empty.
    FreeBuffer();
    m_bAutoDelete = TRUE;
}

// ---- CStdioFile ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CStdioFile, CFile)

CStdioFile::CStdioFile(FILE* pOpenStream) : m_pStream(pOpenStream)
{
    // The handle mirrors the stream's descriptor, so inherited calls that use m_hFile reach the
    // same file.
    m_hFile = pOpenStream != nullptr ? ::fileno(pOpenStream) : hFileNull;
}

CStdioFile::CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(lpszFileName, nOpenFlags, &error))
        throw error;
}

CStdioFile::~CStdioFile()
{
    if (m_pStream != nullptr && m_bCloseStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    // The base destructor runs next and closes m_hFile if it is set; clearing it keeps the
    // descriptor from being closed a second time after fclose.
    m_hFile = hFileNull;
}

void CStdioFile::ThrowStreamError(int nErrno) const
{
    // An errno of 0 becomes EIO, because ThrowOsError returns without throwing for 0.
    CFileException::ThrowOsError(nErrno != 0 ? nErrno : EIO, m_strFileName);
    AfxThrowFileException(CFileException::genericException, -1, m_strFileName);
}

BOOL CStdioFile::Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    if (m_pStream != nullptr)
        Abort();
    if (!CFile::Open(lpszFileName, nOpenFlags, pError))
        return FALSE;
    // The mode only has to agree with the descriptor. With fdopen "w" does not empty the file;
    // that was settled by the flags in CFile::Open, and "r+" works for created files because they
    // exist by now.
    const char* mode = (nOpenFlags & 3) == modeWrite ? "w" : (nOpenFlags & 3) == modeReadWrite ? "r+" : "r";
    m_pStream = ::fdopen(m_hFile, mode);
    if (m_pStream == nullptr) {
        // Saved before Abort, whose close can change errno. The descriptor still belongs to CFile
        // here, so its own Abort is the one to close it.
        const int nErrno = errno;
        CFile::Abort();
        if (pError != nullptr) {
            pError->m_cause = CFileException::OsErrorToException(nErrno);
            pError->m_lOsError = nErrno;
            pError->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    // The stream owns the descriptor now.
    m_bCloseOnDelete = FALSE;
    m_bCloseStream = TRUE;
    return TRUE;
}

void CStdioFile::WriteString(LPCTSTR lpsz)
{
    if (lpsz == nullptr)
        return;
    // Writes the text as it stands, without adding a line end.
    Write(lpsz, UINT(std::strlen(lpsz)));
}

BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    if (m_pStream == nullptr)
        return FALSE;
    char* line = nullptr;
    std::size_t capacity = 0;
    errno = 0;
    const ssize_t n = ::getline(&line, &capacity, m_pStream);
    // getline answers -1 both at the end of the file and on an error; ferror tells them apart. The
    // line buffer is freed first because ThrowStreamError does not return.
    if (n < 0) {
        const int nErrno = errno;
        std::free(line);
        if (std::ferror(m_pStream))
            ThrowStreamError(nErrno);
        return FALSE;
    }
    std::size_t len = std::size_t(n);
    // Drops one line end, "\n" or "\r\n": "ab\r\n" has 4 bytes and leaves 2. An empty line answers
    // TRUE with an empty string, and a last line without a line end is delivered too.
    if (len > 0 && line[len - 1] == '\n') {
        --len;
        if (len > 0 && line[len - 1] == '\r')
            --len;
    }
    rString = CString(line, int(len));
    std::free(line);
    return TRUE;
}

LPTSTR CStdioFile::ReadString(LPTSTR lpsz, UINT nMax)
{
    if (m_pStream == nullptr || lpsz == nullptr || nMax == 0)
        return nullptr;
    errno = 0;
    // nMax includes the terminator, and it is capped because fgets takes an int. A longer line
    // arrives in pieces over several calls.
    if (std::fgets(lpsz, int(std::min<UINT>(nMax, INT32_MAX)), m_pStream) == nullptr) {
        if (std::ferror(m_pStream))
            ThrowStreamError(errno);
        return nullptr;
    }
    const std::size_t len = std::strlen(lpsz);
    // Unlike the CString form, this one keeps the line end and only reduces "\r\n" to "\n".
    if (len >= 2 && lpsz[len - 1] == '\n' && lpsz[len - 2] == '\r') {
        lpsz[len - 2] = '\n';
        lpsz[len - 1] = '\0';
    }
    return lpsz;
}

ULONGLONG CStdioFile::GetPosition() const
{
    // Asks the stream, not the descriptor: the stream reads ahead and holds back writes, so the
    // descriptor's position can differ from the caller's.
    const off_t pos = ::ftello(m_pStream);
    if (pos < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    const int whence = nFrom == current ? SEEK_CUR : nFrom == end ? SEEK_END : SEEK_SET;
    if (::fseeko(m_pStream, off_t(lOff), whence) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

ULONGLONG CStdioFile::GetLength() const
{
    const off_t pos = ::ftello(m_pStream);
    // Seeking to the end also writes out buffered bytes, so they count in the length; afterwards
    // the old position is restored.
    if (pos < 0 || ::fseeko(m_pStream, 0, SEEK_END) != 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    const off_t end = ::ftello(m_pStream);
    ::fseeko(m_pStream, pos, SEEK_SET);
    if (end < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(end);
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return 0;
    errno = 0;
    const std::size_t got = std::fread(lpBuf, 1, nCount, m_pStream);
    // A short count alone may just be the end of the file, so only the stream's error flag leads
    // to an exception.
    if (got < nCount && std::ferror(m_pStream))
        ThrowStreamError(errno);
    return UINT(got);
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    errno = 0;
    // The bytes may only have reached the stream's buffer, so a failure to store them can show up
    // later, in Flush or Close.
    if (std::fwrite(lpBuf, 1, nCount, m_pStream) != nCount)
        ThrowStreamError(errno);
}

void CStdioFile::Flush()
{
    // Passes buffered bytes on to the system; unlike CFile::Flush, it does not call fsync.
    if (m_pStream != nullptr && std::fflush(m_pStream) != 0)
        ThrowStreamError(errno);
}

void CStdioFile::Close()
{
    if (m_pStream == nullptr)
        return;
    // The members are cleared first, so the object counts as closed and the destructor leaves the
    // stream alone even if an error is thrown below.
    FILE* pStream = m_pStream;
    const BOOL bClose = m_bCloseStream;
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseStream = FALSE;
    // Buffered text reaches the disk here, so this is where a full disk shows.
    errno = 0;
    const int nFlush = std::fflush(pStream);
    const int nErrno = errno;
    // The stream is closed even when the flush failed, so it is not leaked, and the flush error
    // saved above is the one reported. A stream that is not owned is only flushed and let go.
    const int nClose = bClose ? std::fclose(pStream) : 0;
    if (nFlush != 0)
        ThrowStreamError(nErrno);
    if (nClose != 0)
        ThrowStreamError(errno);
}

void CStdioFile::Abort()
{
    // fclose still tries to write buffered bytes, but its result is ignored.
    if (m_pStream != nullptr && m_bCloseStream)
        std::fclose(m_pStream);
    m_pStream = nullptr;
    m_hFile = hFileNull;
    m_bCloseStream = FALSE;
}

// ---- CFileFind -------------------------------------------------------------

IMPLEMENT_DYNAMIC(CFileFind, CObject)

BOOL CFileFind::MatchWildcard(const char* pattern, const char* name)
{
    // Iterative matcher with one back-track point for the last "*".
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            // Lets the star match nothing at first and remembers where to resume. A later star
            // replaces this point, since it can absorb whatever an earlier one would have.
            starPattern = ++pattern;
            starName = name;
        } else if (*pattern == '?' || *pattern == *name) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // For "*.txt" and "a.b.txt", the star grows from "" through "a" and "a." to "a.b",
            // after which ".txt" fits.
            pattern = starPattern;
            name = ++starName;
        } else {
            return FALSE;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing.
    while (*pattern == '*')
        ++pattern;
    return *pattern == '\0';
}

void CFileFind::Close()
{
    m_entries.clear();
    m_strRoot.Empty();
    m_nNext = m_nCurrent = 0;
    m_bStarted = FALSE;
}

BOOL CFileFind::FindFile(LPCTSTR pstrName, DWORD)
{
    Close();
    CString strPattern = (pstrName == nullptr || *pstrName == '\0') ? CString("*") : CString(pstrName);
    const int nSlash = strPattern.ReverseFind('/');
    CString strFolder = nSlash < 0 ? CString(".") : nSlash == 0 ? CString("/") : strPattern.Left(nSlash);
    CString strMask = strPattern.Mid(nSlash + 1);
    // The matcher would insist on a dot in the name, so this mask is widened to include names
    // without one.
    if (strMask == "*.*")
        strMask = "*";
    if (strMask.IsEmpty())
        return FALSE;

    m_strRoot = FullPath(strFolder);
    // Normalising can leave a slash at the end, as "." becomes the current folder plus "/". It is
    // removed because the paths built below add their own; the root folder keeps its slash.
    if (m_strRoot.GetLength() > 1 && m_strRoot.Right(1) == "/")
        m_strRoot = m_strRoot.Left(m_strRoot.GetLength() - 1);

    DIR* dir = ::opendir(m_strRoot);
    if (dir == nullptr)
        return FALSE;
    while (const dirent* d = ::readdir(dir)) {
        if (!MatchWildcard(strMask, d->d_name))
            continue;
        Entry entry;
        entry.name = d->d_name;
        const CString strPath = (m_strRoot == "/" ? CString("/") : m_strRoot + "/") + entry.name;
        struct stat st;
        // stat follows a symbolic link to its target. For a link whose target is gone, lstat
        // describes the link itself; if both fail, the entry is still listed by name.
        if (::stat(strPath, &st) == 0 || ::lstat(strPath, &st) == 0) {
            entry.isDirectory = S_ISDIR(st.st_mode);
            entry.size = ULONGLONG(st.st_size);
            entry.attribute = AttributesOf(st, entry.name);
            entry.mtime = CTime(st.st_mtime);
        }
        m_entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    // readdir promises no order, so the entries are sorted by the bytes of their names, which puts
    // "B" before "a".
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.name.str() < b.name.str(); });
    if (m_entries.empty()) {
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (m_nNext >= m_entries.size())
        return FALSE;
    // Makes the next entry current and answers whether another one follows. With three entries the
    // calls answer TRUE, TRUE, FALSE, and the third is still to be used after the FALSE; a loop
    // must handle the entry before it tests the result.
    m_nCurrent = m_nNext++;
    m_bStarted = TRUE;
    return m_nNext < m_entries.size();
}

const CFileFind::Entry* CFileFind::Current() const
{
    // There is no entry until FindNextFile has been called. The pointer leads into m_entries, so
    // it holds only until the next FindFile or Close.
    if (!m_bStarted || m_nCurrent >= m_entries.size())
        return nullptr;
    return &m_entries[m_nCurrent];
}

CString CFileFind::GetFileName() const
{
    const Entry* e = Current();
    return e != nullptr ? e->name : CString();
}

CString CFileFind::GetFilePath() const
{
    const Entry* e = Current();
    if (e == nullptr)
        return CString();
    // The root folder already ends in a slash and must not get a second one.
    return (m_strRoot == "/" ? CString("/") : m_strRoot + "/") + e->name;
}

CString CFileFind::GetFileTitle() const
{
    return TitlePart(GetFileName());
}

ULONGLONG CFileFind::GetLength() const
{
    const Entry* e = Current();
    return e != nullptr ? e->size : 0;
}

BOOL CFileFind::GetLastWriteTime(CTime& refTime) const
{
    const Entry* e = Current();
    // Without a current entry refTime is left untouched.
    if (e == nullptr)
        return FALSE;
    refTime = e->mtime;
    return TRUE;
}

BOOL CFileFind::IsDirectory() const
{
    const Entry* e = Current();
    return e != nullptr && e->isDirectory;
}

BOOL CFileFind::IsDots() const
{
    const Entry* e = Current();
    return e != nullptr && e->isDirectory && (e->name == "." || e->name == "..");
}

BOOL CFileFind::IsReadOnly() const
{
    return MatchesMask(CFile::readOnly);
}

BOOL CFileFind::IsHidden() const
{
    return MatchesMask(CFile::hidden);
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    const Entry* e = Current();
    // One shared bit is enough; a mask of several attributes does not require all of them.
    return e != nullptr && (e->attribute & dwMask) != 0;
}
