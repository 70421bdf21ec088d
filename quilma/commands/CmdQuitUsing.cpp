#include "quilma/commands/CmdQuitUsing.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMModule.h"

CmdQuitUsing::CmdQuitUsing(QLMModule* client, QLMKERNELID server) : m_key(server)
{
    SetEntity(client);
    m_savedCount = TakeBack();
}

int CmdQuitUsing::TakeBack()
{
    auto* client = static_cast<QLMModule*>(GetEntity());
    DWORD count = 0;
    if (!client->GetReferenceCounts().Lookup(m_key, count) || count == 0)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a use count of the server");
        return 0;
    }
    client->DecrementReference(m_key);
    return int(count);
}

void CmdQuitUsing::SetCount(int count)
{
    auto* client = static_cast<QLMModule*>(GetEntity());
    if (count > 0)
        client->GetReferenceCounts().SetAt(m_key, DWORD(count));
    else
        client->GetReferenceCounts().RemoveKey(m_key);
}

int CmdQuitUsing::Execute()
{
    if (m_firstRun)
    {
        m_firstRun = 0;
        return SetExecuted();
    }
    // A redo leaves the count its first run left. Lowering the count found
    // instead would lower it twice when another part of the same deletion
    // has already put back the whole state that first run ended in.
    if (m_savedCount > 0)
        SetCount(m_savedCount - 1);
    return SetExecuted();
}

int CmdQuitUsing::Unexecute()
{
    if (m_savedCount > 0)
        SetCount(m_savedCount);
    return ClearExecuted();
}
