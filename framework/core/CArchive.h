// Persistent-object archives in the classic format: little-endian values,
// length-prefixed strings and counts, and objects written once and referred
// to by index afterwards. Input is untrusted: a length or count larger than
// what is left of the file is refused before anything is allocated.
#pragma once

#include "framework/core/CException.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/PointerIndexTable.h"
#include "framework/core/WinTypes.h"

#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <vector>

class CFile;
class CDocument;

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
    };

    // nBufSize is the size of the buffer between the archive and the file
    // (it does not change the bytes); a caller's lpBuf is not used. The
    // default takes a project file in a few hundred calls: with 4 KiB pieces
    // the calls alone cost as long as the whole copy.
    static constexpr int kDefaultBufferSize = 64 * 1024;
    CArchive(CFile* pFile, UINT nMode, int nBufSize = kDefaultBufferSize, void* lpBuf = nullptr);
    // Closes the archive unless it was closed or aborted; a write error at this
    // point cannot be reported, so storing code calls Close itself.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    // TRUE when a loading archive has no more input.
    BOOL IsBufferEmpty();
    CFile* GetFile() const { return m_pFile; }

    // Schema of the object being read, handed out once: the next call answers (UINT)-1.
    UINT GetObjectSchema()
    {
        const UINT nResult = m_nObjectSchema;
        m_nObjectSchema = UINT(-1);
        return nResult;
    }
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read answers fewer bytes only at the end of the input.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Text lines: WriteString writes the text as it is; ReadString reads up to
    // and without the "\n" (and a "\r" before it), FALSE at the end of the input.
    void WriteString(LPCTSTR lpsz);
    BOOL ReadString(CString& rString);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);

    // Element counts: 16 bits, or 0xFFFF and 32 bits. ReadCount refuses a
    // count larger than the bytes left (every element takes at least one).
    // Counts below 0xFFFF take a word; the collections of a model file
    // write and read one each, so the usual case costs no call.
    void WriteCount(DWORD_PTR dwCount)
    {
        if (dwCount < 0xFFFF)
            *this << WORD(dwCount);
        else
            WriteLongCount(dwCount);
    }
    DWORD_PTR ReadCount()
    {
        // A word count whose elements the buffer could hold passes the check
        // against the bytes left at once.
        std::size_t count = 0;
        if (PeekWord(count) && count != 0xFFFF && count <= Buffered() - sizeof(WORD))
        {
            m_nCur += sizeof(WORD);
            return DWORD_PTR(count);
        }
        return ReadCountOutOfLine();
    }

    void WriteObject(const CObject* pOb);
    // Whether the object is being read now: a reference back to it from
    // inside its own fields, which are not all read yet.
    BOOL IsBeingRead(const CObject* pOb) const;
    // From now on, each object of the class (or derived from it) that a read
    // makes is added to `created` as it is made, before its fields are read:
    // a caller that owns such objects frees them all, those of a read that
    // failed halfway included, each once. Null for either stops the listing.
    void ListCreated(const CRuntimeClass* pClass, std::vector<CObject*>* created);
    // Reads an object or a reference to one already read; with
    // pClassRefRequested, anything not of that class raises badClass.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested)
    {
        // Most of a model file is references to objects read before: one in
        // the buffer, of a class the caller accepts, is resolved here.
        // Everything else, errors included, takes the whole way.
        std::size_t tag = 0;
        if (PeekWord(tag) && tag < wBigObjectTag && tag < m_loadArray.size())
        {
            const LoadEntry& entry = m_loadArray[tag];
            if (!entry.isClass && (entry.p == nullptr || pClassRefRequested == nullptr ||
                                   IsKindAsked(entry.objectClass, pClassRefRequested)))
            {
                m_nCur += sizeof(WORD);
                return const_cast<CObject*>(static_cast<const CObject*>(entry.p));
            }
        }
        return ReadObjectOutOfLine(pClassRefRequested);
    }

    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class record or reference. With pSchema the stored schema goes
    // there, otherwise it becomes the object schema. pObTag receives an object
    // reference's index (the answer is then null); without it, an object
    // reference raises badIndex.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr, UINT* pSchema = nullptr,
                             DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);

    // Writes what is buffered to the file.
    void Flush();
    // Flushes and detaches from the file (the file stays open).
    void Close();
    // Detaches without writing what is buffered; raises nothing.
    void Abort();

    // Bytes of input left; -1 when the file cannot tell its length.
    LONGLONG GetBytesLeft();

    // ---- values --------------------------------------------------------
    CArchive& operator<<(BYTE by) { return WriteValue(by); }
    CArchive& operator<<(WORD w) { return WriteValue(w); }
    CArchive& operator<<(DWORD dw) { return WriteValue(dw); }
    CArchive& operator<<(LONG l) { return WriteValue(l); } // also int
    CArchive& operator<<(short w) { return WriteValue(w); }
    CArchive& operator<<(char ch) { return WriteValue(ch); }
    CArchive& operator<<(bool b) { return WriteValue(BYTE(b ? 1 : 0)); }
    CArchive& operator<<(LONGLONG dwdw) { return WriteValue(dwdw); } // also long
    CArchive& operator<<(ULONGLONG dwdw) { return WriteValue(dwdw); }
    CArchive& operator<<(long long dwdw) { return WriteValue(std::int64_t(dwdw)); }
    CArchive& operator<<(unsigned long long dwdw) { return WriteValue(std::uint64_t(dwdw)); }
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);

    CArchive& operator>>(BYTE& by) { return ReadValue(by); }
    CArchive& operator>>(WORD& w) { return ReadValue(w); }
    CArchive& operator>>(DWORD& dw) { return ReadValue(dw); }
    CArchive& operator>>(LONG& l) { return ReadValue(l); }
    CArchive& operator>>(short& w) { return ReadValue(w); }
    CArchive& operator>>(char& ch) { return ReadValue(ch); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(LONGLONG& dwdw) { return ReadValue(dwdw); }
    CArchive& operator>>(ULONGLONG& dwdw) { return ReadValue(dwdw); }
    CArchive& operator>>(long long& dwdw);
    CArchive& operator>>(unsigned long long& dwdw);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);

    // The document being read or written (set by the document layer).
    CDocument* m_pDocument = nullptr;
    // Named in error messages.
    CString m_strFileName;
    // Objects read inside the reading of other objects nest at most this deep,
    // so a hostile file cannot exhaust the stack (genericException beyond).
    UINT m_nMaxObjectDepth = 1000;

private:
    template <class T>
    CArchive& WriteValue(T value)
    {
        BYTE bytes[sizeof(T)];
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes, &bits, sizeof(T));
        } else {
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bytes[i] = BYTE(bits >> (8 * i));
        }
        if (BYTE* to = BufferRoom(sizeof(T))) {
            std::memcpy(to, bytes, sizeof(T));
            m_nMax += sizeof(T);
            return *this;
        }
        WriteBytes(bytes, sizeof(T));
        return *this;
    }
    template <class T>
    CArchive& ReadValue(T& value)
    {
        BYTE bytes[sizeof(T)];
        const BYTE* from = bytes;
        // Loading with the bytes in the buffer, the usual case, costs no call.
        if ((m_nMode & load) && sizeof(T) <= Buffered())
        {
            from = m_buffer.data() + m_nCur;
            m_nCur += sizeof(T);
        }
        else
        {
            ReadBytesExact(bytes, sizeof(T));
        }
        std::make_unsigned_t<T> bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, from, sizeof(T));
        } else {
            for (std::size_t i = 0; i < sizeof(T); ++i)
                bits = static_cast<std::make_unsigned_t<T>>(bits | (std::make_unsigned_t<T>(from[i]) << (8 * i)));
        }
        value = static_cast<T>(bits);
        return *this;
    }

    void WriteLongCount(DWORD_PTR dwCount);
    DWORD_PTR ReadCountOutOfLine();
    void WriteBytes(const void* p, std::size_t n);
    // Where n more bytes go when the archive is storing, attached and has
    // room for them in its buffer; otherwise null (WriteBytes then decides).
    BYTE* BufferRoom(std::size_t n)
    {
        if ((m_nMode & load) || m_bDetached || n > m_buffer.size() - m_nMax)
            return nullptr;
        return m_buffer.data() + m_nMax;
    }
    void ReadBytesExact(void* p, std::size_t n);
    std::size_t ReadBytes(void* p, std::size_t n);
    BOOL FillBuffer();
    void FlushBuffer();
    [[noreturn]] void Throw(int cause) const;
    // Inline: every object and reference read or written passes these.
    void CheckStoring() const
    {
        if (!IsStoring())
            RefuseNotStoring();
    }
    void CheckLoading() const
    {
        if (!IsLoading())
            RefuseNotLoading();
    }
    void CheckCount() const
    {
        if (m_nMapCount >= nMaxMapCount)
            RefuseCount();
    }
    [[noreturn]] void RefuseNotStoring() const;
    [[noreturn]] void RefuseNotLoading() const;
    [[noreturn]] void RefuseCount() const;
    // The most objects and classes the tags of one archive can name.
    static constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
    std::size_t Buffered() const { return m_nMax - m_nCur; }
    // The next word in the buffer, left there, when loading with one there.
    bool PeekWord(std::size_t& word) const
    {
        if (!(m_nMode & load) || Buffered() < sizeof(WORD))
            return false;
        const BYTE* at = m_buffer.data() + m_nCur;
        word = std::size_t(at[0]) | (std::size_t(at[1]) << 8);
        return true;
    }

    void ReadStringBytes(CString& string, ULONGLONG nLength); // out of memory: CMemoryException
    void ReadStringBytesUnchecked(CString& string, ULONGLONG nLength);
    // Reads a string the whole way (see operator>>, which takes an empty one
    // in the buffer itself).
    void ReadStringOutOfLine(CString& string);
    // Writes a string the whole way (see operator<<, which puts an empty one
    // in the buffer itself).
    void WriteStringOutOfLine(const CString& string);
    // A word tag below this names an object already read (0 the null one);
    // this one says a double word with the index follows.
    static constexpr WORD wBigObjectTag = 0x7FFF;
    CObject* ReadObjectOutOfLine(const CRuntimeClass* pClassRefRequested);
    // The part of WriteObject for an object met the first time, kept apart
    // so that a reference (most calls) costs a small call.
    void WriteNewObject(const CObject* pOb);
    friend CArchive& operator>>(CArchive& ar, CString& string);
    friend CArchive& operator<<(CArchive& ar, const CString& string);

    CFile* m_pFile;
    UINT m_nMode;
    UINT m_nObjectSchema = UINT(-1);
    UINT m_nObjectDepth = 0;
    BOOL m_bDetached = FALSE;

    std::vector<BYTE> m_buffer;
    std::size_t m_nCur = 0; // next unread byte (loading)
    std::size_t m_nMax = 0; // end of valid bytes (loading) or of written bytes (storing)
    BOOL m_bInputEnded = FALSE;

    // One index counter for classes and objects; index 0 is the null reference.
    DWORD m_nMapCount = 1;
    PointerIndexTable m_storeMap; // classes and objects written, with their indexes
    struct LoadEntry
    {
        const void* p;
        BOOL isClass;
        // An object's class, noted when it is made: a later reference to it
        // is checked without touching the object, long gone from the caches.
        const CRuntimeClass* objectClass = nullptr;
    };
    std::vector<LoadEntry> m_loadArray;
    std::vector<const CObject*> m_reading; // the objects whose fields are being read, outermost first
    const CRuntimeClass* m_createdClass = nullptr; // see ListCreated
    std::vector<CObject*>* m_created = nullptr;
    std::unordered_map<const CRuntimeClass*, UINT> m_schemaMap; // stored schemas that differ
    // Whether a class read is the kind asked for: inline when the pair is
    // known, the usual case.
    bool IsKindAsked(const CRuntimeClass* read, const CRuntimeClass* asked)
    {
        if (read == asked) // most lists ask for the very class they hold
            return true;
        KindAnswer& known = m_kindAnswers[KindSlot(read, asked)];
        return (known.read == read && known.asked == asked) || LearnKind(known, read, asked);
    }
    static std::size_t KindSlot(const CRuntimeClass* read, const CRuntimeClass* asked)
    {
        const std::uint64_t pair = std::uint64_t(reinterpret_cast<std::uintptr_t>(read)) * 0x9E3779B97F4A7C15ull ^
                                   std::uint64_t(reinterpret_cast<std::uintptr_t>(asked));
        return std::size_t((pair * 0x9E3779B97F4A7C15ull) >> 58) % kKindAnswers;
    }
    // Pairs of classes read and asked found to agree, by a hash of the pair:
    // a file asks the same few questions over and over.
    struct KindAnswer
    {
        const CRuntimeClass* read = nullptr;
        const CRuntimeClass* asked = nullptr;
    };
    static constexpr std::size_t kKindAnswers = 64;
    KindAnswer m_kindAnswers[kKindAnswers];
    // Asks the class chain, and keeps the pair in its slot when it agrees.
    static bool LearnKind(KindAnswer& slot, const CRuntimeClass* read, const CRuntimeClass* asked);
};

// Strings: length < 255 in one byte; 0xFF + 16-bit length below 0xFFFE;
// 0xFF 0xFFFF + 32-bit length from 0xFFFE on. The bytes are stored as they are.
CArchive& operator<<(CArchive& ar, const CString& string);
CArchive& operator<<(CArchive& ar, LPCTSTR lpsz);

// Most strings of a model file (descriptions, texts) are empty: one in the
// buffer is read here, without a call.
inline CArchive& operator>>(CArchive& ar, CString& string)
{
    if ((ar.m_nMode & CArchive::load) && ar.Buffered() > 0 && ar.m_buffer[ar.m_nCur] == 0)
    {
        string.Empty();
        ++ar.m_nCur;
        return ar;
    }
    ar.ReadStringOutOfLine(string);
    return ar;
}

// The same for writing: an empty string's length byte goes to the buffer here.
inline CArchive& operator<<(CArchive& ar, const CString& string)
{
    if (string.IsEmpty())
    {
        if (BYTE* to = ar.BufferRoom(1))
        {
            *to = 0;
            ++ar.m_nMax;
            return ar;
        }
    }
    ar.WriteStringOutOfLine(string);
    return ar;
}

CArchive& operator<<(CArchive& ar, const CObject* pOb);
CArchive& operator>>(CArchive& ar, CObject*& pOb);
CArchive& operator>>(CArchive& ar, const CObject*& pOb);

CArchive& operator<<(CArchive& ar, SIZE size);
CArchive& operator<<(CArchive& ar, POINT point);
CArchive& operator<<(CArchive& ar, const RECT& rect);
CArchive& operator>>(CArchive& ar, SIZE& size);
CArchive& operator>>(CArchive& ar, POINT& point);
CArchive& operator>>(CArchive& ar, RECT& rect);
