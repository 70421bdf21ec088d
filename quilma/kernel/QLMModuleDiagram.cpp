/*
 * Gives the two diagram entities their default names, visitor dispatch, archiving and
 * deregistration. Both classes take the same path through two shared helpers: reading from an
 * archive offers the entity to the kernel interface's loaded list, and deregistering removes it
 * from its project's registry and clears its identifier.
 */
#include "quilma/kernel/QLMModuleDiagram.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMModuleDiagram, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)
IMPLEMENT_SERIAL(QLMClassDiagram, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

namespace
{

void AddToLoadedIfNumbered(QLMProjectEntity* entity)
{
    // An entity with identifier 0 stays out of the list, and without a kernel interface the call
    // does nothing.
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr && entity->GetId() != 0)
        kernel->AddLoadedEntity(entity);
}

void Unregister(QLMProjectEntity* entity)
{
    // Only its own registration: an identifier a file gave twice may map another entity.
    QLMProject* project = entity->GetProject();
    if (project != nullptr && project->FindRegistered(entity) != 0)
        project->UnregisterEntity(entity->GetId());
    // Cleared even when nothing was unregistered, and only after the call above, which still needs
    // the old number.
    entity->SetId(0);
}

} // namespace

QLMModuleDiagram::QLMModuleDiagram()
{
    SetName("Module diagram");
}

bool QLMModuleDiagram::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    // A visitor that is not a kernel visitor gets false; otherwise the visit's own result is
    // passed on.
    return kernelVisitor != nullptr && kernelVisitor->VisitModuleDiagram(this);
}

void QLMModuleDiagram::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsLoading())
        AddToLoadedIfNumbered(this);
}

void QLMModuleDiagram::UnregisterDiagramEntity()
{
    Unregister(this);
}

QLMClassDiagram::QLMClassDiagram()
{
    SetName("Class diagram");
}

bool QLMClassDiagram::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitClassDiagram(this);
}

void QLMClassDiagram::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsLoading())
        AddToLoadedIfNumbered(this);
}

void QLMClassDiagram::UnregisterDiagramEntity()
{
    Unregister(this);
}
