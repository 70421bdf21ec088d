#include "quilma/commands/CmdNewUseCaseRelation.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMActorInheritance.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"
#include "quilma/kernel/QLMUseCaseExtends.h"
#include "quilma/kernel/QLMUseCaseInclude.h"
#include "quilma/kernel/QLMUseCaseModule.h"

CmdNewUseCaseRelation::CmdNewUseCaseRelation(Kind kind, QLMDiagramEntity* source, QLMDiagramEntity* target)
    : m_kind(kind), m_source(source), m_target(target)
{
    m_model = source != nullptr ? dynamic_cast<QLMUseCaseModule*>(source->GetOwner()) : nullptr;
    if (m_model == nullptr || target == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    QLMRelation* relation = nullptr;
    switch (kind)
    {
    case kindCommunicates:
    {
        auto* communicates = new QLMUseCaseCommunicates(m_model->MakeDefaultCommunicatesName(), "", m_model);
        communicates->SetNavigation(source->IsKindOf(RUNTIME_CLASS(QLMActor))
                                        ? QLMUseCaseCommunicates::navigationActorToUseCase
                                        : QLMUseCaseCommunicates::navigationUseCaseToActor);
        relation = communicates;
        break;
    }
    case kindExtends:
        relation = new QLMUseCaseExtends(m_model->MakeDefaultExtendsName(), "", m_model);
        break;
    case kindInclude:
        relation = new QLMUseCaseInclude(m_model->MakeDefaultIncludeName(), "", m_model);
        break;
    case kindInheritance:
        relation = new QLMActorInheritance(m_model->MakeDefaultInheritanceName(), "", m_model);
        break;
    }
    relation->SetSource(source);
    relation->SetTarget(target);
    SetEntity(relation);
}

CString CmdNewUseCaseRelation::GetDescription()
{
    switch (m_kind)
    {
    case kindCommunicates:
        return "add communicates relation";
    case kindExtends:
        return "add extends relation";
    case kindInclude:
        return "add include relation";
    case kindInheritance:
        break;
    }
    return "add inheritance";
}

QLMRelation* CmdNewUseCaseRelation::GetRelation() const
{
    return static_cast<QLMRelation*>(GetEntity());
}

int CmdNewUseCaseRelation::Execute()
{
    if (HasFailed())
        return 0;
    QLMRelation* relation = GetRelation();
    m_source->AddRelation(relation);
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
    QLMRelation* relation = GetRelation();
    DeletionSupport::TakeOut(m_source->GetRelations(), relation);
    if (m_target != m_source)
        DeletionSupport::TakeOut(m_target->GetRelations(), relation);
    m_model->RemoveModuleRelation(relation);
    Unregister(relation);
    return ClearExecuted();
}
