/*
 * Registers each point with the collector on construction and releases it on destruction, wherever
 * the point lives. The class's own new and delete draw the memory from the collector too, which is
 * how a constructor can tell a heap point from a local or embedded one.
 */
#include "quilma/graphics/CPunct.h"

#include "framework/core/CArchive.h"
#include "quilma/graphics/Coordinates.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/CObjectWithProperties.h"

IMPLEMENT_SERIAL(CPunct, CObject, VERSIONABLE_SCHEMA | 37)

void* CPunct::operator new(std::size_t size)
{
    return GarbageCollector::AllocateTracked(size);
}

void CPunct::operator delete(void* p) noexcept
{
    GarbageCollector::FreeTracked(p);
}

namespace
{
void RegisterPoint(CPunct* point)
{
    // Only memory that came from operator new can be claimed here; other points are registered as
    // already released.
    const bool onHeap = GarbageCollector::ClaimTracked(point);
    GarbageCollector::GetInstance()->Register(point, onHeap ? GarbageCollector::kindObject
                                                            : GarbageCollector::kindReleased);
}
} // namespace

CPunct::CPunct()
{
    RegisterPoint(this);
}

CPunct::CPunct(LONG px, LONG py) : x(px), y(py)
{
    RegisterPoint(this);
}

CPunct::~CPunct()
{
    GarbageCollector::GetInstance()->Release(this);
}

void CPunct::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << x << y;
        return;
    }
    // The schema is checked before the coordinates are read.
    RefuseNewerSchema(ar, this, ar.GetObjectSchema());
    ar >> x >> y;
    // Coordinates from a file can hold any 32-bit value, so both are clamped before use.
    x = ClampCoordinate(x);
    y = ClampCoordinate(y);
}
