/*
 * Hands a new default value text to the parameter and, on undo, puts back the expression record
 * taken at construction instead of parsing the old text again. Both directions end in the same
 * redraw, and a code other than 19 changes nothing but still goes through SetExecuted.
 */
#include "quilma/commands/CmdChgParameter.h"

#include "quilma/kernel/QLMParameter.h"

using namespace ChangeSupport;

CmdChgParameter::CmdChgParameter(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_parameter(static_cast<QLMParameter*>(entity))
{
    Save();
}

CmdChgParameter::CmdChgParameter(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_parameter(static_cast<QLMParameter*>(entity))
{
    Save();
}

CmdChgParameter::~CmdChgParameter() = default;

void CmdChgParameter::Save()
{
    if (m_code == 19)
    {
        m_oldText = m_parameter->GetDefaultValue()->GetExpression();
        m_oldRecord.SaveFrom(m_parameter->GetDefaultValue());
    }
}

CString CmdChgParameter::GetDescription()
{
    return Changing(m_code == 19 ? "parameter's default value" : "undefined");
}

void CmdChgParameter::Show()
{
    RedrawDiagramsOf(m_parameter);
    RefreshWindow(m_parameter);
}

int CmdChgParameter::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 19)
    {
        CString error;
        // The setter checks the text itself. A refusal leaves through here with its message and
        // the parameter's id as error code, before Show and SetExecuted.
        if (!m_parameter->SetDefaultValueText(m_newText, error))
        {
            SetErrorCode(int(m_parameter->GetId()));
            SetError(error);
            return 0;
        }
        Show();
    }
    return SetExecuted();
}

int CmdChgParameter::Unexecute()
{
    if (HasFailed())
        return 1;
    if (m_code == 19)
    {
        m_oldRecord.RestoreTo(m_parameter->GetDefaultValue());
        Show();
    }
    return ClearExecuted();
}
