/*
 * Changes an association's derived flag or alternative path, chosen by the property code. The
 * constructors save the old value, Execute applies the new one and refreshes the properties
 * window, and Unexecute puts the old flag back. For a flag going from 0 to 1, Save keeps 0,
 * Execute sets 1 and undo sets 0 again.
 */
#include "quilma/commands/CmdChgAssociation.h"

#include "quilma/commands/AlternativePathCheck.h"
#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMAssociation.h"

using namespace ChangeSupport;

CmdChgAssociation::CmdChgAssociation(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_association(static_cast<QLMAssociation*>(entity))
{
    Save();
}

CmdChgAssociation::CmdChgAssociation(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_association(static_cast<QLMAssociation*>(entity))
{
    Save();
}

CmdChgAssociation::~CmdChgAssociation() = default;

void CmdChgAssociation::Save()
{
    // Runs in the constructor, before Execute can overwrite the value.
    if (m_code == 28)
        m_oldValue = m_association->IsDerived();
    else if (m_code == 29)
        m_oldText = m_association->GetSemanticInfo()->GetExpression();
}

CString CmdChgAssociation::GetDescription()
{
    if (m_code == 28)
        return Changing("association's derived property");
    if (m_code == 29)
        return Changing("association's alternative path");
    return Changing("undefined");
}

int CmdChgAssociation::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 28)
    {
        m_association->SetDerived(int(m_newValue));
        RedrawDiagramsOf(m_association);
    }
    else if (m_code == 29)
    {
        // A path change cannot be undone: its success ends the undo history.
        SetUndoable(0);
        CString message;
        // The check stores an accepted path itself, so no setter follows here. A refusal leaves
        // the command failed, with the association's id as error code, and skips the refresh.
        if (AlternativePathCheck::Run(m_association, m_newText, message) == 0)
        {
            SetErrorCode(int(m_association->GetId()));
            SetError(message);
            return 0;
        }
    }
    RefreshWindow(m_association);
    return SetExecuted();
}

int CmdChgAssociation::Unexecute()
{
    // A failed command changed nothing, so there is nothing to put back.
    if (HasFailed())
        return 1;
    if (m_code == 28)
    {
        m_association->SetDerived(int(m_oldValue));
        RedrawDiagramsOf(m_association);
    }
    RefreshWindow(m_association);
    return ClearExecuted();
}
