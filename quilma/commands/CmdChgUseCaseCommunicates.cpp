/*
 * Sets the navigation of a communication and sets it back. Both directions go through Apply, which
 * differs only in the value it is given: the new one from Execute, the one read by the constructor
 * from Unexecute. A command refused by its constructor never reaches Apply.
 */
#include "quilma/commands/CmdChgUseCaseCommunicates.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

using namespace ChangeSupport;

CmdChgUseCaseCommunicates::CmdChgUseCaseCommunicates(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_communication(dynamic_cast<QLMUseCaseCommunicates*>(entity))
{
    // The null test stands first because GetNavigation is called on the pointer below; 0 or 4 is
    // refused here, so Apply needs no range check.
    if (m_communication == nullptr || code != kNavigation || value < 1 || value > 3)
    {
        SetError("Internal Error");
        return;
    }
    m_oldValue = m_communication->GetNavigation();
}

CmdChgUseCaseCommunicates::CmdChgUseCaseCommunicates(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text)
{
    // The navigation is no text.
    SetError("Internal Error");
}

CmdChgUseCaseCommunicates::~CmdChgUseCaseCommunicates() = default;

CString CmdChgUseCaseCommunicates::GetDescription()
{
    return Changing("communication's navigation");
}

void CmdChgUseCaseCommunicates::Apply(int navigation)
{
    m_communication->SetNavigation(navigation);
    RedrawDiagramsOf(m_communication);
    RefreshWindow(m_communication);
}

int CmdChgUseCaseCommunicates::Execute()
{
    if (HasFailed())
        return 0;
    Apply(int(m_newValue));
    return SetExecuted();
}

int CmdChgUseCaseCommunicates::Unexecute()
{
    // A refused command changed nothing, so its undo reports success.
    if (HasFailed())
        return 1;
    Apply(int(m_oldValue));
    return ClearExecuted();
}
