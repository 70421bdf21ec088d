#pragma once
// Parts read from a file or made for an owner (a stereotype's label and icon,
// a symbol's graphical record) have exactly one owner, which frees them. A
// damaged file can name one part twice (an archive back-reference): taking a
// part that another owner holds already is refused with the archive error, so
// no part is ever owned, and freed, twice.

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "quilma/kernel/GarbageCollector.h"

#include <set>

namespace PartOwnership
{
// Never destroyed: owners freed by the reclaimer at exit still use it.
inline std::set<const void*>& OwnedParts()
{
    static auto* parts = new std::set<const void*>;
    return *parts;
}
} // namespace PartOwnership

// Takes a part just made or read; one that another owner holds is refused,
// and so is a part still being read (named from inside its own fields): the
// one it is read for takes it after, and the two owners could free it while
// it is still being read.
template <class T> T* TakePart(T* part, CArchive* ar = nullptr)
{
    if (part != nullptr && ar != nullptr && ar->IsLoading() && ar->IsBeingRead(part))
        throw CArchiveException(CArchiveException::badClass, ar->m_strFileName.GetString());
    if (part != nullptr && !PartOwnership::OwnedParts().insert(part).second)
        throw CArchiveException(CArchiveException::badClass, ar != nullptr ? ar->m_strFileName.GetString() : nullptr);
    return part;
}

// Frees a part its owner holds (through the reclaimer, which deletes it once)
// and clears the pointer.
template <class T> void FreePart(T*& part)
{
    T* old = part;
    part = nullptr;
    if (old != nullptr)
    {
        PartOwnership::OwnedParts().erase(old);
        GarbageCollector::GetInstance()->Free(old);
    }
}
