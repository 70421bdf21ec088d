#include "quilma/properties/StereotypeManager.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/properties/Stereotype.h"

IMPLEMENT_SERIAL(StereotypeManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
StereotypeManager* g_manager = nullptr;
}

StereotypeManager::StereotypeManager() = default;

StereotypeManager::~StereotypeManager()
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    while (!m_stereotypes.IsEmpty()) {
        CObject* stereotype = m_stereotypes.RemoveHead();
        collector->Free(stereotype);
    }
    if (g_manager == this)
        g_manager = nullptr;
}

StereotypeManager* StereotypeManager::GetInstance()
{
    if (g_manager == nullptr)
        g_manager = new StereotypeManager;
    return g_manager;
}

BOOL StereotypeManager::HasInstance()
{
    return g_manager != nullptr;
}

void StereotypeManager::ReleaseInstance()
{
    delete g_manager;
    g_manager = nullptr;
}

int StereotypeManager::Add(Stereotype* stereotype)
{
    ASSERT(stereotype != nullptr);
    if (stereotype == nullptr || m_stereotypes.Find(stereotype) != nullptr)
        return 0;
    m_stereotypes.AddTail(stereotype);
    return 1;
}

void StereotypeManager::RemoveStereotypesOf(QLMProjectEntity* owner)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* current = kernel != nullptr ? kernel->GetProject() : nullptr;
    for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;) {
        POSITION here = pos;
        auto* stereotype = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
        ASSERT(stereotype != nullptr);
        if (stereotype == nullptr || stereotype->GetOwner() != owner)
            continue;
        if (stereotype->IsLocal()) {
            m_stereotypes.RemoveAt(here);
            GarbageCollector::GetInstance()->Free(stereotype);
        } else {
            stereotype->SetOwner(current);
        }
    }
}
