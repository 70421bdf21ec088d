/*
 * Removes a scenario from the model without dismantling it: its instances, links and messages stay
 * attached to one another while the references from outside are cut. Execute clears the use cases'
 * scenario, then takes the scenario out of the module's list, its messages out of their
 * operations' lists and all of it out of the registry. What undo needs is recorded anew on each
 * run. The links and their messages must keep their order meanwhile, since the recorded positions
 * are matched to them by index.
 */
#include "quilma/commands/CmdDelObjectScenario.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"

using namespace DeletionSupport;

CmdDelObjectScenario::CmdDelObjectScenario(QLMObjectScenario* scenario)
{
    SetEntity(scenario);
}

int CmdDelObjectScenario::Execute()
{
    auto* scenario = static_cast<QLMObjectScenario*>(GetEntity());
    auto* module = dynamic_cast<QLMModule*>(scenario->GetOwner());
    m_useCases.clear();
    QLMUseCaseArray* naming = scenario->GetUseCasesNamingIt();
    for (int i = 0; i < int(naming->GetSize()); ++i)
    {
        // Remembered before the reference is cut, as nothing else in this command tells undo which
        // use cases to give the scenario back to.
        m_useCases.push_back((*naming)[i]);
        (*naming)[i]->SetScenario(nullptr);
    }
    // This method has to free the array it was given; the use cases themselves live on and stay
    // listed in m_useCases.
    delete naming;
    m_moduleIndex = module != nullptr ? TakeOut(module->GetObjectScenarios(), scenario) : -1;
    QLMInstanceLinkArray& links = scenario->GetLinks();
    // One row per link, even a null one, so that row i belongs to links[i]. The entries of a row
    // follow the link's messages in the same way, with -1 left for a null message or one without
    // an operation.
    m_operationIndexes.assign(std::size_t(links.GetSize()), {});
    for (int i = 0; i < int(links.GetSize()); ++i)
    {
        QLMInstanceLink* link = links[i];
        if (link == nullptr)
            continue;
        QLMMessageArray& messages = link->GetMessages();
        std::vector<int>& indexes = m_operationIndexes[std::size_t(i)];
        indexes.assign(std::size_t(messages.GetSize()), -1);
        for (int k = 0; k < int(messages.GetSize()); ++k)
        {
            QLMMessage* message = messages[k];
            if (message == nullptr)
                continue;
            // The position is the one at the moment of leaving. If an operation lists a and b,
            // both from this scenario, a leaves from 0 and then b leaves from 0 as well.
            if (QLMMethod* operation = message->GetOperation())
                indexes[std::size_t(k)] = TakeOut(operation->GetMessages(), message);
            Unregister(message);
        }
        Unregister(link);
    }
    QLMInstanceArray& instances = scenario->GetInstances();
    for (int i = 0; i < int(instances.GetSize()); ++i)
    {
        if (instances[i] != nullptr)
            Unregister(instances[i]);
    }
    Unregister(scenario);
    return SetExecuted();
}

int CmdDelObjectScenario::Unexecute()
{
    auto* scenario = static_cast<QLMObjectScenario*>(GetEntity());
    if (auto* module = dynamic_cast<QLMModule*>(scenario->GetOwner()))
        PutBack(module->GetObjectScenarios(), m_moduleIndex, scenario);
    Register(scenario);
    for (QLMUseCase* useCase : m_useCases)
        useCase->SetScenario(scenario);
    QLMInstanceArray& instances = scenario->GetInstances();
    for (int i = 0; i < int(instances.GetSize()); ++i)
    {
        if (instances[i] != nullptr)
            Register(instances[i]);
    }
    QLMInstanceLinkArray& links = scenario->GetLinks();
    for (int i = 0; i < int(links.GetSize()); ++i)
    {
        QLMInstanceLink* link = links[i];
        if (link == nullptr)
            continue;
        Register(link);
        QLMMessageArray& messages = link->GetMessages();
        for (int k = 0; k < int(messages.GetSize()); ++k)
        {
            if (messages[k] != nullptr)
                Register(messages[k]);
        }
    }
    // The operations' lists in the reverse order of leaving.
    for (int i = int(links.GetSize()) - 1; i >= 0; --i)
    {
        // Going backwards, b returns to 0 first and then a to 0 in front of it, which gives a, b
        // again; going forwards would give b, a. The size test skips a link that has no recorded
        // row.
        if (links[i] == nullptr || i >= int(m_operationIndexes.size()))
            continue;
        QLMMessageArray& messages = links[i]->GetMessages();
        const std::vector<int>& indexes = m_operationIndexes[std::size_t(i)];
        for (int k = int(messages.GetSize()) - 1; k >= 0; --k)
        {
            QLMMessage* message = messages[k];
            if (message != nullptr && message->GetOperation() != nullptr && k < int(indexes.size()))
                PutBack(message->GetOperation()->GetMessages(), indexes[std::size_t(k)], message);
        }
    }
    return ClearExecuted();
}
