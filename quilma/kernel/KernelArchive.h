#pragma once
// Archive helpers shared by the model classes.

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/Collections.h"

#include <algorithm>

class QLMProjectEntity;

// A list of elements whose classes this program does not have yet: stored as
// an empty list, and refused with the archive's bad-class error when a file
// holds elements.
template <class T> void SerializeUnavailableList(CArchive& ar, CArray<T*, T*>& list)
{
    if (ar.IsStoring())
    {
        // Nothing can fill such a list before its element class exists.
        ASSERT(list.GetSize() == 0);
        ar << DWORD(0);
        return;
    }
    DWORD count = 0;
    ar >> count;
    if (count != 0)
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
}

// The same for one object reference: only null can be read. Only the tag is
// read, so a file that names some other class makes no object of it.
inline void SerializeUnavailableObject(CArchive& ar, const void* object)
{
    if (ar.IsStoring())
    {
        ar.WriteObject(nullptr);
        (void)object;
        return;
    }
    WORD tag = 0;
    ar >> tag;
    if (tag != 0) // the null object's tag
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
}

// Writes a count and one object reference per element.
template <class T> void WriteObjectList(CArchive& ar, CArray<T*, T*>& list)
{
    ar << DWORD(list.GetSize());
    for (int i = 0; i < int(list.GetSize()); ++i)
        ar.WriteObject(list[i]);
}

// While a project is read, each object put into a list that owns its
// elements is claimed once: a file that lists an object in two such lists
// (or twice in one) is refused instead of having it freed twice. Outside a
// project read every claim succeeds. Each read has its number, and an entity
// keeps the number of the read that claimed it last.
class OwnedElementScope
{
public:
    OwnedElementScope();
    ~OwnedElementScope();
    OwnedElementScope(const OwnedElementScope&) = delete;
    OwnedElementScope& operator=(const OwnedElementScope&) = delete;

    // FALSE when the object is owned already in this read.
    static bool Claim(QLMProjectEntity* element);

    // The project read checks, once everything is read, that each element of
    // the module tree's owning lists names the list's owner. The lists check
    // as they are read, while their elements are in the cache. An element
    // that does not name its owner yet (one still being read when the list
    // named it) is noted; the project read asks at its end whether every
    // noted element names its owner by then, and walks the tree when not.
    // A null element is no element.
    static void ExpectOwner(QLMProjectEntity* element, const QLMProjectEntity* owner);
    static bool NotedOwnersSettled();
    // Whether a project read is going on (what it checks at its end need
    // not be checked as it is met).
    static bool IsReading();
};

// The most elements a list read makes room for before they are read.
constexpr DWORD kListRoomAhead = 64;

// Reads a count and that many references of the class, one at a time (a count
// the file cannot hold ends at its end, never in a large allocation). Every
// element must exist; the elements of an owning list are claimed, and with
// an owner given each is expected to name it (see OwnedElementScope).
template <class T>
void ReadObjectList(CArchive& ar, CArray<T*, T*>& list, const CRuntimeClass* elementClass, bool owning,
                    const QLMProjectEntity* owner = nullptr)
{
    DWORD count = 0;
    ar >> count;
    list.RemoveAll();
    // Lists are short: room for them at once, and never more than a few
    // elements ahead of what the file really holds.
    list.Reserve(int(std::min<DWORD>(count, kListRoomAhead)));
    for (DWORD i = 0; i < count; ++i)
    {
        T* element = static_cast<T*>(ar.ReadObject(elementClass));
        if (element == nullptr || (owning && !OwnedElementScope::Claim(element)))
            throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
        if (owner != nullptr)
            OwnedElementScope::ExpectOwner(element, owner);
        list.Add(element);
    }
}
