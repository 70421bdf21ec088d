/*
 * Replaces the text of one of a link's two paths. The code picks the record through Path, the text
 * constructor saves that record whole, Execute writes only its expression, and Unexecute restores
 * the saved copy.
 */
#include "quilma/commands/CmdChgInstanceLink.h"

#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMSemanticInfo.h"

using namespace ChangeSupport;

CmdChgInstanceLink::CmdChgInstanceLink(QLMProjectEntity* entity, int code, INT_PTR value)
    : CmdChange(entity, code, value)
{
    // A path is a text.
    SetError("Internal Error");
}

CmdChgInstanceLink::CmdChgInstanceLink(QLMProjectEntity* entity, int code, const CString& text)
    : CmdChange(entity, code, text), m_link(dynamic_cast<QLMInstanceLink*>(entity))
{
    // The null test must come first, because Path reads through the link. A code other than 32 or
    // 33 gives no record and fails here, so Execute and Unexecute can use Path unchecked once
    // HasFailed is false.
    if (m_link == nullptr || Path() == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    m_oldText = Path()->GetExpression();
    m_oldRecord.SaveFrom(Path());
}

CmdChgInstanceLink::~CmdChgInstanceLink() = default;

QLMSemanticInfo* CmdChgInstanceLink::Path()
{
    if (m_code == 32)
        return m_link->GetFirstPath();
    if (m_code == 33)
        return m_link->GetSecondPath();
    return nullptr;
}

CString CmdChgInstanceLink::GetDescription()
{
    return Changing("link's path");
}

void CmdChgInstanceLink::Show()
{
    RedrawDiagramsOf(m_link);
    RefreshWindow(m_link);
}

int CmdChgInstanceLink::Execute()
{
    if (HasFailed())
        return 0;
    Path()->SetExpression(m_newText);
    Show();
    return SetExecuted();
}

int CmdChgInstanceLink::Unexecute()
{
    if (HasFailed())
        return 1;
    m_oldRecord.RestoreTo(Path());
    Show();
    return ClearExecuted();
}
