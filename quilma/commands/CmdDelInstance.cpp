/*
 * Runs a tree of deletions: the first Execute builds a nested command for each distinct link and
 * each control of its own, and later runs replay those commands. Controls go first, then links,
 * then the instance leaves its dialog, its use case communications, its scenario and the registry.
 * Unexecute starts with the instance itself, then restores links and controls, and hands the
 * communications back last. Places are kept as list indexes, so undo relies on the lists being as
 * Execute left them.
 */
#include "quilma/commands/CmdDelInstance.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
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
    // Commands are only built in this block and run after it, because running one takes its link
    // or control out of the very list being walked.
    if (!m_linksMade)
    {
        std::unordered_set<QLMRelation*> seen;
        QLMRelationArray& relations = instance->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            auto* link = dynamic_cast<QLMInstanceLink*>(relations[i]);
            // A link listed twice among the relations gets one command; a second would unregister
            // it again.
            if (link == nullptr || !seen.insert(link).second)
                continue;
            m_links.push_back(std::make_unique<CmdDelInstanceLink>(link));
            // This command frees its parts, not the reclaimer.
            GarbageCollector::GetInstance()->Release(m_links.back().get());
        }
        if (auto* dialog = dynamic_cast<QLMDialogObject*>(instance))
        {
            QLMControlObjectArray& controls = dialog->GetControls();
            for (int i = 0; i < int(controls.GetSize()); ++i)
            {
                // A control that names another dialog is passed over, since its own command would
                // take it out of that dialog's list instead of this one.
                if (controls[i] == nullptr || controls[i]->GetDialog() != dialog)
                    continue;
                m_controls.push_back(std::make_unique<CmdDelInstance>(controls[i]));
                GarbageCollector::GetInstance()->Release(m_controls.back().get());
            }
        }
        m_linksMade = true;
    }
    // The last control first, so that each leaves the dialog's list from
    // the end and comes back to its place.
    for (auto it = m_controls.rbegin(); it != m_controls.rend(); ++it)
    {
        (*it)->SetUpdateViews(GetUpdateViews());
        (*it)->Execute();
    }
    for (auto& link : m_links)
    {
        link->SetUpdateViews(GetUpdateViews());
        link->Execute();
    }
    auto* control = dynamic_cast<QLMControlObject*>(instance);
    QLMDialogObject* dialog = control != nullptr ? control->GetDialog() : nullptr;
    // Only the list entry goes; Unexecute asks the control for its dialog again, so that pointer
    // has to survive the deletion.
    m_dialogIndex = dialog != nullptr ? TakeOut(dialog->GetControls(), control) : -1;
    auto* scenario = dynamic_cast<QLMObjectScenario*>(instance->GetOwner());
    // Gathered afresh on each run, unlike the nested commands, because undo empties the list.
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
        // The array of use cases is this method's to free once the walk is over.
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
    auto* control = dynamic_cast<QLMControlObject*>(instance);
    if (QLMDialogObject* dialog = control != nullptr ? control->GetDialog() : nullptr; dialog != nullptr &&
                                                                                       m_dialogIndex >= 0)
        PutBack(dialog->GetControls(), m_dialogIndex, control);
    // Reverse order keeps the indexes valid: links at 0 and 1 both leave from 0, so the second
    // must return to 0 before the first does.
    for (auto it = m_links.rbegin(); it != m_links.rend(); ++it)
        (*it)->Unexecute();
    // Forward order here, because Execute ran the controls backwards: three controls left from 2,
    // 1 and 0, and return to 0, 1 and 2.
    for (auto& part : m_controls)
        part->Unexecute();
    // The cast holds because Execute fills this list only after checking that the instance is a
    // QLMObject.
    for (QLMUseCaseCommunicates* communication : m_communications)
        communication->SetObject(static_cast<QLMObject*>(instance));
    m_communications.clear();
    if (GetUpdateViews())
        RedrawDiagramsShowing(instance->GetId());
    return ClearExecuted();
}
