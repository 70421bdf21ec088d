/*
 * Gives the deletion commands their common steps: counting the elements of long lists, saving and
 * restoring module use counts, registering entities with their project, and reaching the windows.
 * The list files are shared state that lives only while a ListEdits object exists, and FileOf
 * hands them out. SaveUseCounts is called before a change and RestoreUseCounts takes its result to
 * undo it. The window helpers look up their port at each call and do nothing, or answer FALSE,
 * when it is not installed.
 */
#include "quilma/commands/DeletionSupport.h"

#include "quilma/commands/DocumentUpdateBatch.h"

#include "framework/ui/CDocument.h"
#include "framework/ui/UiTypes.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/UpdateDiagramsShowing.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"

namespace DeletionSupport
{

namespace
{
// Lists shorter than this are walked: a file would cost more than it saves.
constexpr std::size_t kFiledListSize = 64;
// The number of ListEdits objects alive; FileOf hands out files only while it is above 0.
int g_listEditDepth = 0;
// Keyed by the list's address, which says nothing once the list is gone or another takes its
// place; hence the clearing when the edits end.
std::unordered_map<const void*, ListFile>& ListFiles()
{
    static std::unordered_map<const void*, ListFile> files;
    return files;
}
} // namespace

ListEdits::ListEdits()
{
    ++g_listEditDepth;
}

// Only the outermost object clears: with two nested, the inner one takes the depth from 2 to 1 and
// the files stay. After the clearing, pointers got from FileOf are dead.
ListEdits::~ListEdits()
{
    if (--g_listEditDepth == 0)
        ListFiles().clear();
}

// Adds step to the element's count, where a missing entry means none. An entry that falls to 0 or
// below is erased: from 2, a step of -1 leaves 1, and a second one removes the entry. A negative
// step for an unknown element is ignored.
void ListFile::Filed(const void* element, int step)
{
    auto found = counts.find(element);
    if (found == counts.end())
    {
        if (step > 0)
            counts.emplace(element, step);
        return;
    }
    found->second += step;
    if (found->second <= 0)
        counts.erase(found);
}

// Answers null outside ListEdits, for a list of 63 elements or fewer, and, with make false, for a
// list not filed yet. Callers must then walk the list.
ListFile* FileOf(const void* list, std::size_t size, const void* data, bool make)
{
    if (g_listEditDepth == 0 || size < kFiledListSize)
        return nullptr;
    std::unordered_map<const void*, ListFile>& files = ListFiles();
    auto found = files.find(list);
    if (found == files.end() && !make)
        return nullptr;
    // unordered_map does not move its elements when it grows, so the address returned stays good
    // while other lists are filed.
    ListFile& file = found != files.end() ? found->second : files[list];
    // Another size or data address means the list changed without its file, so the counts are
    // dropped. This function only clears filled; the caller has to count the list again and set
    // it.
    if (file.filled && (file.size != size || file.data != data))
    {
        file.counts.clear();
        file.filled = false;
    }
    file.size = size;
    file.data = data;
    return &file;
}

SavedUseCounts SaveUseCounts(QLMProjectEntity* user)
{
    SavedUseCounts saved;
    int depth = 0;
    // Starts at the user itself, so a module's own counts are saved too. The limit of 1000 steps
    // ends the walk should the owners form a ring.
    for (QLMProjectEntity* owner = user; owner != nullptr && depth < 1000; owner = owner->GetOwner(), ++depth)
    {
        if (!owner->IsKindOf(RUNTIME_CLASS(QLMModule)))
            continue;
        auto* module = static_cast<QLMModule*>(owner);
        // Copied, because GetReferenceCounts gives the module's live map, which later changes
        // would alter.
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
    saved.uses = ModuleUseState::CaptureUsesAbove(user);
    return saved;
}

// The modules are kept as plain pointers and must still exist. The uses come back first, so the
// saved counts have the last word over anything that step does to them.
void RestoreUseCounts(const SavedUseCounts& saved)
{
    saved.uses.PutBackMissing();
    for (const auto& [module, counts] : saved.modules)
    {
        CMap<DWORD, DWORD, DWORD, DWORD>& map = module->GetReferenceCounts();
        // Emptied first so that keys added since the saving go too: saved 7:2, now 7:1 and 9:1,
        // gives 7:2 alone.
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
    // An entity that names no project falls back on the open one; Register does the same, so both
    // reach the same project.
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
    ::UpdateDiagramsShowing(id);
}

void UpdateEntityDocuments(QLMKERNELID id)
{
    // A batch that took the id updates the diagrams when it ends; going on would update them
    // twice.
    if (DocumentUpdateBatch::Defer(id))
        return;
    if (ICommandApplication* application = GetCommandPorts().application)
        application->UpdateEntityDocuments(id);
}

void FitClassSymbol(QLMKERNELID classId)
{
    ICommandApplication* application = GetCommandPorts().application;
    CObiectGrafic* symbol = application != nullptr ? application->FindSymbol(classId) : nullptr;
    // The cast also gives null for a null symbol, so a class drawn nowhere, or by another kind of
    // symbol, is left alone.
    if (auto* box = dynamic_cast<COMTClass*>(symbol))
        box->FitToContents();
}

void FitClassBoxes(const std::vector<QLMKERNELID>& classIds)
{
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr || classIds.empty())
        return;
    bool deferred = false;
    // Defer stands on the left so that it runs for every id. With deferred first, the || would
    // stop calling it after the first id taken, and the others would miss the batch.
    for (QLMKERNELID classId : classIds)
        deferred = DocumentUpdateBatch::Defer(classId) || deferred;
    for (int t = 0; t < application->GetDocTemplateCount(); ++t)
        for (CDocument* document : application->GetDocuments(t))
        {
            auto* diagram = dynamic_cast<IGraficDoc*>(document);
            if (diagram == nullptr)
                continue;
            // Every box of the diagram first, then what shows them is laid
            // out again once (not the whole diagram).
            std::vector<QLMKERNELID> fitted;
            for (QLMKERNELID classId : classIds)
                if (auto* box = dynamic_cast<COMTClass*>(diagram->FindSymbolOf(classId)))
                {
                    box->FitToContents();
                    fitted.push_back(classId);
                }
            // A diagram that shows none of the classes must not be marked modified.
            if (fitted.empty())
                continue;
            diagram->SetModifiedFlag(TRUE);
            // Inside an undo or a redo the views are updated once, when it ends.
            if (!deferred)
                diagram->RelayoutSymbolsOf(fitted);
        }
}

void RefreshWindowFor(QLMProjectEntity* entity)
{
    if (ICommandPropertiesWindow* window = GetCommandPorts().propertiesWindow)
        window->Refresh(entity);
}

void SelectInActiveDiagram(QLMProjectEntity* entity)
{
    if (ICommandApplication* application = GetCommandPorts().application)
        application->SelectEntityInActiveDiagram(entity);
}

// The button pressed is not passed on, so this suits notices, not questions.
void ShowMessageBox(const CString& text, UINT type)
{
    if (ICommandDialogs* dialogs = GetCommandPorts().dialogs)
        dialogs->MessageBox(text, type);
}

void BeginWaitCursor()
{
    if (ICommandDialogs* dialogs = GetCommandPorts().dialogs)
        dialogs->BeginWaitCursor();
}

void EndWaitCursor()
{
    if (ICommandDialogs* dialogs = GetCommandPorts().dialogs)
        dialogs->EndWaitCursor();
}

BOOL ShowClients(QLMKERNELID id)
{
    // Without the windows no dialog can be confirmed: as a cancel.
    IDiagramShell* shell = GetDiagramShell();
    return shell != nullptr ? shell->ShowClients(id, nullptr) : FALSE;
}

// FALSE means that nothing was shown or hidden: the document has no view, or a port is not
// installed.
BOOL ShowDocumentFrame(CDocument* document, BOOL show)
{
    ICommandApplication* application = GetCommandPorts().application;
    ICommandFrame* frame = GetCommandPorts().frame;
    IGraficView* view = application != nullptr ? application->GetFirstView(document) : nullptr;
    if (view == nullptr || frame == nullptr)
        return FALSE;
    frame->ShowViewFrame(view, show ? SW_SHOW : SW_HIDE);
    return TRUE;
}

void ActivateNextWindow()
{
    if (ICommandFrame* frame = GetCommandPorts().frame)
        frame->MDINext();
}

void InvalidateView(IGraficView* view)
{
    if (ICommandFrame* frame = GetCommandPorts().frame; frame != nullptr && view != nullptr)
        frame->InvalidateView(view);
}

} // namespace DeletionSupport
