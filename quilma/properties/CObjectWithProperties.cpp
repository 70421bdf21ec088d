#include "quilma/properties/CObjectWithProperties.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/properties/QLMProperties.h"

#include <cstdint>
#include <new>

IMPLEMENT_SERIAL(CObjectWithProperties, CCmdTarget, VERSIONABLE_SCHEMA | 37)

namespace
{
// Blocks handed out by the class-specific new whose object is not built yet.
// A new-expression allocates before it evaluates its arguments, so further
// objects may be allocated (and built) before the first one's constructor
// runs: each constructor claims the block it lies in. Plain storage, so that
// nothing here is destroyed before objects deleted at exit.
struct PendingBlock
{
    std::uintptr_t start;
    std::size_t size;
};
constexpr int kMaxPending = 32;
thread_local PendingBlock t_pending[kMaxPending];
thread_local int t_pendingCount = 0;

void RemovePending(int index)
{
    for (int i = index + 1; i < t_pendingCount; ++i)
        t_pending[i - 1] = t_pending[i];
    --t_pendingCount;
}

// Claims the pending block that holds the address; false when none does (an
// object on the stack, or one embedded in an object already built there).
bool ClaimPending(std::uintptr_t address)
{
    for (int i = t_pendingCount - 1; i >= 0; --i)
    {
        if (address >= t_pending[i].start && address < t_pending[i].start + t_pending[i].size)
        {
            RemovePending(i);
            return true;
        }
    }
    return false;
}
} // namespace

void* CObjectWithProperties::operator new(std::size_t size)
{
    void* block = ::operator new(size);
    // Deeper nesting than this does not happen; the oldest would then stay unowned.
    if (t_pendingCount == kMaxPending)
        RemovePending(0);
    t_pending[t_pendingCount++] = PendingBlock{reinterpret_cast<std::uintptr_t>(block), size};
    return block;
}

void CObjectWithProperties::operator delete(void* p) noexcept
{
    // A block given back before its object was built (a throwing argument or
    // constructor) is no longer pending.
    for (int i = t_pendingCount - 1; i >= 0; --i)
    {
        if (t_pending[i].start == reinterpret_cast<std::uintptr_t>(p))
        {
            RemovePending(i);
            break;
        }
    }
    ::operator delete(p);
}

void CObjectWithProperties::operator delete(void*, void*) noexcept {}

CObjectWithProperties::CObjectWithProperties()
{
    // Only the first object built in a block just allocated is a heap object;
    // objects embedded in it (built after it) or living on the stack are not
    // the reclaimer's to delete.
    const bool onHeap = ClaimPending(reinterpret_cast<std::uintptr_t>(this));
    GarbageCollector::GetInstance()->Register(static_cast<CObject*>(this), onHeap ? 1 : 0);
}

CObjectWithProperties::~CObjectWithProperties()
{
    GarbageCollector::GetInstance()->Release(this);
}

CString CObjectWithProperties::GetPropertiesTitle()
{
    return "General properties";
}

_QLMPropertiesPage* CObjectWithProperties::FillProperties(_QLMProperties* properties)
{
    ASSERT(properties != nullptr);
    if (properties == nullptr)
        return nullptr;
    return properties->AddPage(GetPropertiesTitle());
}

void CObjectWithProperties::Serialize(CArchive& ar)
{
    CCmdTarget::Serialize(ar);
    if (ar.IsLoading() && m_schema == -1)
    {
        m_schema = static_cast<int>(ar.GetObjectSchema());
        RefuseNewerSchema(ar, this, UINT(m_schema));
    }
}

void RefuseNewerSchema(CArchive& ar, const CObject* object, UINT storedSchema)
{
    // A file written by a later version holds fields this program cannot know.
    if (storedSchema == UINT(-1) || object == nullptr)
        return;
    const UINT written = object->GetRuntimeClass()->m_wSchema & ~UINT(VERSIONABLE_SCHEMA);
    if (storedSchema > written)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
}

void CObjectWithProperties::SerializeWithSchema(CArchive& ar, int schema)
{
    m_schema = schema;
    Serialize(ar);
}
