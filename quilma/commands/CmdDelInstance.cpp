#include "quilma/commands/CmdDelInstance.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

#include <unordered_set>

using namespace DeletionSupport;

CmdDelInstance::CmdDelInstance(QLMInstance* instance)
{
    SetEntity(instance);
}

CmdDelInstance::~CmdDelInstance() = default;

int CmdDelInstance::Execute()
{
    auto* instance = static_cast<QLMInstance*>(GetEntity());
    if (!m_linksMade)
    {
        std::unordered_set<QLMRelation*> seen;
        QLMRelationArray& relations = instance->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            auto* link = dynamic_cast<QLMInstanceLink*>(relations[i]);
            if (link == nullptr || !seen.insert(link).second)
                continue;
            m_links.push_back(std::make_unique<CmdDelInstanceLink>(link));
            // This command frees its parts, not the reclaimer.
            GarbageCollector::GetInstance()->Release(m_links.back().get());
        }
        m_linksMade = true;
    }
    for (auto& link : m_links)
    {
        link->SetUpdateViews(GetUpdateViews());
        link->Execute();
    }
    auto* scenario = dynamic_cast<QLMObjectScenario*>(instance->GetOwner());
    m_communications.clear();
    if (scenario != nullptr && instance->IsKindOf(RUNTIME_CLASS(QLMObject)))
    {
        // An object of a use case's scenario may stand for an actor's interface.
        QLMUseCaseArray* useCases = scenario->GetUseCasesNamingIt();
        for (int i = 0; i < int(useCases->GetSize()); ++i)
        {
            QLMRelationArray& relations = (*useCases)[i]->GetRelations();
            for (int k = 0; k < int(relations.GetSize()); ++k)
            {
                auto* communication = dynamic_cast<QLMUseCaseCommunicates*>(relations[k]);
                if (communication == nullptr || communication->GetObject() != instance)
                    continue;
                communication->SetObject(nullptr);
                m_communications.push_back(communication);
            }
        }
        delete useCases;
    }
    m_scenarioIndex = scenario != nullptr ? TakeOut(scenario->GetInstances(), instance) : -1;
    Unregister(instance);
    if (GetUpdateViews())
        RedrawDiagramsShowing(instance->GetId());
    return SetExecuted();
}

int CmdDelInstance::Unexecute()
{
    auto* instance = static_cast<QLMInstance*>(GetEntity());
    if (auto* scenario = dynamic_cast<QLMObjectScenario*>(instance->GetOwner()))
        PutBack(scenario->GetInstances(), m_scenarioIndex, instance);
    Register(instance);
    for (auto it = m_links.rbegin(); it != m_links.rend(); ++it)
        (*it)->Unexecute();
    for (QLMUseCaseCommunicates* communication : m_communications)
        communication->SetObject(static_cast<QLMObject*>(instance));
    m_communications.clear();
    if (GetUpdateViews())
        RedrawDiagramsShowing(instance->GetId());
    return ClearExecuted();
}
