/*
 * Sets the abstract flag of an inheritable type and can put the old one back. The constructors
 * save the flag before anything changes, and Execute and Unexecute write the new or the saved
 * value, then redraw the diagrams and refresh the window.
 */
#include "quilma/commands/CmdChgInheritableType.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMInheritableType.h"

using namespace ChangeSupport;

CmdChgInheritableType::CmdChgInheritableType(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_type(static_cast<QLMInheritableType*>(entity))
{
    Save();
}

CmdChgInheritableType::CmdChgInheritableType(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_type(static_cast<QLMInheritableType*>(entity))
{
    Save();
}

CmdChgInheritableType::~CmdChgInheritableType() = default;

void CmdChgInheritableType::Save()
{
    // Other codes save nothing; Execute and Unexecute skip them as well and only update the
    // executed state.
    if (m_code == 3)
        m_oldValue = m_type->GetAbstract();
}

CString CmdChgInheritableType::GetDescription()
{
    return Changing(m_code == 3 ? "abstract property" : "undefined");
}

int CmdChgInheritableType::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 3)
    {
        m_type->SetAbstract(int(m_newValue));
        RedrawDiagramsOf(m_type);
        RefreshWindow(m_type);
    }
    return SetExecuted();
}

int CmdChgInheritableType::Unexecute()
{
    if (HasFailed())
        return 1;
    if (m_code == 3)
    {
        m_type->SetAbstract(int(m_oldValue));
        RedrawDiagramsOf(m_type);
        RefreshWindow(m_type);
    }
    return ClearExecuted();
}
