/*
 * Changes a method's pure or virtual flag while keeping the rule that a pure method is virtual.
 * Save stores the flag being changed and also the other one, because Execute may have to alter
 * both. Unexecute writes both stored values back, then redraws as Execute does.
 */
#include "quilma/commands/CmdChgMethod.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMMethod.h"

using namespace ChangeSupport;

CmdChgMethod::CmdChgMethod(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_method(static_cast<QLMMethod*>(entity))
{
    Save();
}

CmdChgMethod::CmdChgMethod(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_method(static_cast<QLMMethod*>(entity))
{
    Save();
}

CmdChgMethod::~CmdChgMethod() = default;

void CmdChgMethod::Save()
{
    if (m_code == 17)
    {
        m_oldValue = m_method->IsPure();
        m_savedVirtual = m_method->IsVirtual();
    }
    else if (m_code == 18)
    {
        m_oldValue = m_method->IsVirtual();
        m_savedPure = m_method->IsPure();
    }
}

CString CmdChgMethod::GetDescription()
{
    if (m_code == 17)
        return Changing("pure property");
    if (m_code == 18)
        return Changing("virtual property");
    return Changing("undefined");
}

int CmdChgMethod::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 17)
    {
        m_method->SetPure(BOOL(m_newValue));
        // Only turning pure on touches virtual. For a method with both flags off, Execute sets
        // both on, and undo returns both to 0 from the saved values.
        if (m_newValue != 0)
            m_method->SetVirtual(TRUE);
    }
    else if (m_code == 18)
    {
        m_method->SetVirtual(BOOL(m_newValue));
        // Turning virtual off must also drop pure; turning it on leaves pure as it was.
        if (m_newValue == 0)
            m_method->SetPure(FALSE);
    }
    if (m_code == 17 || m_code == 18)
    {
        RedrawDiagramsOf(m_method);
        RefreshWindow(m_method);
    }
    return SetExecuted();
}

int CmdChgMethod::Unexecute()
{
    if (HasFailed())
        return 1;
    if (m_code == 17)
    {
        m_method->SetPure(BOOL(m_oldValue));
        m_method->SetVirtual(m_savedVirtual);
    }
    else if (m_code == 18)
    {
        m_method->SetVirtual(BOOL(m_oldValue));
        m_method->SetPure(m_savedPure);
    }
    if (m_code == 17 || m_code == 18)
    {
        RedrawDiagramsOf(m_method);
        RefreshWindow(m_method);
    }
    return ClearExecuted();
}
