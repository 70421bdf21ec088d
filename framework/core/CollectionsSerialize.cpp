// Run-time class records of the named collections and their archive formats.

#include "framework/core/CArchive.h"
#include "framework/core/Collections.h"

#include <climits>
#include <new>

// The IMPLEMENT_SERIAL classes are those that AfxRegisterCoreClasses lists, and a class added here
// as serial belongs there too. IMPLEMENT_DYNAMIC gives run-time type information only, so an
// archive cannot create those classes by name.
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

// ---- the archive calls of the collection templates --------------------------

BOOL AfxCollectionIsStoring(CArchive& ar)
{
    return ar.IsStoring();
}

void AfxCollectionWriteCount(CArchive& ar, DWORD_PTR count)
{
    ar.WriteCount(count);
}

// Checks the count before a caller changes its collection or reads an element; anything above
// INT_MAX throws.
DWORD_PTR AfxCollectionReadCount(CArchive& ar)
{
    const DWORD_PTR count = ar.ReadCount();
    // Collections index with int.
    if (count > DWORD_PTR(INT_MAX))
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return count;
}

void AfxCollectionWriteBytes(CArchive& ar, const void* data, std::size_t bytes)
{
    const BYTE* p = static_cast<const BYTE*>(data);
    while (bytes > 0)
    {
        // Write takes a UINT length, which a size_t can exceed, so the data goes out in pieces of
        // at most 2^30 bytes: 2.5 GiB takes three calls. Zero bytes makes no call.
        const UINT n = UINT(std::min<std::size_t>(bytes, 1u << 30));
        ar.Write(p, n);
        p += n;
        bytes -= n;
    }
}

void AfxCollectionReadBytes(CArchive& ar, void* data, std::size_t bytes)
{
    BYTE* p = static_cast<BYTE*>(data);
    while (bytes > 0)
    {
        const UINT n = UINT(std::min<std::size_t>(bytes, 1u << 30));
        // A short read throws at once, and the bytes read so far stay in the caller's buffer.
        if (ar.Read(p, n) != n)
            AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
        p += n;
        bytes -= n;
    }
}

void AfxCollectionSerializeString(CArchive& ar, CString& text)
{
    if (ar.IsStoring())
        ar << text;
    else
        ar >> text;
}

void AfxCollectionOutOfMemory()
{
    AfxThrowMemoryException();
}

void AfxCollectionUnsupportedElement(const char* file, int line)
{
    AfxAssertFailedLine(file, line, "element type that an archive can store");
    // The throw keeps the header's noreturn promise even when the reported check lets the program
    // go on.
    AfxThrowArchiveException(CArchiveException::genericException);
}

// ---- object collections: each element through WriteObject / ReadObject -----

void CObArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(DWORD_PTR(GetSize()));
        for (CObject* ob : m_data)
            ar.WriteObject(ob);
        return;
    }
    const DWORD_PTR count = AfxCollectionReadCount(ar);
    // Loading replaces the old contents, unlike the list and maps below. The count is read first,
    // so a count that is refused leaves the array as it was.
    RemoveAll();
    AfxCollectionLoad(
        [&]
        {
            // The array grows by one object per successful read and nothing is sized from the
            // count beforehand. If a read throws, the objects added before it remain.
            for (DWORD_PTR i = 0; i < count; ++i)
                Add(ar.ReadObject(nullptr));
        });
}

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(DWORD_PTR(GetCount()));
        for (CNode* n = m_head; n != nullptr; n = n->pNext)
            ar.WriteObject(n->data);
        return;
    }
    // Loading appends to what the list holds, as the platform does.
    DWORD_PTR count = AfxCollectionReadCount(ar);
    AfxCollectionLoad(
        [&]
        {
            // The test uses the value before the decrement, so a count of 0 makes no pass although
            // the unsigned variable then wraps.
            while (count-- > 0)
                AddTail(ar.ReadObject(nullptr));
        });
}

namespace
{

// The object maps: a count, then each key and its object in insertion order.
// Loading adds to what the map holds, as the platform does.
template <class KEY, class MAP> void SerializeObjectMap(CArchive& ar, MAP& map)
{
    // One body serves both object maps: callers name KEY, and MAP is deduced. Storing and loading
    // must keep the same order, count first and then key before object, or the archive is read out
    // of step.
    if (ar.IsStoring())
    {
        ar.WriteCount(DWORD_PTR(map.GetCount()));
        POSITION pos = map.GetStartPosition();
        while (pos != nullptr)
        {
            KEY key{};
            CObject* value = nullptr;
            // Fills key and value and moves pos to the next entry; pos becomes null after the last
            // one, which ends the loop.
            map.GetNextAssoc(pos, key, value);
            ar << key;
            ar.WriteObject(value);
        }
        return;
    }
    DWORD_PTR count = AfxCollectionReadCount(ar);
    AfxCollectionLoad(
        [&]
        {
            while (count-- > 0)
            {
                KEY key{};
                ar >> key;
                CObject* value = ar.ReadObject(nullptr);
                // A loaded key that the map already holds gets the new object instead of a second
                // entry, so the final size can be less than the old size plus the count.
                map.SetAt(key, value);
            }
        });
}

} // namespace

void CMapStringToOb::Serialize(CArchive& ar)
{
    SerializeObjectMap<CString>(ar, *this);
}

void CMapWordToOb::Serialize(CArchive& ar)
{
    SerializeObjectMap<WORD>(ar, *this);
}
