/*
 * Builds the message texts, the report path and the throw helpers of the platform's exceptions. A
 * derived class turns its cause into a sentence and passes it to CopyMessage, which fills the
 * caller's buffer; the string form of GetErrorMessage goes through that same virtual call, and
 * ReportError builds on the string form. ReportError hands the text to a process-wide handler that
 * AfxSetExceptionReportHandler can replace. For system errors, OsErrorToException turns an errno
 * value into a cause, while the raw number travels along for the message. AfxReadFailureText
 * rewords a caught exception so that the text names the file being read.
 */
#include "framework/core/CException.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <typeinfo>

namespace {

int DefaultReport(const char* lpszText, UINT)
{
    std::fprintf(stderr, "%s\n", lpszText);
    return 1;
}

// The handler is a function-local static, so it is set to the default on first use, even when that
// use comes from another static object's constructor. Answering a reference lets
// AfxSetExceptionReportHandler assign through it.
AfxExceptionReportHandler& ReportHandler()
{
    static AfxExceptionReportHandler handler = &DefaultReport;
    return handler;
}

BOOL CopyMessage(const CString& text, LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext)
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // nMaxError counts the terminator, and the test for 0 also keeps nMaxError - 1 from wrapping
    // round. With a buffer of 8, "Out of memory." is cut to "Out of " and the terminator.
    if (lpszError != nullptr && nMaxError > 0) {
        const std::size_t n = std::min<std::size_t>(text.str().size(), nMaxError - 1);
        std::memcpy(lpszError, text.str().data(), n);
        lpszError[n] = '\0';
    }
    // The answer tells whether there was a message, not whether it fitted: a cut text still
    // answers TRUE.
    return !text.IsEmpty();
}

// "name" for messages; a file without a name is called "an unnamed file".
CString NameForMessage(const CString& strFileName)
{
    return strFileName.IsEmpty() ? CString("an unnamed file") : strFileName;
}

} // namespace

// ---- CException ------------------------------------------------------------

IMPLEMENT_DYNAMIC(CException, CObject)

BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    // The base class has no text of its own: a buffer of at least one byte becomes an empty string
    // and the answer is FALSE, which sends ReportError to its fallback.
    return CopyMessage(CString(), lpszError, nMaxError, pnHelpContext);
}

CString CException::GetErrorMessage() const
{
    // Messages are short; a buffer of 512 bytes holds every one of ours.
    char buffer[512];
    // This is the virtual overload, so a derived class supplies its text here without overriding
    // the string form.
    if (!GetErrorMessage(buffer, sizeof buffer))
        return CString();
    return CString(buffer);
}

int CException::ReportError(UINT nType, UINT nMessageID) const
{
    CString text = GetErrorMessage();
    // The exception's own text comes first, then the string resource; the fixed sentence is used
    // when the id is 0 or the resource does not load.
    if (text.IsEmpty()) {
        if (nMessageID == 0 || !text.LoadString(nMessageID))
            text = "An unsupported operation was attempted.";
    }
    return ReportHandler()(text, nType);
}

AfxExceptionReportHandler AfxSetExceptionReportHandler(AfxExceptionReportHandler handler)
{
    // The previous handler is answered so that a caller can put it back later. Null reinstates the
    // stderr default, so ReportError can call the handler without a null test.
    AfxExceptionReportHandler old = ReportHandler();
    ReportHandler() = handler != nullptr ? handler : &DefaultReport;
    return old;
}

// ---- CMemoryException ------------------------------------------------------

IMPLEMENT_DYNAMIC(CMemoryException, CException)

BOOL CMemoryException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    return CopyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException()
{
    throw CMemoryException();
}

// ---- CArchiveException -----------------------------------------------------

IMPLEMENT_DYNAMIC(CArchiveException, CException)

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName != nullptr ? lpszArchiveName : "")
{
}

BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    const CString name = NameForMessage(m_strFileName);
    CString text;
    switch (m_cause) {
    // This cause leaves the text empty, so CopyMessage answers FALSE.
    case none:
        break;
    case readOnly:
        text.Format("Tried to write to an archive opened for loading: %s.", name.GetString());
        break;
    case endOfFile:
        text.Format("Unexpected end of file while reading %s.", name.GetString());
        break;
    case writeOnly:
        text.Format("Tried to read from an archive opened for storing: %s.", name.GetString());
        break;
    case badIndex:
        text.Format("%s has an invalid format (bad object reference).", name.GetString());
        break;
    case badClass:
        text.Format("%s contains an unexpected object.", name.GetString());
        break;
    case badSchema:
        text.Format("%s contains an object of an unsupported version.", name.GetString());
        break;
    // Takes genericException as well as numbers outside the enum.
    default:
        text.Format("An unexpected error occurred while reading or writing %s.", name.GetString());
        break;
    }
    return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

CString AfxReadFailureText(const CException& e, LPCTSTR lpszFileName)
{
    const CString name = NameForMessage(lpszFileName != nullptr ? lpszFileName : "");
    // The platform's own two kinds are said again with the file's name when
    // raised without it; a kind derived from them says what it says.
    CString text;
    // typeid compares the exact class, so a kind derived from CArchiveException goes to the last
    // branch and keeps its own wording; dynamic_cast would catch it here.
    if (typeid(e) == typeid(CArchiveException)) {
        const auto& archiveError = static_cast<const CArchiveException&>(e);
        // A generic cause leaves the text empty, and the test after the branches then calls the
        // file damaged.
        if (archiveError.m_cause != CArchiveException::generic)
            text = CArchiveException(archiveError.m_cause,
                                     archiveError.m_strFileName.IsEmpty() ? name : archiveError.m_strFileName)
                       .GetErrorMessage();
    } else if (typeid(e) == typeid(CFileException)) {
        // The name is filled in on a copy, because the caught exception is const. A name it
        // already carries is kept, even if it differs from lpszFileName.
        CFileException named(static_cast<const CFileException&>(e));
        if (named.m_strFileName.IsEmpty())
            named.m_strFileName = name;
        text = named.GetErrorMessage();
    } else {
        text = e.GetErrorMessage();
    }
    // For the file a.dat, "Out of memory." does not contain the name and becomes "a.dat could not
    // be read: Out of memory."; a text that already contains the name is left alone.
    if (text.IsEmpty())
        text.Format("%s is damaged: it could not be read.", name.GetString());
    else if (text.Find(name) < 0)
        text = name + " could not be read: " + text;
    return text;
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    // Thrown by value as exactly this class, which the typeid test in AfxReadFailureText relies
    // on.
    throw CArchiveException(cause, lpszArchiveName);
}

// ---- CFileException --------------------------------------------------------

IMPLEMENT_DYNAMIC(CFileException, CException)

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszFileName != nullptr ? lpszFileName : "")
{
}

int CFileException::OsErrorToException(LONG lOsError)
{
    // Several errno values share one cause, so the mapping cannot be reversed: EACCES and EISDIR
    // both give accessDenied. That is why the exception also keeps the raw number, which
    // GetErrorMessage uses to tell them apart.
    switch (lOsError) {
    case 0:
        return none;
    case ENOENT:
    case ENXIO:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
    case EISDIR:
    case ETXTBSY:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
        return sharingViolation;
    case ENOTEMPTY:
        return directoryFull;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case EAGAIN:
    case EDEADLK:
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    // A value of 0 returns normally. A caller that must not continue has to replace 0 first, as
    // CFile::ThrowLastError does with EIO.
    if (lOsError != 0)
        AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    const CString name = NameForMessage(m_strFileName);
    // Points into name, so name must stay alive and unchanged until the last Format.
    const char* n = name.GetString();
    CString text;
    switch (m_cause) {
    case none:
        break;
    case fileNotFound:
        text.Format("%s was not found.", n);
        break;
    case badPath:
        text.Format("%s contains an invalid path.", n);
        break;
    case tooManyOpenFiles:
        text.Format("%s could not be opened because there are too many open files.", n);
        break;
    case accessDenied:
        text.Format("Access to %s was denied.", n);
        break;
    case invalidFile:
        text.Format("An invalid file handle was used with %s.", n);
        break;
    case removeCurrentDir:
        text.Format("%s could not be removed because it is the current directory.", n);
        break;
    case directoryFull:
        text.Format("%s could not be created because the directory is full.", n);
        break;
    case badSeek:
        text.Format("Seek failed on %s.", n);
        break;
    case hardIO:
        text.Format("A hardware I/O error was reported while accessing %s.", n);
        break;
    case sharingViolation:
        text.Format("A sharing violation occurred while accessing %s.", n);
        break;
    case lockViolation:
        text.Format("A locking violation occurred while accessing %s.", n);
        break;
    case diskFull:
        text.Format("Disk full while accessing %s.", n);
        break;
    case endOfFile:
        text.Format("An attempt was made to access %s past its end.", n);
        break;
    case notRegularFile:
        text.Format("%s is not a regular file (a pipe, a device or a socket): it is not read.", n);
        break;
    default:
        text.Format("An unexpected error occurred while accessing %s.", n);
        break;
    }
    // A folder where a file was wanted is said as what it is.
    if (m_lOsError == EISDIR && (m_cause == accessDenied || m_cause == notRegularFile))
        text.Format("%s is a folder, not a file.", n);
    else if (!text.IsEmpty() && m_lOsError > 0) {
        // Adds the system's own wording, so ENOENT gives something like "a.txt was not found. (No
        // such file or directory)". The default error number of -1 fails the test above and adds
        // nothing, and the folder sentence goes without this suffix.
        text.AppendFormat(" (%s)", std::strerror(static_cast<int>(m_lOsError)));
    }
    return CopyMessage(text, lpszError, nMaxError, pnHelpContext);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw CFileException(cause, lOsError, lpszFileName);
}
