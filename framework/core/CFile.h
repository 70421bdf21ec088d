// Files: plain binary files over POSIX descriptors, memory files, text files
// read and written line by line, and folder searches with wildcards.
// Errors raise CFileException; a short read at the end is not an error.
#pragma once

#include "framework/core/CException.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/CTime.h"

#include <cstdio>
#include <vector>

struct CFileStatus
{
    CTime m_ctime; // time of the last status change
    CTime m_atime; // time of the last access
    CTime m_mtime; // time of the last change of the contents
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0; // CFile::Attribute bits
    char m_szFullName[4096] = {};
};

class CFile : public CObject
{
    DECLARE_DYNAMIC(CFile)
public:
    enum OpenFlags : UINT
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Accepted for the callers' sake; files here are not locked against sharing.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        // Line ends are never translated; both flags read and write the bytes as they are.
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    enum Attribute : BYTE
    {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };

    enum SeekPosition : UINT
    {
        begin = 0x0,
        current = 0x1,
        end = 0x2,
    };

    static constexpr int hFileNull = -1;

    CFile() = default;
    // Uses an open descriptor: Close closes it, the destructor does not.
    explicit CFile(int hFile);
    // Opens the file or throws CFileException.
    CFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CFile() override;

    // FALSE (and the cause in *pError) when the file cannot be opened.
    virtual BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr);

    virtual CString GetFileName() const;  // "name.ext"
    virtual CString GetFileTitle() const; // "name"
    virtual CString GetFilePath() const;  // the path it was opened with
    virtual void SetFilePath(LPCTSTR lpszNewName);

    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG Seek(LONGLONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG dwNewLen);

    // Reads up to nCount bytes; fewer only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes all bytes or throws (diskFull, hardIO ...).
    virtual void Write(const void* lpBuf, UINT nCount);

    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors.
    virtual void Abort();

    BOOL GetStatus(CFileStatus& rStatus) const;
    static BOOL GetStatus(LPCTSTR lpszFileName, CFileStatus& rStatus);
    static void Rename(LPCTSTR lpszOldName, LPCTSTR lpszNewName);
    static void Remove(LPCTSTR lpszFileName);

    int m_hFile = hFileNull;

protected:
    [[noreturn]] void ThrowLastError() const;

    CString m_strFileName;
    BOOL m_bCloseOnDelete = FALSE;
};

// A file in memory. Grows by nGrowBytes steps; an attached buffer with
// nGrowBytes 0 has a fixed size and writing past it raises CMemoryException.
class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)
public:
    explicit CMemFile(UINT nGrowBytes = 1024);
    CMemFile(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    // Uses the caller's buffer (nBufferSize bytes of contents); with
    // nGrowBytes > 0 the buffer must come from malloc, since growing reallocates it.
    void Attach(BYTE* lpBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands the buffer to the caller (free it with free()) and empties the file.
    BYTE* Detach();

    // The contents (GetLength() bytes); valid until the next write.
    const BYTE* GetBufferPtr() const { return m_lpBuffer; }

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    CString GetFileName() const override { return m_strFileName; }
    CString GetFileTitle() const override { return m_strFileName; }
    CString GetFilePath() const override { return m_strFileName; }

    ULONGLONG GetPosition() const override { return m_nPosition; }
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override { return m_nFileSize; }
    void SetLength(ULONGLONG dwNewLen) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }

protected:
    void GrowFile(std::size_t nNewSize);
    void FreeBuffer();

    UINT m_nGrowBytes = 1024;
    std::size_t m_nPosition = 0;
    std::size_t m_nBufferSize = 0;
    std::size_t m_nFileSize = 0;
    BYTE* m_lpBuffer = nullptr;
    BOOL m_bAutoDelete = TRUE;
};

// A text file read and written line by line. Text is written as it is
// (a "\n" stays one byte); ReadString drops a "\r" before the "\n", so files
// with CR LF line ends read as lines. Positions count the bytes in the file.
class CStdioFile : public CFile
{
    DECLARE_DYNAMIC(CStdioFile)
public:
    CStdioFile() = default;
    // Takes over an open stream (not closed by the destructor).
    explicit CStdioFile(FILE* pOpenStream);
    CStdioFile(LPCTSTR lpszFileName, UINT nOpenFlags);
    ~CStdioFile() override;

    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;

    virtual void WriteString(LPCTSTR lpsz);
    // Reads one line without its line end; FALSE at the end of the file.
    virtual BOOL ReadString(CString& rString);
    // Reads up to nMax-1 bytes of one line, keeping the "\n" ("\r\n" becomes
    // "\n"); null at the end of the file.
    virtual LPTSTR ReadString(LPTSTR lpsz, UINT nMax);

    ULONGLONG GetPosition() const override;
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    void Flush() override;
    void Close() override;
    void Abort() override;

    FILE* m_pStream = nullptr;

private:
    [[noreturn]] void ThrowStreamError(int nErrno) const;
    BOOL m_bCloseStream = FALSE;
};

// Searches a folder for names matching "*" and "?" in the last part of a
// path ("*.*" means every name, as on the original platform). Results come in
// name order (byte order); "." and ".." are among them, as there.
class CFileFind : public CObject
{
    DECLARE_DYNAMIC(CFileFind)
public:
    CFileFind() = default;
    ~CFileFind() override = default;

    // Starts a search; null or "" means "*" in the current folder ("./*").
    // FALSE when nothing matches.
    virtual BOOL FindFile(LPCTSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Moves to the next match; FALSE when it moved to the last one (which is
    // still readable), as the platform does.
    virtual BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_strRoot; }
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(CTime& refTime) const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;
    BOOL MatchesMask(DWORD dwMask) const;

    // "*" and "?" over bytes; exposed for callers that filter names themselves.
    static BOOL MatchWildcard(const char* pattern, const char* name);

private:
    struct Entry
    {
        CString name;
        BOOL isDirectory = FALSE;
        ULONGLONG size = 0;
        BYTE attribute = 0;
        CTime mtime;
    };
    const Entry* Current() const;

    CString m_strRoot; // the folder searched, without trailing "/" (except "/")
    std::vector<Entry> m_entries;
    std::size_t m_nNext = 0;    // the entry FindNextFile moves to
    std::size_t m_nCurrent = 0; // valid once FindNextFile was called
    BOOL m_bStarted = FALSE;
};
