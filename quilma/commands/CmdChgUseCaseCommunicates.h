#pragma once
// Changes a communication's navigation (code 39; the value is 1 "Actor to
// Use Case", 2 "Use Case to Actor" or 3 "Bidirectional").

#include "quilma/commands/CmdChange.h"

class QLMUseCaseCommunicates;

class CmdChgUseCaseCommunicates : public CmdChange
{
public:
    static constexpr int kNavigation = 39;

    CmdChgUseCaseCommunicates(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgUseCaseCommunicates(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgUseCaseCommunicates() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Apply(int navigation);

    QLMUseCaseCommunicates* m_communication = nullptr;
};
