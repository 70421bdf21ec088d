#include "framework/core/CArchive.h"

#include "framework/core/CFile.h"
#include "framework/core/StackLimit.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <new>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Tags of the object stream (CArchive::wBigObjectTag, which the inline
// ReadObject needs, is the archive's own).
constexpr WORD wNullTag = 0;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;

// Longest class name accepted from a file; longer ones name no class of ours.
constexpr WORD nMaxClassName = 255;

// Unknown-length input is read in pieces of this size, so a false length
// costs no more memory than the input really has.
constexpr std::size_t nReadChunk = 64 * 1024;

} // namespace

// ---- construction ----------------------------------------------------------

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode)
{
    // Every message about the archive names its file.
    if (pFile != nullptr)
        m_strFileName = pFile->GetFilePath();
    m_buffer.resize(std::size_t(std::max(nBufSize, 128)));
    m_loadArray.push_back({nullptr, FALSE, nullptr}); // index 0: the null reference
}

CArchive::~CArchive()
{
    if (m_bDetached)
        return;
    if (m_nMode & bNoFlushOnDelete) {
        Abort();
        return;
    }
    try {
        Close();
    } catch (...) {
        // Nothing can be reported from here; callers that must know call Close.
        m_bDetached = TRUE;
    }
}

void CArchive::Throw(int cause) const
{
    AfxThrowArchiveException(cause, m_strFileName);
}

void CArchive::RefuseNotStoring() const
{
    Throw(CArchiveException::readOnly);
}

void CArchive::RefuseNotLoading() const
{
    Throw(CArchiveException::writeOnly);
}

void CArchive::RefuseCount() const
{
    Throw(CArchiveException::badIndex);
}

// ---- buffer ----------------------------------------------------------------

void CArchive::FlushBuffer()
{
    if (m_nMax > 0 && m_pFile != nullptr) {
        const std::size_t n = m_nMax;
        m_nMax = 0; // a failed write is not written again
        m_pFile->Write(m_buffer.data(), UINT(n));
    }
    m_nMax = 0;
}

namespace {

// Values are 1, 2, 4 or 8 bytes: copied with a fixed size, they need no call.
inline void CopyValueBytes(void* to, const void* from, std::size_t n)
{
    switch (n) {
    case 1:
        std::memcpy(to, from, 1);
        break;
    case 2:
        std::memcpy(to, from, 2);
        break;
    case 4:
        std::memcpy(to, from, 4);
        break;
    case 8:
        std::memcpy(to, from, 8);
        break;
    default:
        std::memcpy(to, from, n);
        break;
    }
}

} // namespace

void CArchive::WriteBytes(const void* p, std::size_t n)
{
    // Storing, attached and with room in the buffer: the usual case.
    if (!(m_nMode & load) && !m_bDetached && n <= m_buffer.size() - m_nMax) {
        CopyValueBytes(m_buffer.data() + m_nMax, p, n);
        m_nMax += n;
        return;
    }
    CheckStoring();
    if (m_bDetached)
        Throw(CArchiveException::genericException);
    const BYTE* src = static_cast<const BYTE*>(p);
    FlushBuffer();
    if (n >= m_buffer.size()) {
        while (n > 0) {
            const UINT chunk = UINT(std::min<std::size_t>(n, 0x40000000));
            m_pFile->Write(src, chunk);
            src += chunk;
            n -= chunk;
        }
        return;
    }
    std::memcpy(m_buffer.data(), src, n);
    m_nMax = n;
}

BOOL CArchive::FillBuffer()
{
    if (m_bInputEnded || m_pFile == nullptr || m_bDetached)
        return FALSE;
    const std::size_t kept = Buffered();
    if (kept > 0 && m_nCur > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_nCur, kept);
    m_nCur = 0;
    m_nMax = kept;
    const UINT got = m_pFile->Read(m_buffer.data() + kept, UINT(m_buffer.size() - kept));
    if (got == 0) {
        m_bInputEnded = TRUE;
        return FALSE;
    }
    m_nMax += got;
    return TRUE;
}

std::size_t CArchive::ReadBytes(void* p, std::size_t n)
{
    CheckLoading();
    BYTE* dst = static_cast<BYTE*>(p);
    std::size_t done = 0;
    while (done < n) {
        if (Buffered() == 0) {
            // Large reads bypass the buffer.
            if (n - done >= m_buffer.size() && !m_bInputEnded && m_pFile != nullptr && !m_bDetached) {
                const UINT want = UINT(std::min<std::size_t>(n - done, 0x40000000));
                const UINT got = m_pFile->Read(dst + done, want);
                if (got == 0)
                    m_bInputEnded = TRUE;
                done += got;
                if (got < want)
                    m_bInputEnded = TRUE;
                if (m_bInputEnded)
                    break;
                continue;
            }
            if (!FillBuffer())
                break;
        }
        const std::size_t take = std::min(Buffered(), n - done);
        std::memcpy(dst + done, m_buffer.data() + m_nCur, take);
        m_nCur += take;
        done += take;
    }
    return done;
}

void CArchive::ReadBytesExact(void* p, std::size_t n)
{
    // Loading with the bytes in the buffer: the usual case.
    if ((m_nMode & load) && n <= Buffered()) {
        CopyValueBytes(p, m_buffer.data() + m_nCur, n);
        m_nCur += n;
        return;
    }
    if (ReadBytes(p, n) != n)
        Throw(CArchiveException::endOfFile);
}

LONGLONG CArchive::GetBytesLeft()
{
    if (!IsLoading() || m_pFile == nullptr || m_bDetached || m_bInputEnded)
        return LONGLONG(Buffered());
    try {
        const ULONGLONG length = m_pFile->GetLength();
        const ULONGLONG position = m_pFile->GetPosition();
        const ULONGLONG inFile = length > position ? length - position : 0;
        return LONGLONG(inFile + Buffered());
    } catch (const CFileException&) {
        return -1;
    }
}

BOOL CArchive::IsBufferEmpty()
{
    if (!IsLoading())
        return TRUE;
    return Buffered() == 0 && !FillBuffer();
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    return UINT(ReadBytes(lpBuf, nMax));
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    WriteBytes(lpBuf, nMax);
}

void CArchive::Flush()
{
    if (m_bDetached || m_pFile == nullptr)
        return;
    if (IsStoring()) {
        FlushBuffer();
        return;
    }
    // Give back what was read ahead, so the file stands where reading stopped.
    if (Buffered() > 0) {
        try {
            m_pFile->Seek(-LONGLONG(Buffered()), CFile::current);
        } catch (const CFileException&) {
            // A stream that cannot seek keeps its position.
        }
    }
    m_nCur = m_nMax = 0;
}

void CArchive::Close()
{
    if (m_bDetached)
        return;
    Flush();
    m_bDetached = TRUE;
    m_pFile = nullptr;
}

void CArchive::Abort()
{
    m_nCur = m_nMax = 0;
    m_bDetached = TRUE;
    m_pFile = nullptr;
}

// ---- values ----------------------------------------------------------------

CArchive& CArchive::operator<<(float f)
{
    return WriteValue(std::bit_cast<DWORD>(f));
}

CArchive& CArchive::operator<<(double d)
{
    return WriteValue(std::bit_cast<ULONGLONG>(d));
}

CArchive& CArchive::operator>>(bool& b)
{
    BYTE by = 0;
    ReadValue(by);
    b = by != 0;
    return *this;
}

CArchive& CArchive::operator>>(long long& dwdw)
{
    std::int64_t v = 0;
    ReadValue(v);
    dwdw = v;
    return *this;
}

CArchive& CArchive::operator>>(unsigned long long& dwdw)
{
    std::uint64_t v = 0;
    ReadValue(v);
    dwdw = v;
    return *this;
}

CArchive& CArchive::operator>>(float& f)
{
    DWORD bits = 0;
    ReadValue(bits);
    f = std::bit_cast<float>(bits);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    ULONGLONG bits = 0;
    ReadValue(bits);
    d = std::bit_cast<double>(bits);
    return *this;
}

// ---- counts ----------------------------------------------------------------

void CArchive::WriteLongCount(DWORD_PTR dwCount)
{
    *this << WORD(0xFFFF);
    *this << DWORD(dwCount);
}

DWORD_PTR CArchive::ReadCountOutOfLine()
{
    WORD wCount = 0;
    *this >> wCount;
    ULONGLONG count = wCount;
    if (wCount == 0xFFFF) {
        DWORD dwCount = 0;
        *this >> dwCount;
        count = dwCount;
        if (dwCount == 0xFFFFFFFF) {
            ULONGLONG qwCount = 0;
            *this >> qwCount;
            count = qwCount;
        }
    }
    // Every element takes at least one byte, so a count beyond the bytes
    // left is a damaged or hostile file: refuse it before anyone allocates.
    if (count > Buffered()) {
        const LONGLONG left = GetBytesLeft();
        if (left >= 0 && count > ULONGLONG(left))
            Throw(CArchiveException::endOfFile);
    }
    return DWORD_PTR(count);
}

// ---- strings ---------------------------------------------------------------

void CArchive::ReadStringBytes(CString& string, ULONGLONG nLength)
{
    try {
        ReadStringBytesUnchecked(string, nLength);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

void CArchive::ReadStringBytesUnchecked(CString& string, ULONGLONG nLength)
{
    if (nLength <= Buffered()) {
        string = CString(reinterpret_cast<const char*>(m_buffer.data() + m_nCur), int(nLength));
        m_nCur += std::size_t(nLength);
        return;
    }
    const LONGLONG left = GetBytesLeft();
    if (left >= 0 && nLength > ULONGLONG(left))
        Throw(CArchiveException::endOfFile);
    if (nLength > ULONGLONG(INT_MAX))
        Throw(CArchiveException::genericException);
    if (left >= 0) {
        char* p = string.GetBufferSetLength(int(nLength));
        const std::size_t got = ReadBytes(p, std::size_t(nLength));
        string.ReleaseBuffer(int(got));
        if (got != nLength)
            Throw(CArchiveException::endOfFile);
        return;
    }
    // The input cannot tell its length: grow with what really arrives.
    std::string text;
    while (text.size() < nLength) {
        const std::size_t want = std::min<std::size_t>(nReadChunk, std::size_t(nLength) - text.size());
        const std::size_t old = text.size();
        text.resize(old + want);
        const std::size_t got = ReadBytes(text.data() + old, want);
        if (got != want)
            Throw(CArchiveException::endOfFile);
    }
    string = CString(text);
}

void CArchive::WriteStringOutOfLine(const CString& string)
{
    CArchive& ar = *this;
    const std::size_t nLength = string.str().size();
    // Most strings are short: length byte and text go to the buffer at once.
    if (nLength < 255) {
        if (BYTE* to = ar.BufferRoom(nLength + 1)) {
            to[0] = BYTE(nLength);
            std::memcpy(to + 1, string.str().data(), nLength);
            ar.m_nMax += nLength + 1;
            return;
        }
        ar << BYTE(nLength);
    } else if (nLength < 0xFFFE) {
        ar << BYTE(0xFF);
        ar << WORD(nLength);
    } else {
        ar << BYTE(0xFF);
        ar << WORD(0xFFFF);
        ar << DWORD(nLength);
    }
    ar.Write(string.str().data(), UINT(nLength));
}

CArchive& operator<<(CArchive& ar, LPCTSTR lpsz)
{
    return ar << CString(lpsz != nullptr ? lpsz : "");
}

void CArchive::ReadStringOutOfLine(CString& string)
{
    CArchive& ar = *this;
    // A short string wholly in the buffer, the usual case: its length byte
    // and its bytes are taken straight from there.
    if (ar.IsLoading() && ar.Buffered() > 0)
    {
        const BYTE* at = ar.m_buffer.data() + ar.m_nCur;
        const std::size_t nShort = at[0];
        if (nShort < 0xFF && nShort < ar.Buffered())
        {
            try
            {
                string = CString(std::string_view(reinterpret_cast<const char*>(at + 1), nShort));
            }
            catch (const std::bad_alloc&)
            {
                AfxThrowMemoryException();
            }
            ar.m_nCur += 1 + nShort;
            return;
        }
    }
    BYTE bLength = 0;
    ar >> bLength;
    ULONGLONG nLength = bLength;
    if (bLength == 0xFF) {
        WORD wLength = 0;
        ar >> wLength;
        nLength = wLength;
        if (wLength == 0xFFFE) {
            // The marker of a wide-character string: never written by this
            // system, whose strings are bytes.
            ar.Throw(CArchiveException::genericException);
        }
        if (wLength == 0xFFFF) {
            DWORD dwLength = 0;
            ar >> dwLength;
            nLength = dwLength;
            if (dwLength == 0xFFFFFFFF) {
                ULONGLONG qwLength = 0;
                ar >> qwLength;
                nLength = qwLength;
            }
        }
    }
    ar.ReadStringBytes(string, nLength);
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz != nullptr)
        WriteBytes(lpsz, std::strlen(lpsz));
}

BOOL CArchive::ReadString(CString& rString)
{
    CheckLoading();
    std::string line;
    BOOL bAny = FALSE;
    for (;;) {
        if (Buffered() == 0 && !FillBuffer())
            break;
        bAny = TRUE;
        const BYTE* start = m_buffer.data() + m_nCur;
        const void* nl = std::memchr(start, '\n', Buffered());
        if (nl == nullptr) {
            line.append(reinterpret_cast<const char*>(start), Buffered());
            m_nCur = m_nMax;
            continue;
        }
        const std::size_t n = std::size_t(static_cast<const BYTE*>(nl) - start);
        line.append(reinterpret_cast<const char*>(start), n);
        m_nCur += n + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        break;
    }
    rString = CString(line);
    return bAny;
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    CheckLoading();
    if (lpsz == nullptr || nMax == 0)
        return nullptr;
    UINT n = 0;
    BOOL bAny = FALSE;
    while (n + 1 < nMax) {
        if (Buffered() == 0 && !FillBuffer())
            break;
        bAny = TRUE;
        const char ch = char(m_buffer[m_nCur++]);
        if (ch == '\n') {
            if (n > 0 && lpsz[n - 1] == '\r')
                --n;
            lpsz[n++] = '\n';
            break;
        }
        lpsz[n++] = ch;
    }
    lpsz[n] = '\0';
    return bAny ? lpsz : nullptr;
}

// ---- classes and objects ---------------------------------------------------

void CRuntimeClass::Store(CArchive& ar) const
{
    const WORD nLen = WORD(std::strlen(m_lpszClassName));
    ar << WORD(m_wSchema);
    ar << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema;
    ar >> nLen;
    if (nLen > nMaxClassName)
        return nullptr;
    char szClassName[nMaxClassName + 1];
    if (ar.Read(szClassName, nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    szClassName[nLen] = '\0';
    if (pwSchemaNum != nullptr)
        *pwSchemaNum = wSchema;
    return FromName(szClassName);
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckStoring();
    if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF) {
        // A class without a schema cannot be read back.
        Throw(CArchiveException::badClass);
    }
    if (const DWORD nClassIndex = m_storeMap.Find(pClassRef); nClassIndex != 0) {
        if (nClassIndex < wBigObjectTag) {
            *this << WORD(wClassTag | nClassIndex);
        } else {
            *this << wBigObjectTag;
            *this << DWORD(dwBigClassTag | nClassIndex);
        }
        return;
    }
    *this << wNewClassTag;
    pClassRef->Store(*this);
    CheckCount();
    m_storeMap.Insert(pClassRef, m_nMapCount++);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema, DWORD* pObTag)
{
    CheckLoading();
    // The requested class is only a filter, so an abstract base or CObject
    // itself may be asked for.
    WORD wTag = 0;
    *this >> wTag;
    DWORD obTag = 0;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = (DWORD(wTag & wClassTag) << 16) | DWORD(wTag & ~wClassTag);

    if (!(obTag & dwBigClassTag)) {
        // An object reference where a class was expected.
        if (pObTag == nullptr)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT nSchema = 0;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF)
            Throw(CArchiveException::badClass);
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != nSchema) {
            if (!(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
                Throw(CArchiveException::badSchema);
            m_schemaMap[pClassRef] = nSchema;
        }
        CheckCount();
        m_loadArray.push_back({pClassRef, TRUE, nullptr});
        ++m_nMapCount;
    } else {
        const DWORD nClassIndex = obTag & ~dwBigClassTag;
        if (nClassIndex == 0 || nClassIndex >= m_loadArray.size() || !m_loadArray[nClassIndex].isClass)
            Throw(CArchiveException::badIndex);
        pClassRef = const_cast<CRuntimeClass*>(static_cast<const CRuntimeClass*>(m_loadArray[nClassIndex].p));
        nSchema = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (!m_schemaMap.empty()) // a file of this program's own schemas notes none
        {
            const auto it = m_schemaMap.find(pClassRef);
            if (it != m_schemaMap.end())
                nSchema = it->second;
        }
    }

    if (pClassRefRequested != nullptr && !IsKindAsked(pClassRef, pClassRefRequested))
        Throw(CArchiveException::badClass);

    if (pSchema != nullptr)
        *pSchema = nSchema;
    else
        m_nObjectSchema = nSchema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckStoring();
    if (pOb == nullptr) {
        *this << wNullTag;
        return;
    }
    if (const DWORD nObIndex = m_storeMap.Find(pOb); nObIndex != 0) {
        if (nObIndex < wBigObjectTag) {
            *this << WORD(nObIndex);
        } else {
            *this << wBigObjectTag;
            *this << nObIndex;
        }
        return;
    }
    WriteNewObject(pOb);
}

[[gnu::noinline]] void CArchive::WriteNewObject(const CObject* pOb)
{
    // Written objects nest as deep as they will when read: what could not be
    // read back is not written.
    if (m_nObjectDepth >= m_nMaxObjectDepth || AfxStackBelowLimit())
        Throw(CArchiveException::genericException);
    WriteClass(pOb->GetRuntimeClass());
    CheckCount();
    // Entered before its fields, so references back to it inside them work.
    m_storeMap.Insert(pOb, m_nMapCount++);
    ++m_nObjectDepth;
    struct DepthGuard
    {
        UINT& depth;
        ~DepthGuard() { --depth; }
    } guard{m_nObjectDepth};
    const_cast<CObject*>(pOb)->Serialize(*this);
}



bool CArchive::LearnKind(KindAnswer& slot, const CRuntimeClass* read, const CRuntimeClass* asked)
{
    if (!read->IsDerivedFrom(asked))
        return false;
    slot = KindAnswer{read, asked};
    return true;
}

CObject* CArchive::ReadObjectOutOfLine(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);

    if (pClassRef == nullptr) {
        if (obTag >= m_loadArray.size() || m_loadArray[obTag].isClass)
            Throw(CArchiveException::badIndex);
        const LoadEntry& entry = m_loadArray[obTag];
        CObject* pOb = const_cast<CObject*>(static_cast<const CObject*>(entry.p));
        if (pOb != nullptr && pClassRefRequested != nullptr && !IsKindAsked(entry.objectClass, pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    // Nested too deep for the bound or for the room left on the stack.
    if (m_nObjectDepth >= m_nMaxObjectDepth || AfxStackBelowLimit())
        Throw(CArchiveException::genericException);
    CheckCount();
    CObject* pOb = nullptr;
    try {
        // Room for the new entry before the object exists (so the push below
        // cannot fail and lose it), grown geometrically: loading stays linear.
        if (m_loadArray.size() == m_loadArray.capacity())
            m_loadArray.reserve(m_loadArray.capacity() < 16 ? 16 : m_loadArray.capacity() * 2);
        pOb = pClassRef->CreateObject();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    if (pOb == nullptr)
        Throw(CArchiveException::badClass); // a class that cannot be created
    m_loadArray.push_back({pOb, FALSE, pOb->GetRuntimeClass()});
    ++m_nMapCount;
    if (m_created != nullptr && pOb->IsKindOf(m_createdClass)) {
        try {
            m_created->push_back(pOb);
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }

    // Taken off by the guard below, made after it is on.
    try {
        m_reading.push_back(pOb);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    struct DepthGuard
    {
        UINT& depth;
        UINT schema;
        UINT& objectSchema;
        std::vector<const CObject*>& reading;
        ~DepthGuard()
        {
            --depth;
            objectSchema = schema;
            reading.pop_back();
        }
    } guard{++m_nObjectDepth, m_nObjectSchema, m_nObjectSchema, m_reading};
    m_nObjectSchema = nSchema;
    pOb->Serialize(*this);
    return pOb;
}

void CArchive::ListCreated(const CRuntimeClass* pClass, std::vector<CObject*>* created)
{
    m_createdClass = created != nullptr ? pClass : nullptr;
    m_created = pClass != nullptr ? created : nullptr;
}

BOOL CArchive::IsBeingRead(const CObject* pOb) const
{
    return std::find(m_reading.begin(), m_reading.end(), pOb) != m_reading.end();
}

CArchive& operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(nullptr);
    return ar;
}

// ---- geometry --------------------------------------------------------------

CArchive& operator<<(CArchive& ar, SIZE size)
{
    return ar << size.cx << size.cy;
}

CArchive& operator<<(CArchive& ar, POINT point)
{
    return ar << point.x << point.y;
}

CArchive& operator<<(CArchive& ar, const RECT& rect)
{
    return ar << rect.left << rect.top << rect.right << rect.bottom;
}

CArchive& operator>>(CArchive& ar, SIZE& size)
{
    return ar >> size.cx >> size.cy;
}

CArchive& operator>>(CArchive& ar, POINT& point)
{
    return ar >> point.x >> point.y;
}

CArchive& operator>>(CArchive& ar, RECT& rect)
{
    return ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}
