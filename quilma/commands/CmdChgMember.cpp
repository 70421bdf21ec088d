/*
 * Changes one of four member properties chosen by the code. Save keeps the old value at
 * construction, and Apply writes either value, then redraws the diagrams, refreshes the window and
 * refits the owner's class symbol. The static flag needs extra steps around Apply, because setting
 * it also clears the const flag.
 */
#include "quilma/commands/CmdChgMember.h"

#include "quilma/commands/ChangeSupport.h"
#include "quilma/kernel/QLMMember.h"

using namespace ChangeSupport;

CmdChgMember::CmdChgMember(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value), m_member(static_cast<QLMMember*>(entity))
{
    Save();
}

CmdChgMember::CmdChgMember(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_member(static_cast<QLMMember*>(entity))
{
    Save();
}

CmdChgMember::~CmdChgMember() = default;

void CmdChgMember::Save()
{
    switch (m_code)
    {
    case 11:
        m_oldValue = m_member->GetAccess();
        break;
    case 12:
        m_oldValue = m_member->IsShownInDiagram();
        break;
    case 13:
        // Both flags are kept, since turning static on overwrites const. A const, non-static
        // member is saved as 0 and TRUE; Execute makes it static and not const, and undo needs
        // both values to return.
        m_oldValue = m_member->IsStatic();
        m_oldConst = m_member->IsConst();
        break;
    case 14:
        m_oldValue = m_member->GetVisibility();
        break;
    default:
        break;
    }
}

CString CmdChgMember::GetDescription()
{
    return "Member property change";
}

void CmdChgMember::Apply(INT_PTR value)
{
    switch (m_code)
    {
    case 11:
        m_member->SetAccess(int(value));
        break;
    case 12:
        m_member->SetShownInDiagram(BOOL(value));
        break;
    case 13:
        m_member->SetStatic(BOOL(value));
        break;
    case 14:
        m_member->SetVisibility(int(value));
        break;
    default:
        // Unknown codes leave here, so nothing is redrawn for them.
        return;
    }
    RedrawDiagramsOf(m_member);
    RefreshWindow(m_member);
    FitClassSymbolOf(m_member->GetOwner());
}

int CmdChgMember::Execute()
{
    if (HasFailed())
        return 0;
    if (m_code == 13)
    {
        // A static member is never const.
        m_member->SetStatic(BOOL(m_newValue));
        // Pointer and reference are read back and passed on unchanged, because the call sets all
        // three modifiers together.
        if (m_member->IsStatic())
            m_member->SetTypeModifiers(m_member->IsPointer(), m_member->IsReference(), FALSE);
    }
    Apply(m_newValue);
    return SetExecuted();
}

int CmdChgMember::Unexecute()
{
    if (HasFailed())
        return 1;
    Apply(m_oldValue);
    if (m_code == 13)
    {
        // The const flag the change cleared comes back with the old static flag.
        m_member->SetTypeModifiers(m_member->IsPointer(), m_member->IsReference(), m_oldConst);
    }
    return ClearExecuted();
}
