/*
 * Pairs each object of a diagram with a new copy of its class that takes only its geometry, and
 * later writes that geometry back. The object pointers are not owned and may outlive their
 * objects, so RestoreInto looks them up in the document before reading through them.
 */
#include "quilma/diagrams/CDocSnapshot.h"

#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/GarbageCollector.h"

CDocSnapshot::CDocSnapshot(CGraficDoc& document)
{
    for (CObiectGrafic* object : document.GetObjectArray())
    {
        CRuntimeClass* type = object->GetRuntimeClass();
        CObject* made = type != nullptr ? type->CreateObject() : nullptr;
        auto* copy = dynamic_cast<CObiectGrafic*>(made);
        // A class that cannot create an instance, or creates something other than a CObiectGrafic,
        // leaves its object out of the snapshot.
        if (copy == nullptr)
        {
            delete made;
            continue;
        }
        copy->CopyGeometry(object);
        m_copies.emplace_back(object, copy);
    }
}

CDocSnapshot::~CDocSnapshot()
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (auto& entry : m_copies)
        reclaimer->Free(entry.second);
    m_copies.clear();
}

int CDocSnapshot::RestoreInto(CGraficDoc& document) const
{
    int restored = 0;
    for (const auto& [object, copy] : m_copies)
    {
        // Membership first: an object that left the document is not touched.
        if (document.IndexOf(object) < 0)
            continue;
        if (object->GetRuntimeClass() != copy->GetRuntimeClass())
            continue;
        if (object->CopyGeometry(copy))
            ++restored;
    }
    return restored;
}

CObiectGrafic* CDocSnapshot::GetCopy(int i) const
{
    if (i < 0 || i >= int(m_copies.size()))
        return nullptr;
    return m_copies[std::size_t(i)].second;
}
