// The platform's exceptions. Thrown by value and caught by reference:
//     try { ... } catch (CArchiveException& e) { ... }
#pragma once

#include "framework/core/CObject.h"
#include "framework/core/CString.h"

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    CException() = default;
    CException(const CException&) : CObject() {}
    CException& operator=(const CException&) { return *this; }
    ~CException() override = default;

    // Copies the message into the caller's buffer (always terminated).
    // Returns FALSE when there is no message.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
    // The message as a string ("" when there is none).
    CString GetErrorMessage() const;
    // Shows the message through the installed report handler. nMessageID, when
    // not 0, names a string resource used when the exception has no message.
    virtual int ReportError(UINT nType = 0, UINT nMessageID = 0) const;
};

// Shows an exception's message to the user; the window layer installs a
// message box, the default writes to stderr and answers 1 (OK).
using AfxExceptionReportHandler = int (*)(const char* lpszText, UINT nType);
AfxExceptionReportHandler AfxSetExceptionReportHandler(AfxExceptionReportHandler handler);

class CMemoryException : public CException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        generic = genericException
    };

    explicit CArchiveException(int cause = none, LPCTSTR lpszArchiveName = nullptr);

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
        // Opened for reading, but a pipe, a device or a socket.
        notRegularFile,
        generic = genericException
    };

    explicit CFileException(int cause = none, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

    // The operating system's errors are errno values here, so the two pairs agree.
    static int OsErrorToException(LONG lOsError);
    static int ErrnoToException(int nErrno) { return OsErrorToException(nErrno); }
    // Throws the exception that matches an errno value (nothing for 0).
    static void ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
    static void ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr) { ThrowOsError(nErrno, lpszFileName); }

    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

// The message for an exception that reading the named file raised: its own,
// led by the file's name when it does not name it; a generic archive error
// (which cannot tell a read from a write) or none says the file is damaged.
CString AfxReadFailureText(const CException& e, LPCTSTR lpszFileName);

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] void AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);
