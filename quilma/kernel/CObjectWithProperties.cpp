#include "quilma/kernel/CObjectWithProperties.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMProperties.h"


IMPLEMENT_SERIAL(CObjectWithProperties, CCmdTarget, VERSIONABLE_SCHEMA | 37)

void* CObjectWithProperties::operator new(std::size_t size)
{
    return GarbageCollector::AllocateTracked(size);
}

void CObjectWithProperties::operator delete(void* p) noexcept
{
    GarbageCollector::FreeTracked(p);
}

void CObjectWithProperties::operator delete(void*, void*) noexcept {}

CObjectWithProperties::CObjectWithProperties()
{
    // Only the first object built in a block just allocated is a heap object;
    // objects embedded in it (built after it) or living on the stack are not
    // the reclaimer's to delete.
    const bool onHeap = GarbageCollector::ClaimTracked(this);
    GarbageCollector::GetInstance()->Register(static_cast<CObject*>(this),
                                              onHeap ? GarbageCollector::kindObject : GarbageCollector::kindReleased);
}

CObjectWithProperties::~CObjectWithProperties()
{
    // The properties window must not keep a destroyed object, shown or pending.
    CPropertiesObject::ForgetObject(this);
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
