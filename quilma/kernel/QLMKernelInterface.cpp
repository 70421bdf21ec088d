#include "quilma/kernel/QLMKernelInterface.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMProject.h"

namespace {
QLMKernelInterface* g_kernel = nullptr;
}

QLMKernelInterface* GetKernelInterface()
{
    return g_kernel;
}

void SetKernelInterface(QLMKernelInterface* kernel)
{
    g_kernel = kernel;
}

// ---- ProjectTreeLink ---------------------------------------------------------

void ProjectTreeLink::Append(QLMKERNELID id)
{
    if (m_tree != nullptr)
        m_tree->Append(id);
}

void ProjectTreeLink::Update(QLMKERNELID id, BOOL /*flag*/)
{
    if (m_tree != nullptr)
        m_tree->Update(id);
}

void ProjectTreeLink::RemoveItem(QLMKERNELID id)
{
    if (m_tree != nullptr)
        m_tree->Delete(id);
}

QLMTreeItem ProjectTreeLink::FindItem(QLMKERNELID id)
{
    if (m_tree == nullptr)
        return nullptr;
    QLMTreeItem found = nullptr;
    if (!m_tree->FindItem(m_tree->GetRootItem(), id, found))
        return nullptr;
    return found;
}

void ProjectTreeLink::Clear()
{
    if (m_tree != nullptr)
        m_tree->DeleteAllItems();
}

// ---- QLMKernelInterface ------------------------------------------------------

QLMKernelInterface::QLMKernelInterface()
{
    if (g_kernel == nullptr)
        g_kernel = this;
}

QLMKernelInterface::~QLMKernelInterface()
{
    if (m_project != nullptr) {
        QLMProject* project = m_project;
        GarbageCollector::GetInstance()->Free(project);
        m_project = nullptr;
    }
    GarbageCollector::GetInstance()->FreeAll();
    m_projectDir.Empty();
    m_projectName.Empty();
    m_version.Empty();
    if (g_kernel == this)
        g_kernel = nullptr;
}

QLMProjectEntity* QLMKernelInterface::GetEntity(QLMKERNELID id)
{
    ASSERT(m_project != nullptr);
    if (m_project == nullptr)
        return nullptr;
    return m_project->GetEntity(id);
}

QLMKERNELID QLMKernelInterface::GetEntityId(QLMProjectEntity* entity)
{
    ASSERT(m_project != nullptr);
    if (m_project == nullptr)
        return 0;
    return m_project->GetIdOf(entity);
}

QLMIdArray* QLMKernelInterface::GetIdList()
{
    return m_project != nullptr ? &m_project->GetIdList() : nullptr;
}

CString QLMKernelInterface::GetName(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    return entity != nullptr ? entity->GetName() : CString();
}

void QLMKernelInterface::AddLoadedEntity(QLMProjectEntity* entity)
{
    ASSERT(entity != nullptr);
    if (entity != nullptr)
        m_loadedEntities.AddTail(entity);
}

void QLMKernelInterface::ClearLoadedEntities()
{
    m_loadedEntities.RemoveAll();
}

void QLMKernelInterface::RegisterLoadedEntities()
{
    for (POSITION pos = m_loadedEntities.GetHeadPosition(); pos != nullptr;) {
        auto* entity = static_cast<QLMProjectEntity*>(m_loadedEntities.GetNext(pos));
        QLMProject* project = entity != nullptr ? entity->GetProject() : nullptr;
        ASSERT(project != nullptr);
        if (project != nullptr)
            project->RegisterOldEntity(entity);
    }
}

int CompareEntityNames(QLMKERNELID a, QLMKERNELID b)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr)
        return 0;
    return kernel->GetName(a).Compare(kernel->GetName(b));
}
