#pragma once
// Changes a use case's scenario (code 37; the value is the scenario or null).
// Choosing another scenario makes the related actors forgotten in the old
// one and the use case's communications lose their object; undo gives the
// old scenario, those actors and those objects back.

#include "quilma/commands/CmdChange.h"

#include <utility>
#include <vector>

class QLMActor;
class QLMInstantiatedActor;
class QLMObject;
class QLMObjectScenario;
class QLMUseCase;
class QLMUseCaseCommunicates;

class CmdChgUseCase : public CmdChange
{
public:
    static constexpr int kScenario = 37;

    CmdChgUseCase(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgUseCase(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgUseCase() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Show();

    QLMUseCase* m_useCase = nullptr;
    QLMObjectScenario* m_oldScenario = nullptr;
    // What the last Execute cleared.
    std::vector<std::pair<QLMInstantiatedActor*, QLMActor*>> m_players;
    std::vector<std::pair<QLMUseCaseCommunicates*, QLMObject*>> m_objects;
};
