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

int CmdQuitUsing::Execute()
{
    if (m_firstRun)
    {
        m_firstRun = 0;
        return SetExecuted();
    }
    TakeBack();
    return SetExecuted();
}

int CmdQuitUsing::Unexecute()
{
    if (m_savedCount > 0)
    {
        auto* client = static_cast<QLMModule*>(GetEntity());
        client->GetReferenceCounts().SetAt(m_key, DWORD(m_savedCount));
    }
    return ClearExecuted();
}
