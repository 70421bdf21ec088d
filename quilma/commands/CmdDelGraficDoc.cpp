#include "quilma/commands/CmdDelGraficDoc.h"

#include "framework/core/Assert.h"
#include "framework/ui/UiTypes.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/ObjectDeleter.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/commands/CmdNestState.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMTransition.h"

#include <algorithm>
#include <functional>

using namespace DeletionSupport;

namespace
{
constexpr UINT kStopBox = MB_OK | MB_ICONSTOP;
constexpr UINT kWarningBox = MB_OK | MB_ICONEXCLAMATION;

QLMProjectEntity* EntityOf(CObiectGrafic* object)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr && object->GetEntityId() != 0 ? kernel->GetEntity(object->GetEntityId()) : nullptr;
}

// Whether the object is its entity's own symbol: every object but a class
// box that only refers to its class.
bool IsOwnSymbol(CObiectGrafic* object)
{
    if (auto* box = dynamic_cast<COMTClass*>(object))
        return box->IsOwn();
    return true;
}

bool Contains(const std::unordered_set<const void*>& set, const void* element)
{
    return set.count(element) != 0;
}

// A set of objects as a sorted vector: built in one sort, no node per object.
class SortedObjects
{
public:
    explicit SortedObjects(const std::vector<CObiectGrafic*>& objects)
        : m_objects(objects.begin(), objects.end())
    {
        std::sort(m_objects.begin(), m_objects.end(), std::less<>());
    }
    bool Holds(const CObiectGrafic* object) const
    {
        return std::binary_search(m_objects.begin(), m_objects.end(), object, std::less<>());
    }

private:
    std::vector<const CObiectGrafic*> m_objects;
};

// A link and its messages join the deleted set (they go with the command
// that deletes the link or its instance).
void InsertLink(std::unordered_set<const void*>& deleted, QLMInstanceLink* link)
{
    deleted.insert(link);
    QLMMessageArray& messages = link->GetMessages();
    for (int i = 0; i < int(messages.GetSize()); ++i)
        deleted.insert(messages[i]);
}

// While a deletion made in one representation of an object diagram runs,
// that representation is the one on show; the user's choice comes back after.
class RepresentationScope
{
public:
    RepresentationScope(IGraficDoc* document, int representation)
        : m_document(document), m_flipped(document->GetRepresentation() != representation)
    {
        if (m_flipped)
            m_document->SwapRepresentations();
    }
    ~RepresentationScope()
    {
        if (m_flipped)
            m_document->SwapRepresentations();
    }
    RepresentationScope(const RepresentationScope&) = delete;
    RepresentationScope& operator=(const RepresentationScope&) = delete;

private:
    IGraficDoc* m_document;
    bool m_flipped;
};
} // namespace

CmdDelGraficDoc::CmdDelGraficDoc(IGraficDoc* document, IGraficView* view, int noClients, CommandManager& manager)
    : m_view(view), m_document(document)
{
    m_savedSelection = document->GetSelection();
    m_savedObjects = document->GetObjectArray();
    m_savedOther = document->GetOtherObjects();
    m_representation = document->GetRepresentation();
    m_savedModified = document->IsModified();
    if (m_savedSelection.empty())
    {
        QLMKERNELID diagram = document->GetDiagramEntity();
        if (diagram == 0)
            diagram = document->GetElementId();
        SetErrorCode(int(diagram));
        SetError("There are no objects selected.");
        return;
    }
    BeginWaitCursor();
    manager.BeginMacro();
    // Each object decides for itself; one left alone keeps no other back.
    const std::vector<CObiectGrafic*> chosen = m_savedSelection;
    for (CObiectGrafic* object : chosen)
    {
        // What the object's parts hold before it lets go of them.
        std::vector<std::pair<CObiectGrafic*, CSimbol*>> held;
        if (auto* container = dynamic_cast<CSimbol*>(object))
            for (CObiectGrafic* part : container->GetChildren())
                if (auto* inner = dynamic_cast<CSimbol*>(part))
                    for (CObiectGrafic* child : inner->GetChildren())
                        held.emplace_back(child, inner);
        if (!PrepareObject(object, noClients))
            object->Deselect();
        else
        {
            document->PrepareCompanionsOf(object);
            NoteHandOvers(held, manager);
        }
    }
    m_marks.clear();
    for (CObiectGrafic* object : m_savedObjects)
        m_marks.push_back(object != nullptr && object->IsSelected() ? 1 : 0);
    m_otherMarks.clear();
    for (CObiectGrafic* object : m_savedOther)
        m_otherMarks.push_back(object != nullptr && object->IsSelected() ? 1 : 0);
    // The list goes; the objects keep their selected state.
    document->SetSelection({});
    std::unordered_set<const void*> deleted;
    // Newest first: the model's lists list entities in the order they were
    // made, so each deletion takes its entity from the end of its lists, and
    // undo puts each back at the end.
    for (std::size_t i = m_savedObjects.size(); i-- > 0;)
    {
        if (!m_marks[i])
            continue;
        ASSERT(m_savedObjects[i] != nullptr);
        RecordDeletions(m_savedObjects[i], deleted);
    }
    for (std::size_t i = m_savedOther.size(); i-- > 0;)
        if (m_otherMarks[i])
            RecordDeletions(m_savedOther[i], deleted);
    m_macro = manager.EndMacro();
    ASSERT(m_macro != nullptr);
    EndWaitCursor();
}

CmdDelGraficDoc::~CmdDelGraficDoc()
{
    if (m_macro != nullptr)
        GarbageCollector::GetInstance()->Free(m_macro);
    if (m_useLines != nullptr)
        GarbageCollector::GetInstance()->Free(m_useLines);
}

BOOL CmdDelGraficDoc::PrepareObject(CObiectGrafic* object, int noClients)
{
    QLMProjectEntity* entity = EntityOf(object);
    if (entity != nullptr && noClients == 0 && !ShowClients(entity->GetId()))
        return FALSE;
    if (entity != nullptr && entity->IsLibraryEntity())
    {
        QLMProject* project = CurrentProject();
        if (project == nullptr || !project->IsInLibraryCollector(entity->GetId()))
        {
            ShowMessageBox("Read only object", kWarningBox);
            return FALSE;
        }
        entity->SetLibraryFlag(FALSE);
        m_unlocked.push_back(entity);
    }
    if (object->PrepareToDelete())
        return TRUE;
    if (QLMProject* project = CurrentProject(); project != nullptr && !project->GetPendingMessage().IsEmpty())
    {
        ShowMessageBox(project->GetPendingMessage(), kStopBox);
        project->SetPendingMessage(CString());
    }
    return FALSE;
}

void CmdDelGraficDoc::NoteHandOvers(const std::vector<std::pair<CObiectGrafic*, CSimbol*>>& held,
                                    CommandManager& manager)
{
    for (const auto& [symbol, from] : held)
    {
        CSimbol* to = symbol->GetOwner();
        if (to == from || to == nullptr)
            continue;
        m_handedOver.push_back({symbol, from, to});
        // A state box's region: its index in the receiving box is the
        // region's number in the receiving state.
        auto* box = dynamic_cast<COMTState*>(to->GetOwner());
        auto* state = dynamic_cast<QLMState*>(EntityOf(symbol));
        auto* receiver = box != nullptr ? dynamic_cast<QLMConcreteState*>(EntityOf(box)) : nullptr;
        if (state == nullptr || receiver == nullptr)
            continue;
        const auto& regions = box->GetRegions();
        for (int i = 0; i < int(regions.size()); ++i)
            if (static_cast<CSimbol*>(regions[std::size_t(i)]) == to)
                manager.Execute(new CmdNestState(state, receiver, i));
    }
}

BOOL CmdDelGraficDoc::RecordStateDeletion(QLMProjectEntity* entity, std::unordered_set<const void*>& deleted)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (auto* transition = dynamic_cast<QLMTransition*>(entity))
    {
        if (!Contains(deleted, transition))
        {
            deleted.insert(transition);
            if (commands != nullptr)
                commands->DeleteTransition(transition);
        }
        return TRUE;
    }
    auto* state = dynamic_cast<QLMState*>(entity);
    if (state == nullptr)
        return FALSE;
    if (Contains(deleted, state))
        return TRUE;
    // The state's command takes the transitions of every state it holds.
    auto markTransitions = [&deleted](QLMState* each)
    {
        deleted.insert(each);
        const QLMRelationArray& relations = each->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
            if (dynamic_cast<QLMTransition*>(relations[i]) != nullptr)
                deleted.insert(relations[i]);
        return true;
    };
    if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
        concrete->ForEachInside(markTransitions);
    else
        markTransitions(state);
    if (commands != nullptr)
        commands->DeleteState(state);
    return TRUE;
}

void CmdDelGraficDoc::RecordDeletions(CObiectGrafic* object, std::unordered_set<const void*>& deleted)
{
    QLMProjectEntity* entity = EntityOf(object);
    if (entity == nullptr || RecordScenarioDeletion(entity, deleted) || RecordStateDeletion(entity, deleted))
        return;
    if (!entity->IsKindOf(RUNTIME_CLASS(QLMDiagramEntity)))
        return;
    // A reference box takes nothing of the model along (its lines go as
    // the own symbols of their relations).
    if (!IsOwnSymbol(object) || Contains(deleted, entity))
        return;
    auto* diagramEntity = static_cast<QLMDiagramEntity*>(entity);
    m_releasing.push_back(entity->GetId());
    // The type relations of a type go with it (before it).
    if (!entity->IsKindOf(RUNTIME_CLASS(QLMRelation)))
    {
        const QLMRelationArray& attached = diagramEntity->GetRelations();
        std::vector<QLMRelation*> relations;
        for (int i = 0; i < int(attached.GetSize()); ++i)
        {
            if (attached[i] != nullptr && attached[i]->IsKindOf(RUNTIME_CLASS(QLMTypeRelation)) &&
                !Contains(deleted, attached[i]))
                relations.push_back(attached[i]);
        }
        for (QLMRelation* relation : relations)
        {
            deleted.insert(relation);
            relation->Delete();
        }
    }
    deleted.insert(entity);
    diagramEntity->Delete();
}

BOOL CmdDelGraficDoc::RecordScenarioDeletion(QLMProjectEntity* entity, std::unordered_set<const void*>& deleted)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (auto* message = dynamic_cast<QLMMessage*>(entity))
    {
        if (!Contains(deleted, message) && !Contains(deleted, message->GetOwner()))
        {
            deleted.insert(message);
            if (commands != nullptr)
                commands->DeleteMessage(message);
        }
        return TRUE;
    }
    if (auto* link = dynamic_cast<QLMInstanceLink*>(entity))
    {
        if (!Contains(deleted, link))
        {
            InsertLink(deleted, link);
            if (commands != nullptr)
                commands->DeleteInstanceLink(link);
        }
        return TRUE;
    }
    auto* instance = dynamic_cast<QLMInstance*>(entity);
    if (instance == nullptr)
        return FALSE;
    if (!Contains(deleted, instance))
    {
        deleted.insert(instance);
        const QLMRelationArray& relations = instance->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
            if (auto* link = dynamic_cast<QLMInstanceLink*>(relations[i]))
                InsertLink(deleted, link);
        // A dialog's controls go with it.
        if (auto* dialog = dynamic_cast<QLMDialogObject*>(instance))
            for (int i = 0; i < int(dialog->GetControls().GetSize()); ++i)
                deleted.insert(dialog->GetControls()[i]);
        if (commands != nullptr)
            commands->DeleteInstance(instance);
    }
    return TRUE;
}

void CmdDelGraficDoc::RemoveMarked(const std::vector<CObiectGrafic*>& saved, const std::vector<int>& marks, bool other)
{
    const SortedObjects present(other ? m_document->GetOtherObjects() : m_document->GetObjectArray());
    std::vector<CObiectGrafic*> removed;
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (marks[i] && present.Holds(saved[i]))
            removed.push_back(saved[i]);
    m_removed.insert(m_removed.end(), removed.begin(), removed.end());
    if (!other)
    {
        // One pass over the document for the whole step.
        m_document->RemoveObjects(removed);
        return;
    }
    for (CObiectGrafic* object : removed)
        m_document->RemoveOtherObject(object);
}

void CmdDelGraficDoc::RestoreOrder(const std::vector<CObiectGrafic*>& saved, bool other)
{
    // The drawing order of the construction; objects added since stay, on top.
    const std::vector<CObiectGrafic*> present = other ? m_document->GetOtherObjects() : m_document->GetObjectArray();
    std::vector<CObiectGrafic*> order = saved;
    const SortedObjects known(saved);
    for (CObiectGrafic* object : present)
        if (!known.Holds(object))
            order.push_back(object);
    if (other)
    {
        for (CObiectGrafic* object : present)
            m_document->RemoveOtherObject(object);
    }
    else
        m_document->RemoveObjects(present);
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        if (other)
            m_document->InsertOtherObjectAt(order[i], int(i));
        else
            m_document->InsertObjectAt(order[i], int(i));
    }
    for (CObiectGrafic* object : order)
        object->Deselect();
}

int CmdDelGraficDoc::Execute()
{
    if (HasFailed())
        return 0;
    RepresentationScope scope(m_document, m_representation);
    const ListEdits edits;
    BeginWaitCursor();
    for (QLMProjectEntity* entity : m_unlocked)
        entity->SetLibraryFlag(FALSE);
    m_removed.clear();
    // The first run follows the hand-overs the construction made.
    if (m_ranOnce)
        for (const HandOver& handOver : m_handedOver)
        {
            handOver.from->RemoveChild(handOver.symbol);
            handOver.to->AddChild(handOver.symbol);
        }
    m_ranOnce = true;
    RemoveMarked(m_savedObjects, m_marks, false);
    RemoveMarked(m_savedOther, m_otherMarks, true);
    if (!m_usesCounted)
    {
        // Each relation that goes gives back the use its client's module
        // holds on its server's (once, however many of its ends go). The
        // deletions of the lines of uses that go are recorded, not handed
        // over: redo must run them again, and undo must undo them before
        // the uses come back (each holds the uses it saw as its own state).
        m_usesBefore = ModuleUseState::Capture();
        CommandManager* manager = CommandManager::GetCurrent();
        if (manager != nullptr)
            manager->BeginMacro();
        {
            ObjectDeleter deleter;
            for (QLMKERNELID id : m_releasing)
                deleter.RemoveTypeRelations(id);
        }
        if (manager != nullptr)
            m_useLines = manager->EndMacro();
    }
    if (m_useLines != nullptr)
        m_useLines->Execute();
    if (m_macro != nullptr)
        m_macro->Execute();
    if (m_usesCounted)
        m_usesAfter.Restore();
    else
        m_usesAfter = ModuleUseState::Capture();
    m_usesCounted = true;
    EndWaitCursor();
    m_document->SetModifiedFlag(TRUE);
    m_document->SetCurrentEntity(0);
    m_document->UpdateProperties();
    if (GetUpdateViews())
        InvalidateView(m_view);
    return SetExecuted();
}

int CmdDelGraficDoc::Unexecute()
{
    if (HasFailed())
        return 0;
    RepresentationScope scope(m_document, m_representation);
    const ListEdits edits;
    m_removed.clear();
    if (m_macro != nullptr)
        m_macro->Unexecute();
    if (m_useLines != nullptr)
        m_useLines->Unexecute();
    m_usesBefore.Restore();
    for (QLMProjectEntity* entity : m_unlocked)
        entity->SetLibraryFlag(TRUE);
    m_document->SetSelection({});
    for (auto it = m_handedOver.rbegin(); it != m_handedOver.rend(); ++it)
    {
        it->to->RemoveChild(it->symbol);
        it->from->AddChild(it->symbol);
    }
    RestoreOrder(m_savedObjects, false);
    RestoreOrder(m_savedOther, true);
    m_document->SetSelection(m_savedSelection);
    m_document->SetModifiedFlag(m_savedModified);
    m_document->UpdateProperties();
    if (GetUpdateViews())
        InvalidateView(m_view);
    return ClearExecuted();
}
