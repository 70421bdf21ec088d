#include "quilma/commands/DeletionSupport.h"

#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

namespace DeletionSupport
{

namespace
{
IKernelApplication* Application()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}
} // namespace

SavedUseCounts SaveUseCounts(QLMProjectEntity* user)
{
    SavedUseCounts saved;
    int depth = 0;
    for (QLMProjectEntity* owner = user; owner != nullptr && depth < 1000; owner = owner->GetOwner(), ++depth)
    {
        if (!owner->IsKindOf(RUNTIME_CLASS(QLMModule)))
            continue;
        auto* module = static_cast<QLMModule*>(owner);
        std::vector<std::pair<DWORD, DWORD>> counts;
        CMap<DWORD, DWORD, DWORD, DWORD>& map = module->GetReferenceCounts();
        for (POSITION position = map.GetStartPosition(); position != nullptr;)
        {
            DWORD key = 0;
            DWORD count = 0;
            map.GetNextAssoc(position, key, count);
            counts.emplace_back(key, count);
        }
        saved.modules.emplace_back(module, std::move(counts));
    }
    return saved;
}

void RestoreUseCounts(const SavedUseCounts& saved)
{
    for (const auto& [module, counts] : saved.modules)
    {
        CMap<DWORD, DWORD, DWORD, DWORD>& map = module->GetReferenceCounts();
        map.RemoveAll();
        for (const auto& [key, count] : counts)
            map.SetAt(key, count);
    }
}

QLMProject* CurrentProject()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetProject() : nullptr;
}

void Unregister(QLMProjectEntity* entity)
{
    if (entity == nullptr || entity->GetId() == 0)
        return;
    QLMProject* project = entity->GetProject();
    if (project == nullptr)
        project = CurrentProject();
    if (project != nullptr)
        project->UnregisterEntity(entity->GetId());
}

void Register(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    QLMProject* project = entity->GetProject();
    if (project == nullptr)
        project = CurrentProject();
    if (project != nullptr)
        project->RegisterEntity(entity);
}

void RedrawDiagramsShowing(QLMKERNELID id)
{
    if (IKernelApplication* application = Application())
        application->UpdateEntityDocuments(id);
}

void FitClassSymbol(QLMKERNELID classId)
{
    IKernelApplication* application = Application();
    CObiectGrafic* symbol = application != nullptr ? application->FindSymbol(classId) : nullptr;
    if (auto* box = dynamic_cast<COMTClass*>(symbol))
        box->FitToContents();
}

void RefreshWindowFor(QLMProjectEntity* entity)
{
    if (entity != nullptr)
        RedrawDiagramsShowing(entity->GetId());
}

void SelectInActiveDiagram(QLMProjectEntity*)
{
}

void ShowMessageBox(const CString& text, UINT)
{
    if (IKernelApplication* application = Application())
        application->ShowMessage(text);
}

void BeginWaitCursor()
{
    if (IKernelApplication* application = Application())
        application->BeginWaitCursor();
}

void EndWaitCursor()
{
    if (IKernelApplication* application = Application())
        application->EndWaitCursor();
}

BOOL ShowClients(QLMKERNELID)
{
    return TRUE;
}

BOOL ShowDocumentFrame(CDocument*, BOOL)
{
    return FALSE;
}

void ActivateNextWindow()
{
}

void InvalidateView(IGraficView*)
{
}

} // namespace DeletionSupport
