// The document and the model: bringing the diagram in step with it, finding
// symbols by entity name, the entity at an index, the display settings the
// symbols ask for, and the frame title and the diagram-file list.

#include "quilma/diagrams/CGraficDoc.h"

#include "framework/core/Assert.h"
#include "quilma/diagrams/CDocGraphicalInfo.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"

void CGraficDoc::UpdateFromModel()
{
    // The base version only lays the diagram out again; it adds no symbols.
    AutoPlace();
}

// Ignores the list and goes through the virtual call, so a diagram kind that overrides just the
// other overload still runs its own code. That override may forward to this overload only if this
// one is overridden too, otherwise the two would call each other without end.
void CGraficDoc::UpdateFromModel(const OwnedEntities&)
{
    UpdateFromModel();
}

// Returns the entity itself, not its owner. Null covers three cases: the id is not resolved, the
// entity has no owner, or the owner is not m_elementId. The kernel pointer must not be null.
QLMProjectEntity* CGraficDoc::OwnedByShownElement(QLMKernelInterface* kernel, QLMKERNELID id) const
{
    QLMProjectEntity* entity = kernel->GetEntity(id);
    QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    return owner != nullptr && owner->GetId() == m_elementId ? entity : nullptr;
}

CObiectGrafic* CGraficDoc::FindSymbolByName(const CString& name, CRuntimeClass* runtimeClass)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || runtimeClass == nullptr)
        return nullptr;
    for (CObiectGrafic* object : m_objects)
    {
        if (object->GetEntityId() == 0 || !object->IsKindOf(runtimeClass))
            continue;
        QLMProjectEntity* entity = kernel->GetEntity(object->GetEntityId());
        if (entity != nullptr && entity->GetName() == name)
            return object;
    }
    return nullptr;
}

QLMKERNELID CGraficDoc::GetEntityAt(int index)
{
    ASSERT(index >= 0 && index < int(m_objects.size()));
    // Repeats the ASSERT's test for builds where ASSERT does nothing.
    if (index < 0 || index >= int(m_objects.size()))
        return 0;
    return m_objects[std::size_t(index)]->GetEntityId();
}

BOOL CGraficDoc::UpdateFrameTitle()
{
    if (m_views.empty())
        return FALSE;
    auto* view = dynamic_cast<IGraficView*>(m_views.front());
    return view != nullptr ? view->UpdateFrameTitle() : FALSE;
}

void CGraficDoc::InvalidateFirstView(BOOL erase)
{
    if (m_views.empty())
        return;
    if (auto* view = dynamic_cast<IGraficView*>(m_views.front()))
        view->InvalidateView(erase);
}

BOOL CGraficDoc::DoFileSave()
{
    if (!CDocument::DoFileSave())
        return FALSE;
    // The kernel hears of the path only after a successful save, and the path is read afterwards
    // because saving can give the document a new one. A missing kernel does not make the save
    // fail.
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (application != nullptr)
        application->SetDiskFile(m_elementId, GetPathName());
    return TRUE;
}

COLORREF CGraficDoc::GetFillColor()
{
    return m_settings != nullptr ? m_settings->m_background : IGraficDoc::GetFillColor();
}
