/*
 * Switches a use case to another scenario, or to none, and can switch it back. The constructor
 * reads the current scenario, so the command has to be built before anything else changes it.
 * Execute notes what the switch may clear and then makes it; Unexecute sets the old scenario and
 * writes the noted values back. Both redraw through Show.
 */
#include "quilma/commands/CmdChgUseCase.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

using namespace ChangeSupport;

CmdChgUseCase::CmdChgUseCase(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_useCase(dynamic_cast<QLMUseCase*>(entity))
{
    // The early return matters: past this check m_useCase is used without a null test.
    if (m_useCase == nullptr || code != kScenario)
    {
        SetError("Internal Error");
        return;
    }
    m_oldScenario = m_useCase->GetScenario();
}

CmdChgUseCase::CmdChgUseCase(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text)
{
    // The scenario is no text.
    SetError("Internal Error");
}

CmdChgUseCase::~CmdChgUseCase() = default;

CString CmdChgUseCase::GetDescription()
{
    return Changing("use case's scenario");
}

void CmdChgUseCase::Show()
{
    RedrawDiagramsOf(m_useCase);
    RefreshWindow(m_useCase);
}

int CmdChgUseCase::Execute()
{
    if (HasFailed())
        return 0;
    auto* scenario = static_cast<QLMObjectScenario*>(m_newObject);
    // Redo comes through here too, so the notes start empty and undo cannot write back pairs of an
    // earlier run.
    m_players.clear();
    m_objects.clear();
    if (scenario != m_oldScenario)
    {
        // Whatever the choice may clear, to be put back by undo.
        if (m_oldScenario != nullptr)
        {
            QLMInstanceArray& instances = m_oldScenario->GetInstances();
            for (int i = 0; i < int(instances.GetSize()); ++i)
            {
                auto* played = dynamic_cast<QLMInstantiatedActor*>(instances[i]);
                if (played != nullptr && played->GetActor() != nullptr)
                    m_players.emplace_back(played, played->GetActor());
            }
        }
        QLMRelationArray& relations = m_useCase->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            auto* communication = dynamic_cast<QLMUseCaseCommunicates*>(relations[i]);
            if (communication != nullptr && communication->GetObject() != nullptr)
                m_objects.emplace_back(communication, communication->GetObject());
        }
    }
    // Has to follow both loops, since afterwards the cleared actors and objects could no longer be
    // read.
    m_useCase->ChooseScenario(scenario);
    Show();
    return SetExecuted();
}

int CmdChgUseCase::Unexecute()
{
    if (HasFailed())
        return 1;
    // Uses the plain setter, not ChooseScenario; the noted pairs are written after it and so have
    // the last word.
    m_useCase->SetScenario(m_oldScenario);
    for (const auto& [played, actor] : m_players)
        played->SetActor(actor);
    for (const auto& [communication, object] : m_objects)
        communication->SetObject(object);
    Show();
    return ClearExecuted();
}
