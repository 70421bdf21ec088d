#pragma once
// What every collection shares: positions, element helpers and the archive
// calls that the collections' Serialize members make.

#include "framework/core/Assert.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <bit>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>

// A place in a list or map; null means "none" / "past the end".
struct __POSITION
{
};
using POSITION = __POSITION*;
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1L))

// Element equality used by Find and by the maps.
template <class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* element1, const ARG_TYPE* element2)
{
    return *element1 == *element2;
}

// Hash used by the maps (their order does not depend on it: maps iterate in
// insertion order).
template <class ARG_KEY> inline UINT HashKey(ARG_KEY key)
{
    using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    return UINT(std::hash<K>()(key));
}

// ---- archive calls (defined where CArchive is complete) ------------------

BOOL AfxCollectionIsStoring(CArchive& ar);
void AfxCollectionWriteCount(CArchive& ar, DWORD_PTR count);
DWORD_PTR AfxCollectionReadCount(CArchive& ar);
// Raw bytes; reading fewer than asked throws CArchiveException::endOfFile.
void AfxCollectionWriteBytes(CArchive& ar, const void* data, std::size_t bytes);
void AfxCollectionReadBytes(CArchive& ar, void* data, std::size_t bytes);
void AfxCollectionSerializeString(CArchive& ar, CString& text);
// An element type the archive cannot store: reported, then CArchiveException::genericException.
[[noreturn]] void AfxCollectionUnsupportedElement(const char* file, int line);
// Runs a collection's loading; running out of memory there is the platform's
// CMemoryException, as everywhere else an archive is read. A template, so a
// collection read (one per string list of every loaded object) allocates
// nothing for the call itself.
[[noreturn]] void AfxCollectionOutOfMemory();
template <class Load> void AfxCollectionLoad(Load&& load)
{
    try
    {
        load();
    }
    catch (const std::bad_alloc&)
    {
        AfxCollectionOutOfMemory();
    }
}

// Stores or loads count elements. Arithmetic types and other plain records are
// stored as their bytes (little-endian), CString as an archive string. Other
// element types, and pointers (an address means nothing in a file), need a
// specialisation: template <> void SerializeElements<T>(CArchive&, T*, INT_PTR).
template <class TYPE> void SerializeElements(CArchive& ar, TYPE* elements, INT_PTR count)
{
    static_assert(std::endian::native == std::endian::little, "archives store little-endian bytes");
    if (count <= 0)
        return;
    if constexpr (std::is_same_v<TYPE, CString>)
    {
        for (INT_PTR i = 0; i < count; ++i)
            AfxCollectionSerializeString(ar, elements[i]);
    }
    else if constexpr (std::is_same_v<TYPE, bool>)
    {
        for (INT_PTR i = 0; i < count; ++i)
        {
            BYTE b = elements[i] ? 1 : 0;
            if (AfxCollectionIsStoring(ar))
            {
                AfxCollectionWriteBytes(ar, &b, 1);
            }
            else
            {
                AfxCollectionReadBytes(ar, &b, 1);
                elements[i] = b != 0;
            }
        }
    }
    else if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>)
    {
        if (AfxCollectionIsStoring(ar))
            AfxCollectionWriteBytes(ar, elements, std::size_t(count) * sizeof(TYPE));
        else
            AfxCollectionReadBytes(ar, elements, std::size_t(count) * sizeof(TYPE));
    }
    else
    {
        AfxCollectionUnsupportedElement(__FILE__, __LINE__);
    }
}

namespace qlm_detail
{
// Scratch element handed out after a failed index or position check, so the
// caller goes on without touching memory it does not own.
template <class TYPE> TYPE& Scratch()
{
    thread_local TYPE value{};
    value = TYPE{};
    return value;
}
} // namespace qlm_detail
