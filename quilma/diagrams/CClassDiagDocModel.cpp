// The class diagram and the model: the symbols the diagram adds for classes
// and class relations of its module, the principal symbol of a class, the
// diagram entity and the display settings the symbols ask for.

#include "quilma/diagrams/OwnedEntities.h"
#include "quilma/diagrams/CClassDiagDoc.h"

#include "quilma/diagrams/CClassDiagGraphicalInfo.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <memory>
#include <unordered_map>

namespace
{
// The symbol of each entity the document shows, the first in drawing order.
using SymbolIndex = std::unordered_map<QLMKERNELID, CObiectGrafic*>;

// Entities with id 0 are left out, and emplace keeps the entry already there: objects with the ids
// 7, 0, 7 give a single entry that points to the first of them.
SymbolIndex IndexSymbols(const std::vector<CObiectGrafic*>& objects)
{
    SymbolIndex index;
    for (CObiectGrafic* object : objects)
        if (object->GetEntityId() != 0)
            index.emplace(object->GetEntityId(), object);
    return index;
}

// Gives null for a null entity, for one the diagram does not show, and for one whose symbol is no
// node and so cannot carry a line end.
CNod* NodeOf(const SymbolIndex& index, QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return nullptr;
    auto it = index.find(entity->GetId());
    return it != index.end() ? dynamic_cast<CNod*>(it->second) : nullptr;
}
} // namespace

// A principal box, or a symbol of any other kind, ends the search at once. A secondary box is only
// remembered and serves if nothing better follows. For secondary A, secondary B and principal C
// the answer is C; without C it is B, the last one remembered.
CObiectGrafic* CClassDiagDoc::FindSymbolOf(QLMKERNELID id)
{
    CObiectGrafic* remembered = nullptr;
    for (CObiectGrafic* object : SymbolCandidates(id))
    {
        if (!object->Shows(id))
            continue;
        // Class and instantiated boxes answer at once only when principal.
        if (auto* box = dynamic_cast<COMTClass*>(object); box != nullptr && !box->IsOwn())
            remembered = object;
        else if (auto* instance = dynamic_cast<COMTInstantiatedClass*>(object);
                 instance != nullptr && !instance->IsPrincipal())
            remembered = object;
        else
            return object;
    }
    return remembered;
}

QLMKERNELID CClassDiagDoc::GetDiagramEntity()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* element = kernel != nullptr && m_elementId != 0 ? kernel->GetEntity(m_elementId) : nullptr;
    auto* module = dynamic_cast<QLMBasicModule*>(element);
    // The null test covers every failed step above: no kernel, no shown element, an id the kernel
    // does not resolve, and an element that is not a basic module.
    if (module == nullptr || module->GetName() == "UMLPredefinedTypes")
        return 0;
    return module->RegisterDiagramEntity();
}

// Gathers the owned entities itself; a caller that already has them uses the other overload and
// saves this work.
void CClassDiagDoc::UpdateFromModel()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr || m_elementId == 0)
        return;
    UpdateFromModel(OwnedEntities(*kernel, m_elementId));
}

// Works in two passes over the same ids. Boxes come first, because the relation pass looks up its
// ends in the index and would skip a relation whose source class had not been added yet.
void CClassDiagDoc::UpdateFromModel(const OwnedEntities& owned)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr || m_elementId == 0)
        return;
    // The entities the shown element owns, in the facade's list order.
    const std::vector<QLMKERNELID>& ids = owned.Of(m_elementId);
    // Built once from the symbols present and extended by add, so it stays valid through both
    // passes without being rebuilt.
    SymbolIndex index = IndexSymbols(m_objects);
    bool added = false;
    // Identifiers the facade does not resolve are skipped quietly.
    auto candidate = [&](QLMKERNELID id) -> QLMProjectEntity* {
        // An id that already has a symbol gives null, so a repeated update adds only what is
        // missing and leaves existing symbols alone.
        return index.find(id) != index.end() ? nullptr : OwnedByShownElement(kernel, id);
    };
    // Every new symbol that stands for an entity goes through here. The index entry lets later
    // relations find the box and keeps an id from being drawn twice; the added flag triggers the
    // layout at the end.
    auto add = [&](CObiectGrafic* object, QLMKERNELID id) {
        object->SetEntityId(id);
        AddObject(object);
        index.emplace(id, object);
        added = true;
    };
    // A class box for the entity: full settings copy, laid out at (10, -10).
    CClassGraphicalInfo* settings = GetClassGraphicalInfo();
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const QLMKERNELID id = ids[i];
        QLMProjectEntity* entity = candidate(id);
        if (entity == nullptr)
            continue;
        if (entity->IsA("QLMInstantiatedClass"))
        {
            // An instantiated box takes no copy of the class settings.
            auto* box = new COMTInstantiatedClass;
            add(box, id);
            box->Place(10, -10);
            continue;
        }
        COMTClass* box = nullptr;
        if (entity->IsA("QLMSimpleClass"))
            box = new COMTClass;
        else if (entity->IsA("QLMTemplateClass"))
            box = new COMTTemplateClass(FALSE);
        else
            continue;
        add(box, id);
        if (settings != nullptr)
        {
            settings->SetChangeCode(0);
            // The settings are copied before Place, so that the box is laid out with the diagram's
            // fonts rather than its own initial ones.
            box->GetClassInfo()->CopyFrom(settings);
        }
        box->Place(10, -10);
    }
    // The end box of a relation, made as a non-principal box at (0, 0) when
    // the diagram does not show it (it may belong to another module).
    auto endBox = [&](QLMProjectEntity* entity) -> CNod* {
        if (entity == nullptr)
            return nullptr;
        // Boxes made below enter the index through add, so relations to the same foreign class
        // share one box: the first inheritance from it creates the box, the second finds it here.
        if (CNod* node = NodeOf(index, entity))
            return node;
        auto* box = new COMTClass;
        // Marks the box as secondary, so FindSymbolOf prefers a principal box of the same class if
        // there is one.
        box->SetOwn(FALSE);
        add(box, entity->GetId());
        box->Place(0, 0);
        return box;
    };
    auto attach = [&](CRelatieGrafica* line, CNod* source, CNod* target, QLMKERNELID id, bool addLabel) {
        // A relation of a class with itself has the same node at both ends, and the node must list
        // the line only once.
        source->AddLine(line);
        if (target != source)
            target->AddLine(line);
        add(line, id);
        // The decorations are created before the label is asked for. The label is a separate
        // object of the document and gets no entry in the index.
        line->CreateDecorations();
        if (addLabel && line->GetLabel() != nullptr)
            AddObject(line->GetLabel());
    };
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const QLMKERNELID id = ids[i];
        auto* relation = dynamic_cast<QLMRelation*>(candidate(id));
        if (relation == nullptr)
            continue;
        const bool association = relation->IsA("QLMAssociation");
        const bool inheritance = relation->IsA("QLMInheritance");
        if (association || inheritance)
        {
            // The source must already be shown; only a missing target is made up by endBox. A
            // relation without a drawn source is skipped.
            CNod* source = NodeOf(index, relation->GetSource());
            if (source == nullptr)
                continue;
            CNod* target = endBox(relation->GetTarget());
            if (target == nullptr)
                continue;
            CRelatieGrafica* line = association ? static_cast<CRelatieGrafica*>(new COMTAssociation(source, target))
                                                : new COMTGeneralization(source, target);
            attach(line, source, target, id, association);
        }
        else if (relation->IsA("QLMGenericDerivation"))
        {
            // Unlike the other two kinds, a derivation is drawn only when both ends are already
            // shown; no box is created for either.
            CNod* source = NodeOf(index, relation->GetSource());
            CNod* target = NodeOf(index, relation->GetTarget());
            if (source == nullptr || target == nullptr)
                continue;
            // The ends are swapped: for a derivation with source S and target T the line runs from
            // T to S. The attach call must pass the same order, as its parameters are the line's
            // ends and not the relation's.
            auto* line = new COMTDerivation(target, source);
            attach(line, target, source, id, true);
        }
    }
    // An update that finds nothing new does not rearrange the diagram, so the present positions
    // are kept.
    if (added)
        AutoPlace();
}

LOGFONT CClassDiagDoc::GetRelationLabelFont()
{
    // The qualified call reaches the interface's own default, which is used as long as the
    // document has no settings.
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_associationLabelFont : IGraficDoc::GetRelationLabelFont();
}

LOGFONT CClassDiagDoc::GetDerivationLabelFont()
{
    return m_settings != nullptr ? GetKindGraphicalInfo()->m_derivationLabelFont
                                 : IGraficDoc::GetDerivationLabelFont();
}

COLORREF CClassDiagDoc::GetAssociationColor()
{
    return m_settings != nullptr ? COLORREF(GetKindGraphicalInfo()->m_associationInfo.GetLineColor())
                                 : IGraficDoc::GetAssociationColor();
}
