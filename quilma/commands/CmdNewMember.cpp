/*
 * Does the follow-up work shared by member creations: refreshing the views after a change, and
 * attaching type uses through m_typeUses, which DetachTypeUses later withdraws.
 */
#include "quilma/commands/CmdNewMember.h"

#include "quilma/commands/CommandPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMember.h"

void CmdNewMember::ShowChange(QLMMember* member)
{
    if (!m_addShape || member == nullptr)
        return;
    const CommandPorts& ports = GetCommandPorts();
    // Either port may be missing; the other is still served.
    if (ports.application != nullptr)
    {
        ports.application->UpdateEntityDocuments(member->GetId());
        ports.application->SelectEntityInActiveDiagram(member);
    }
    if (ports.propertiesWindow != nullptr)
        ports.propertiesWindow->Refresh(member);
}

void CmdNewMember::AttachTypeUses(QLMMember* member)
{
    m_typeUses.Count([&] { member->AttachTypeUses(m_class); });
}
