/*
 * Builds the relation of the requested kind in the constructor, with its ends already set, and
 * connects it only when the command runs. Execute enters it in the lists of both ends and of the
 * model, then registers it; Unexecute takes it out of all of these. The same relation object and
 * name serve each redo.
 */
#include "quilma/commands/CmdNewUseCaseRelation.h"

#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseExtends.h"
#include "quilma/kernel/QLMUseCaseInclude.h"
#include "quilma/kernel/QLMUseCaseModule.h"

CmdNewUseCaseRelation::CmdNewUseCaseRelation(Kind kind, QLMDiagramEntity* source, QLMDiagramEntity* target,
                                             int navigation)
    : m_source(source), m_target(target)
{
    // A source owned by anything but a use-case model gives null here and fails the test below.
    m_model = source != nullptr ? dynamic_cast<QLMUseCaseModule*>(source->GetOwner()) : nullptr;
    if (m_model == nullptr || target == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    QLMRelation* relation = nullptr;
    switch (kind)
    {
    case kActorInheritance:
        relation = new QLMActorInheritance(m_model->MakeDefaultInheritanceName(), "", m_model);
        break;
    case kInclude: relation = new QLMUseCaseInclude(m_model->MakeDefaultIncludeName(), "", m_model); break;
    case kExtends: relation = new QLMUseCaseExtends(m_model->MakeDefaultExtendsName(), "", m_model); break;
    case kCommunicates:
    {
        auto* communicates = new QLMUseCaseCommunicates(m_model->MakeDefaultCommunicatesName(), "", m_model);
        // The other kinds ignore the navigation argument.
        communicates->SetNavigation(navigation);
        relation = communicates;
        break;
    }
    }
    relation->SetSource(source);
    relation->SetTarget(target);
    SetEntity(relation);
}

int CmdNewUseCaseRelation::Execute()
{
    if (HasFailed())
        return 0;
    auto* relation = static_cast<QLMRelation*>(GetEntity());
    m_source->AddRelation(relation);
    // A relation from an entity to itself is listed there once; Unexecute makes the same test, so
    // it is also removed once.
    if (m_target != m_source)
        m_target->AddRelation(relation);
    m_model->AddModuleRelation(relation);
    Register(relation);
    return SetExecuted();
}

int CmdNewUseCaseRelation::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* relation = static_cast<QLMRelation*>(GetEntity());
    // The three lists are left in the reverse of the order in which Execute entered them.
    m_model->RemoveModuleRelation(relation);
    if (m_target != m_source)
        m_target->RemoveRelation(relation);
    m_source->RemoveRelation(relation);
    Unregister(relation);
    return ClearExecuted();
}
