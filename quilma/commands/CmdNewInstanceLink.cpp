/*
 * Creates the link once with both ends set, then puts it into and takes it out of the instances'
 * relation lists, the scenario's list and the registry. The link belongs to the source's owner,
 * and the scenario's list is touched only when that owner is an object scenario.
 */
#include "quilma/commands/CmdNewInstanceLink.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMObjectScenario.h"

CmdNewInstanceLink::CmdNewInstanceLink(QLMInstance* source, QLMInstance* target)
    : m_source(source), m_target(target)
{
    if (source == nullptr || target == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    auto* link = new QLMInstanceLink("InstanceLink", "", source->GetOwner());
    link->SetSource(source);
    link->SetTarget(target);
    SetEntity(link);
}

QLMInstanceLink* CmdNewInstanceLink::GetLink() const
{
    return static_cast<QLMInstanceLink*>(GetEntity());
}

int CmdNewInstanceLink::Execute()
{
    if (HasFailed())
        return 0;
    QLMInstanceLink* link = GetLink();
    m_source->AddRelation(link);
    if (m_target != m_source)
        m_target->AddRelation(link);
    if (auto* scenario = dynamic_cast<QLMObjectScenario*>(link->GetOwner()))
        scenario->AddLink(link);
    Register(link);
    return SetExecuted();
}

int CmdNewInstanceLink::Unexecute()
{
    if (HasFailed())
        return 0;
    QLMInstanceLink* link = GetLink();
    // TakeOut gets a pointer matching the list it works on: QLMRelation for the instances,
    // QLMInstanceLink for the scenario. Both point to the same link.
    QLMRelation* relation = link;
    DeletionSupport::TakeOut(m_source->GetRelations(), relation);
    if (m_target != m_source)
        DeletionSupport::TakeOut(m_target->GetRelations(), relation);
    if (auto* scenario = dynamic_cast<QLMObjectScenario*>(link->GetOwner()))
        DeletionSupport::TakeOut(scenario->GetLinks(), link);
    Unregister(link);
    return ClearExecuted();
}
