/*
 * Gives commands that add things their shared steps: registering an entity with the open project,
 * redrawing, and freeing what an undone or never-run command still holds. The project is asked for
 * anew at each call, so the helpers follow whichever one is open.
 */
#include "quilma/commands/CmdNew.h"

#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

CmdNew::~CmdNew()
{
    if (IsExecuted())
        return;
    // Either field may be null here, as after a refused constructor or without a symbol; FreeOwned
    // lets null pass.
    FreeOwned(GetEntity());
    FreeOwned(GetGraphicObject());
}

QLMProject* CmdNew::Project()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetProject() : nullptr;
}

QLMProjectEntity* CmdNew::DiagramEntity() const
{
    QLMProject* project = Project();
    if (m_document == nullptr || project == nullptr || m_document->GetElementId() == 0)
        return nullptr;
    return project->GetEntity(m_document->GetElementId());
}

QLMKERNELID CmdNew::Register(QLMProjectEntity* entity)
{
    QLMProject* project = Project();
    ASSERT(project != nullptr && entity != nullptr);
    return project != nullptr && entity != nullptr ? project->RegisterEntity(entity) : 0;
}

void CmdNew::Unregister(QLMProjectEntity* entity)
{
    QLMProject* project = Project();
    ASSERT(project != nullptr && entity != nullptr);
    if (project != nullptr && entity != nullptr)
        project->UnregisterEntity(entity->GetId());
}

void CmdNew::Redraw()
{
    if (m_addShape && GetUpdateViews())
        RedrawDocument();
}

void CmdNew::RedrawDocument()
{
    if (m_document != nullptr)
        m_document->UpdateAllViews(0);
    // The overview pane is invalidated even when the command has no document.
    if (ICommandApplication* application = GetCommandPorts().application)
        application->InvalidateOverview();
}

void CmdNew::FreeOwned(const void* object)
{
    if (object != nullptr)
        GarbageCollector::GetInstance()->Free(object);
}
