#pragma once
// Arrays: CArray<TYPE, ARG_TYPE> and the platform's named arrays.
// Indices are int; an index outside the array is a failed check (reported,
// then ignored or answered with a scratch element).

#include "framework/core/CollectionsBase.h"

#include <algorithm>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject
{
public:
    CArray() = default;
    ~CArray() override = default;

    int GetSize() const { return int(m_data.size()); }
    int GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // New elements are value-initialised (0 for numbers and pointers).
    void SetSize(int newSize, int growBy = -1)
    {
        if (growBy >= 0)
            m_growBy = growBy;
        if (newSize < 0)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "newSize >= 0");
            newSize = 0;
        }
        m_data.resize(std::size_t(newSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    // Room for count elements in all, so that as many additions allocate once.
    void Reserve(int count)
    {
        if (count > 0)
            m_data.reserve(std::size_t(count));
    }
    void RemoveAll() { m_data.clear(); }

    const TYPE& GetAt(int index) const
    {
        if (!Valid(index))
            return qlm_detail::Scratch<TYPE>();
        return m_data[std::size_t(index)];
    }
    TYPE& GetAt(int index) { return ElementAt(index); }
    void SetAt(int index, ARG_TYPE element)
    {
        if (Valid(index))
            m_data[std::size_t(index)] = element;
    }
    TYPE& ElementAt(int index)
    {
        if (!Valid(index))
            return qlm_detail::Scratch<TYPE>();
        return m_data[std::size_t(index)];
    }
    const TYPE& ElementAt(int index) const { return GetAt(index); }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return ElementAt(index); }

    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // Grows the array to reach the index.
    void SetAtGrow(int index, ARG_TYPE element)
    {
        if (index < 0)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "index >= 0");
            return;
        }
        if (index >= GetSize())
        {
            TYPE copy(element); // the element may live in this array
            SetSize(index + 1);
            m_data[std::size_t(index)] = std::move(copy);
        }
        else
        {
            m_data[std::size_t(index)] = element;
        }
    }
    // Answers the index of the new element.
    int Add(ARG_TYPE element)
    {
        m_data.push_back(TYPE(element));
        return GetSize() - 1;
    }
    // Answers the index of the first appended element.
    int Append(const CArray& source)
    {
        const int old = GetSize();
        if (&source == this)
        {
            const std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        }
        else
        {
            m_data.insert(m_data.end(), source.m_data.begin(), source.m_data.end());
        }
        return old;
    }
    void Copy(const CArray& source)
    {
        if (&source != this)
            m_data = source.m_data;
    }
    // Inserts count copies at the index; an index past the end grows the array first.
    void InsertAt(int index, ARG_TYPE element, int count = 1)
    {
        if (index < 0 || count < 0)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "index >= 0 && count >= 0");
            return;
        }
        TYPE copy(element);
        if (index >= GetSize())
            SetSize(index);
        m_data.insert(m_data.begin() + index, std::size_t(count), copy);
    }
    void InsertAt(int startIndex, CArray* newArray)
    {
        if (newArray == nullptr || startIndex < 0)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "newArray != nullptr && startIndex >= 0");
            return;
        }
        const std::vector<TYPE> copy(newArray->m_data);
        if (startIndex >= GetSize())
            SetSize(startIndex);
        m_data.insert(m_data.begin() + startIndex, copy.begin(), copy.end());
    }
    // Removes count elements from the index (clamped to the array, reported when it had to be).
    void RemoveAt(int index, int count = 1)
    {
        if (index < 0 || count < 0 || index > GetSize() || count > GetSize() - index)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "range within the array");
            index = std::clamp(index, 0, GetSize());
            count = std::clamp(count, 0, GetSize() - index);
        }
        m_data.erase(m_data.begin() + index, m_data.begin() + index + count);
    }

    void Serialize(CArchive& ar) override
    {
        if (AfxCollectionIsStoring(ar))
        {
            AfxCollectionWriteCount(ar, DWORD_PTR(m_data.size()));
            SerializeElements<TYPE>(ar, GetData(), INT_PTR(m_data.size()));
            return;
        }
        const DWORD_PTR count = AfxCollectionReadCount(ar);
        RemoveAll();
        if (count == 0) // most lists of a model file are empty
            return;
        AfxCollectionLoad(
            [&]
            {
                // Grown as the elements arrive: a count is never trusted for one big allocation.
                constexpr DWORD_PTR chunk = std::max<DWORD_PTR>(1, 65536 / sizeof(TYPE));
                for (DWORD_PTR done = 0; done < count;)
                {
                    const DWORD_PTR n = std::min(chunk, count - done);
                    SetSize(int(done + n));
                    SerializeElements<TYPE>(ar, m_data.data() + done, INT_PTR(n));
                    done += n;
                }
            });
    }

    // Standard iteration, for code of our own.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    bool Valid(int index) const
    {
        if (index >= 0 && index < GetSize())
            return true;
        AfxAssertFailedLine(__FILE__, __LINE__, "index within the array");
        return false;
    }

    std::vector<TYPE> m_data;
    int m_growBy = 0;
};

// ---- the named arrays ----------------------------------------------------
// Stored as a count and the elements: strings as archive strings, numbers as
// their little-endian bytes.

// Arrays of object pointers; the objects are not owned.
class CObArray : public CArray<CObject*, CObject*>
{
    DECLARE_SERIAL(CObArray)
public:
    void Serialize(CArchive& ar) override; // WriteObject / ReadObject per element
};

class CPtrArray : public CArray<void*, void*>
{
    DECLARE_DYNAMIC(CPtrArray)
};

class CStringArray : public CArray<CString, const CString&>
{
    DECLARE_SERIAL(CStringArray)
};

class CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
};

class CWordArray : public CArray<WORD, WORD>
{
    DECLARE_SERIAL(CWordArray)
};

class CByteArray : public CArray<BYTE, BYTE>
{
    DECLARE_SERIAL(CByteArray)
};

class CUIntArray : public CArray<UINT, UINT>
{
    DECLARE_DYNAMIC(CUIntArray)
};

// ---- typed pointer arrays --------------------------------------------------

// BASE_CLASS is CObArray or CPtrArray; TYPE a pointer type.
template <class BASE_CLASS, class TYPE> class CTypedPtrArray : public BASE_CLASS
{
    using Base = BASE_CLASS;
    static_assert(std::is_pointer_v<TYPE>, "CTypedPtrArray holds pointers");

public:
    TYPE GetAt(int index) const { return static_cast<TYPE>(Base::GetAt(index)); }
    TYPE& ElementAt(int index) { return reinterpret_cast<TYPE&>(Base::ElementAt(index)); }
    void SetAt(int index, TYPE element) { Base::SetAt(index, element); }
    void SetAtGrow(int index, TYPE element) { Base::SetAtGrow(index, element); }
    int Add(TYPE element) { return Base::Add(element); }
    int Append(const CTypedPtrArray& source) { return Base::Append(source); }
    void Copy(const CTypedPtrArray& source) { Base::Copy(source); }
    void InsertAt(int index, TYPE element, int count = 1) { Base::InsertAt(index, element, count); }
    void InsertAt(int startIndex, CTypedPtrArray* newArray) { Base::InsertAt(startIndex, newArray); }
    TYPE operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return ElementAt(index); }
    TYPE* GetData() { return reinterpret_cast<TYPE*>(Base::GetData()); }
    const TYPE* GetData() const { return reinterpret_cast<const TYPE*>(Base::GetData()); }
};
