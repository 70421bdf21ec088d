/*
 * Cuts a relation out of both ends' lists, the type-relation lists of up to three modules, and the
 * registry, remembering each place for undo. For an association, the constructor also records the
 * deletion of its constraints in a macro, which Execute runs first and Unexecute undoes last, so
 * constraints come and go while the relation is in place. Both directions finish the relation's
 * own lists before the ends' ancestor labels are invalidated.
 */
#include "quilma/commands/CmdDelTypeRelation.h"

#include "framework/core/Assert.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTypeRelation.h"

#include <algorithm>

using namespace DeletionSupport;

namespace
{
// The basic module of a relation end, or null.
QLMBasicModule* ModuleOf(QLMDiagramEntity* end)
{
    // A missing end, an end without an owner and an owner of another kind all give null, which
    // Execute skips.
    QLMProjectEntity* owner = end != nullptr ? end->GetOwner() : nullptr;
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMBasicModule)) ? static_cast<QLMBasicModule*>(owner)
                                                                               : nullptr;
}

bool IsAssociation(QLMTypeRelation* relation)
{
    return relation->GetClassName() == "QLMAssociation";
}
} // namespace

CmdDelTypeRelation::CmdDelTypeRelation(QLMTypeRelation* relation, CommandManager& manager)
{
    SetEntity(relation);
    // Everything deleted between BeginMacro and EndMacro is gathered in one macro that this
    // command keeps. Both calls are made even when there are no constraints, so they stay paired.
    manager.BeginMacro();
    if (IsAssociation(relation))
    {
        // Each constraint's deletion takes it off this list: walk a copy.
        const QLMRelationArray& attached = relation->GetRelations();
        std::vector<QLMRelation*> constraints;
        for (int i = 0; i < int(attached.GetSize()); ++i)
        {
            if (attached[i] != nullptr && attached[i]->IsA("QLMAssociationConstraint"))
                constraints.push_back(attached[i]);
        }
        for (QLMRelation* constraint : constraints)
            constraint->Delete();
    }
    m_macro = manager.EndMacro();
    ASSERT(m_macro != nullptr);
}

CmdDelTypeRelation::~CmdDelTypeRelation()
{
    // The macro belongs to this command from EndMacro onwards and is freed with it, whether or not
    // it was run.
    if (m_macro != nullptr)
        GarbageCollector::GetInstance()->Free(m_macro);
}

void CmdDelTypeRelation::UpdateInheritance()
{
    auto* relation = static_cast<QLMTypeRelation*>(GetEntity());
    // Generic derivations leave the ancestor labels alone. For other relations both ends are
    // invalidated, if they are inheritable types.
    if (relation->GetClassName() == "QLMGenericDerivation")
        return;
    for (QLMDiagramEntity* end : {relation->GetSource(), relation->GetTarget()})
    {
        if (end != nullptr && end->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
            static_cast<QLMInheritableType*>(end)->InvalidateAncestorLabels();
    }
}

int CmdDelTypeRelation::Execute()
{
    auto* relation = static_cast<QLMTypeRelation*>(GetEntity());
    if (m_macro != nullptr)
        m_macro->Execute();
    QLMDiagramEntity* source = relation->GetSource();
    QLMDiagramEntity* target = relation->GetTarget();
    QLMRelation* asRelation = relation;
    if (source != nullptr)
        m_sourceIndex = TakeOut(source->GetRelations(), asRelation);
    if (target != nullptr)
        m_targetIndex = TakeOut(target->GetRelations(), asRelation);
    m_modulePlaces.clear();
    // The relation's own module and those of its ends may differ. With A, A and B the second A is
    // skipped, and at most two places are recorded. Without the skip, A would be searched again
    // for a relation already taken out.
    QLMBasicModule* const modules[] = {ModuleOf(relation), ModuleOf(source), ModuleOf(target)};
    for (int m = 0; m < 3; ++m)
    {
        QLMBasicModule* module = modules[m];
        // A module named twice was searched once: the relation is listed there once.
        if (module == nullptr || std::find(modules, modules + m, module) != modules + m)
            continue;
        const int index = TakeOut(module->GetTypeRelations(), relation);
        if (index >= 0)
            m_modulePlaces.emplace_back(module, index);
    }
    UpdateInheritance();
    Unregister(relation);
    return SetExecuted();
}

int CmdDelTypeRelation::Unexecute()
{
    auto* relation = static_cast<QLMTypeRelation*>(GetEntity());
    Register(relation);
    QLMDiagramEntity* source = relation->GetSource();
    QLMDiagramEntity* target = relation->GetTarget();
    QLMRelation* asRelation = relation;
    if (source != nullptr)
        PutBack(source->GetRelations(), m_sourceIndex, asRelation);
    if (target != nullptr)
        PutBack(target->GetRelations(), m_targetIndex, asRelation);
    // Back into the module lists it was taken from, at its places.
    for (auto it = m_modulePlaces.rbegin(); it != m_modulePlaces.rend(); ++it)
        PutBack(it->first->GetTypeRelations(), it->second, relation);
    // Gives the association class its link to the association again, as the class may have lost it
    // in the meantime.
    if (IsAssociation(relation))
    {
        auto* association = static_cast<QLMAssociation*>(relation);
        if (QLMSimpleClass* cls = association->GetAssociationClass())
            cls->SetOwnedAssociation(association);
    }
    // Done once the relation is listed again, so labels computed afterwards include it.
    UpdateInheritance();
    if (m_macro != nullptr)
        m_macro->Unexecute();
    return ClearExecuted();
}
