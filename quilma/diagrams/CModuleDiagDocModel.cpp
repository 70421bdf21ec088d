// The module diagram and the model: the symbols the diagram adds for the
// sub-modules and module uses of its composed module, and the use lines it
// drops when their use is gone.

#include "quilma/diagrams/OwnedEntities.h"
#include "quilma/diagrams/CModuleDiagDoc.h"

#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMBasicModule.h"

#include <memory>
#include <unordered_map>
#include <vector>

BOOL CModuleDiagDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    if (!CGraficDoc::OnOpenDocument(lpszPathName))
        return FALSE;
    // Has to follow the base call, since it looks through the objects that loading puts in the
    // diagram.
    DropStaleUses();
    return TRUE;
}

void CModuleDiagDoc::DropStaleUses()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr || IsReadOnly())
        return;
    // The lines are collected first and freed afterwards, so m_objects can change during freeing
    // without upsetting the loop over it.
    std::vector<COMTUse*> stale;
    for (CObiectGrafic* object : m_objects)
    {
        auto* use = dynamic_cast<COMTUse*>(object);
        // A use line with no entity id has no use to check against, so it is kept.
        if (use == nullptr || use->GetEntityId() == 0)
            continue;
        QLMProjectEntity* entity = kernel->GetEntity(use->GetEntityId());
        // The id may no longer resolve, or may now belong to an entity of another kind; either way
        // the use is gone.
        if (entity == nullptr || !entity->IsA("QLMModuleUse"))
            stale.push_back(use);
    }
    for (COMTUse* use : stale)
        FreeLine(use);
    if (!stale.empty())
        SetModifiedFlag(TRUE);
}

void CModuleDiagDoc::UpdateFromModel()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr || m_elementId == 0)
        return;
    UpdateFromModel(OwnedEntities(*kernel, m_elementId));
}

// Works in two passes over the owned ids: modules first, then the uses between them. A use listed
// before one of its modules is therefore still drawn, for instance use 7 from module 3 to module 4
// when 7 comes ahead of 4.
void CModuleDiagDoc::UpdateFromModel(const OwnedEntities& owned)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr || m_elementId == 0)
        return;
    // Must run before the maps are filled, or they would still list the dropped lines.
    DropStaleUses();
    std::unordered_map<QLMKERNELID, CNod*> nodes;
    std::unordered_map<QLMKERNELID, bool> shown;
    for (CObiectGrafic* object : m_objects)
    {
        if (object->GetEntityId() == 0)
            continue;
        shown.emplace(object->GetEntityId(), true);
        // Lines count as shown but only nodes can be line ends, hence the second map. If two nodes
        // share an entity, emplace keeps the first.
        if (auto* node = dynamic_cast<CNod*>(object))
            nodes.emplace(object->GetEntityId(), node);
    }
    // The entities the shown element owns, in the facade's list order.
    const std::vector<QLMKERNELID>& ids = owned.Of(m_elementId);
    // Identifiers the facade does not resolve are skipped quietly.
    auto candidate = [&](QLMKERNELID id) -> QLMProjectEntity* {
        // Null stands for an entity already shown, one that does not resolve, and one owned by
        // something other than the shown element.
        return shown.find(id) != shown.end() ? nullptr : OwnedByShownElement(kernel, id);
    };
    // The project's "Garbage" module holds what the program makes for itself
    // (the collection instantiations); the user never sees it.
    QLMProjectEntity* garbage = kernel->GetProject()->GetGarbageModule();
    bool added = false;
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const QLMKERNELID id = ids[i];
        QLMProjectEntity* entity = candidate(id);
        if (entity == nullptr || entity == garbage || !entity->IsA("QLMModule"))
            continue;
        auto* module = new COMTModule(entity->IsA("QLMComposedModule"));
        module->SetEntityId(id);
        AddObject(module);
        // Only a starting position; AutoPlace at the end lays the new symbols out.
        module->Place(0, 0);
        // Entered at once, so that the second pass finds the module as a line end and a repeated
        // id does not add a second symbol.
        nodes.emplace(id, module);
        shown.emplace(id, true);
        added = true;
    }
    auto nodeOf = [&](QLMProjectEntity* entity) -> CNod* {
        auto it = entity != nullptr ? nodes.find(entity->GetId()) : nodes.end();
        return it != nodes.end() ? it->second : nullptr;
    };
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const QLMKERNELID id = ids[i];
        auto* relation = dynamic_cast<QLMRelation*>(candidate(id));
        if (relation == nullptr || !relation->IsA("QLMModuleUse"))
            continue;
        CNod* source = nodeOf(relation->GetSource());
        CNod* target = nodeOf(relation->GetTarget());
        // A use is drawn only when both its modules have a node in this diagram.
        if (source == nullptr || target == nullptr)
            continue;
        auto* line = new COMTUse(source, target, TRUE);
        line->SetEntityId(id);
        source->AddLine(line);
        // A module that uses itself is both ends of the line, and the line must be added to it
        // only once.
        if (target != source)
            target->AddLine(line);
        AddObject(line);
        shown.emplace(id, true);
        line->CreateDecorations();
        // The label is an object of the diagram in its own right, so it is added separately once
        // CreateDecorations has run.
        if (line->GetLabel() != nullptr)
            AddObject(line->GetLabel());
        added = true;
    }
    // A diagram that already shows everything keeps its present layout. The lines are routed after
    // AutoPlace because their routes depend on where the symbols end up.
    if (added)
    {
        AutoPlace();
        KeepUseLinesApart();
    }
}
