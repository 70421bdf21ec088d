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
// The block handed out by the last class-specific new on this thread; the
// constructor of the object built in it claims it.
thread_local std::uintptr_t t_lastHeapBlock = 0;
thread_local std::size_t t_lastHeapSize = 0;
} // namespace

void* CObjectWithProperties::operator new(std::size_t size)
{
    void* block = ::operator new(size);
    t_lastHeapBlock = reinterpret_cast<std::uintptr_t>(block);
    t_lastHeapSize = size;
    return block;
}

void CObjectWithProperties::operator delete(void* p) noexcept
{
    ::operator delete(p);
}

void CObjectWithProperties::operator delete(void*, void*) noexcept {}

CObjectWithProperties::CObjectWithProperties()
{
    // Only the first object built in the block just allocated is a heap
    // object; objects embedded in it (built after it) or living on the stack
    // are not the reclaimer's to delete.
    const std::uintptr_t self = reinterpret_cast<std::uintptr_t>(this);
    const bool onHeap =
        t_lastHeapBlock != 0 && self >= t_lastHeapBlock && self < t_lastHeapBlock + t_lastHeapSize;
    if (onHeap)
    {
        t_lastHeapBlock = 0;
        t_lastHeapSize = 0;
    }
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
